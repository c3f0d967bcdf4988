// The data-collector files: an input is an SD file, read both ways (the
// collector's attribute as a point code and as a whole attribute) into the book,
// and the book written again as SD and SDR3P lines; the same bytes are judged as
// an SDR3P file's lines. Every SDR3P file the writer makes must be of the layout
// its reader takes. The book read whole goes round: its SD file read back
// gives the same records, and is written again the same.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app.h"
#include "fieldbook/book_file.h"
#include "fieldbook/collector_files.h"
#include "fuzz_support.h"

namespace {

const fieldbook::CollectorClock kClock{"04/04/15", "12:34:56"};

// The book of a read as the field book holds it: records and attributes 0 to n.
struct Book {
  RtTable<std::string> records, attributes;
  int count = 0;
  explicit Book(const fieldbook::SdRead& read) {
    records.Dimension(static_cast<double>(read.records.size()));
    attributes.Dimension(static_cast<double>(read.records.size()));
    for (size_t i = 0; i < read.records.size(); ++i) {
      records(static_cast<double>(i)) = read.records[i];
      attributes(static_cast<double>(i)) = read.attributes[i];
    }
    count = static_cast<int>(read.records.size()) - 1;
  }
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The round trip of a book read whole (the collector's attribute taken whole):
// the SD file the book is written as (unless the save refuses it) reads back
// into the same records and attributes, and is written again the same.
void RoundTrip(const fieldbook::SdRead& read, const std::string& path) {
  const Book book(read);
  if (book.count <= 0) return;  // the program writes no file of an empty book
  if (!fieldbook::SdFileFault(book.records, book.attributes, book.count, "JOB").empty()) return;
  const std::vector<std::string> written = fieldbook::SdFileLines(book.records, book.attributes, book.count, "JOB", kClock);
  const fieldbook::SdRead again = fieldbook::ParseSdFile(written, path, true);
  if (!again.refusal.empty()) fuzz::Violated("the SD file the program wrote was refused: " + again.refusal);
  for (size_t i = 1; i < std::max(read.records.size(), again.records.size()); ++i) {
    const bool same = i < read.records.size() && i < again.records.size() &&
                      read.records[i] == again.records[i] && read.attributes[i] == again.attributes[i];
    if (!same) {
      fuzz::Violated("the SD file: record " + std::to_string(i) + " read back differs: " +
                     fuzz::LineAround(i < read.records.size() ? read.records[i] + "|" + read.attributes[i] : "", 0) +
                     " became " +
                     fuzz::LineAround(i < again.records.size() ? again.records[i] + "|" + again.attributes[i] : "", 0));
    }
  }
  const Book back(again);
  fuzz::SameAgain("the SD file", Joined(written),
                  Joined(fieldbook::SdFileLines(back.records, back.attributes, back.count, "JOB", kClock)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    App app;
    fuzz::UseScratchFolders(app);
    const std::string path = fuzz::Scratch::Get().path() + "/FIELD.SD";
    fuzz::WriteFile(path, data, size);
    std::vector<std::string> lines;
    if (!fieldbook::ReadAllLines(app, path, lines)) return;
    fieldbook::ForeignSdr3pLine(lines);
    for (const bool withConnections : {false, true}) {
      const fieldbook::SdRead read = fieldbook::ParseSdFile(lines, path, withConnections);
      if (!read.refusal.empty()) continue;
      const Book book(read);
      fieldbook::SdFileLines(book.records, book.attributes, book.count, "JOB", kClock);
      const std::vector<std::string> sdr3p = fieldbook::Sdr3pFileLines(book.records, book.count, "JOB", kClock);
      if (const int foreign = fieldbook::ForeignSdr3pLine(sdr3p); foreign != 0)
        fuzz::Violated("the SDR3P file written refuses its line " + std::to_string(foreign) + ": " + sdr3p[foreign - 1]);
      if (withConnections) RoundTrip(read, path);
    }
  });
  return 0;
}
