// The field-book file: an input is a ".Y" file, read in place of the book and
// saved again, and the same bytes as the editor copy "T.D", read back as the
// editor round trip reads it and written again. Each file the program wrote is
// read into a fresh book and written once more: the same file again, but for
// blanks at the ends of lines. A record shorter than its 44 bytes is written
// with eight blanks behind it (cut at 44), and read back as the line stands,
// so it gains blanks each time round until it fills its field.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/app.h"
#include "fieldbook/book_file.h"
#include "fuzz_support.h"

namespace {

// Writes the book of `app` to `path`, where nothing is left of an older file:
// an empty book writes none.
void WriteAfresh(App& app, const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  app.job.ChosenFilePath = path;
  WriteFieldBookFile(app);
}

// The book the program wrote to `path` read in place of a fresh book and
// written there again: the same bytes.
void RoundTrip(const std::string& path, const std::string& what) {
  const std::string written = fuzz::FileBytes(path);
  if (written.empty()) return;
  App again;
  fuzz::UseScratchFolders(again);
  again.job.ChosenFilePath = path;
  fuzz::MustSucceed(what + " the program wrote", [&] {
    if (!ReadFieldBookFile(again, false)) throw 0;
    WriteAfresh(again, path);
  });
  fuzz::SameAgain(what, written, fuzz::FileBytes(path), true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    const std::string folder = fuzz::Scratch::Get().path() + "/";
    fuzz::WriteFile(folder + "BOOK.Y", data, size);
    fuzz::WriteFile(folder + "T.D", data, size);
    App app;
    fuzz::UseScratchFolders(app);
    app.job.ChosenFilePath = folder + "BOOK.Y";
    ReadFieldBookFile(app, false);
    WriteAfresh(app, folder + "OUT.Y");
    RoundTrip(folder + "OUT.Y", "the field-book file");
    app.job.ChosenFilePath = folder + "T.D";
    ReadFieldBookFile(app, true);
    WriteAfresh(app, folder + "T.D");
    RoundTrip(folder + "T.D", "the editor copy");
  });
  return 0;
}
