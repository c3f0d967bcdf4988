// The files a run holds only to keep their names (the drawing's scratch file,
// the field book's running copy "krnb.y", the work folder's lock) are held for
// reading, as the program's descriptors show while it waits; and as the
// kernel reports the program's calls, no rename lands on a name whose file
// the program holds open for writing, through any copy of the descriptor,
// over a drawing made and made anew and the saves of the job, its SIMA file
// and its field book. And a drawing whose scratch file lost what
// was written into it (as rclone without its cache wrote the empty file back
// over the head) is refused with words, and nothing of it is published.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "scripted/session.h"
#include "scripted/terminal_session.h"
#include "support/held_for_writing.h"
#include "support/strace.h"
#include "support/u8.h"

namespace {

namespace fs = std::filesystem;

// How many renames in `trace` name `name` (a file's name, or its beginning)
// as their new name.
int RenamesOnto(const std::string& trace, const std::string& name) {
  int count = 0;
  for (std::size_t at = 0; (at = trace.find("rename", at)) != std::string::npos; ++at) {
    const std::size_t end = trace.find('\n', at);
    const std::string line = trace.substr(at, end - at);
    count += line.find("/" + name, line.find("\", ")) != std::string::npos;
  }
  return count;
}

TEST(HeldFiles, NoRenameLandsOnAFileTheRunHoldsOpenForWriting) {
  if (access(strace::kProgram, X_OK) != 0) GTEST_SKIP() << "no strace";
  const TempFolder io;
  const std::string trace = io / "trace";
  const std::string script =
      // A drawing: a plot of point 1 added, then made anew by choice 1 (the
      // scratch file replaced twice), finished at the menu's end.
      "9\n6\n!file OUT.DXF\n2\nY\n1\n" + std::string(11, '\n') + U8(u8"1\n2.2\n3\n1\n0\n1\n◎\n3\n0\n0\n\n\n") +
      // The job saved twice (the second time over the first) and as a SIMA file.
      "5\n4\n1\n!file OUT.PRN\n5\n4\n1\n!file OUT.PRN\n5\n5\n1\n!file OUT.SIM\n\n" +
      // The field book: a station and two sights, "krnb.y" at each pass; saved.
      "10\n3\n0\nA\nB\n1.5\n123.4567\n90.1234\n45\n\nA1\n123.4567\n90.1234\n46\n\nA2\nQ\n6\n1\n!file OUT.Y\n";
  scripted::SessionOptions options;
  options.environment = {strace::kSanitizerOptions};
  const scripted::SessionResult s = scripted::RunSession(
      strace::kProgram,
      script,
      {"-y", "-qq", "-o", trace, "-e", std::string("trace=") + held_for_writing::kCalls, U8(KRN_BINARY), "--headless",
       "SAMPLE.PRN"},
      scripted::SampleJob(), false, options);
  ASSERT_EQ(s.status, 0) << s.errors << s.transcript;
  for (const char* saved : {"OUT.DXF", "OUT.PRN", "OUT.SEN", "OUT.SIM", "OUT.Y"}) {
    EXPECT_TRUE(fs::exists(*s.dataFolder / saved)) << saved;
  }
  EXPECT_TRUE(s.File("OUT.DXF").ends_with("EOF\r\n"));
  const std::string calls = ReadHostFile(trace);
  // What the trace must show for the check to mean anything: the scratch file
  // and the running copy each replaced more than once.
  EXPECT_GE(RenamesOnto(calls, ".OUT.DXF.krn-"), 2) << calls;
  EXPECT_GE(RenamesOnto(calls, "krnb.y"), 2) << calls;
  EXPECT_EQ(held_for_writing::RenamesOntoFilesHeldForWriting(calls, s.dataFolder->path()),
            std::vector<std::string>{});
}

// How the process `pid` holds the files it keeps only for their names (the
// work folder's lock, the running copy, the drawing's scratch file): each by
// its name where a descriptor open for reading holds it, with " (writing)"
// where one open for writing does (a plot's append to the scratch file, which
// writes the drawing, aside).
std::set<std::string> HeldForTheirNamesBy(pid_t pid) {
  std::set<std::string> held;
  const std::string process = "/proc/" + std::to_string(pid);
  for (const auto& entry : fs::directory_iterator(process + "/fd")) {
    std::string name = fs::read_symlink(entry.path()).filename();
    if (name.starts_with(".OUT.DXF.krn-")) name = "scratch";
    if (name != "krn.lock" && name != "krnb.y" && name != "scratch") continue;
    const std::string info = ReadHostFile(process + "/fdinfo/" + entry.path().filename().string());
    const int flags = std::stoi(info.substr(info.find("flags:") + 6), nullptr, 8);
    if ((flags & O_ACCMODE) == O_RDONLY) {
      held.insert(name);
    } else if ((flags & O_APPEND) == 0) {
      held.insert(name + " (writing)");
    }
  }
  return held;
}

// Waiting for the user, the program holds the files it keeps only for their
// names for reading alone: the work folder's lock, the field book's running
// copy once it was written again and again, the drawing's scratch file with
// its head, with a plot appended, and made anew by choice 1.
TEST(HeldFiles, WhileItWaitsTheFilesKeptForTheirNamesAreHeldForReading) {
  scripted::TerminalSession a({"SAMPLE.PRN"}, scripted::SampleJob());
  const auto typeAndWait = [&a](const std::vector<std::string>& lines, const std::string& prompt,
                                const std::set<std::string>& held) {
    for (const std::string& line : lines) a.Type(line);
    ASSERT_TRUE(a.WaitFor(prompt)) << a.Output();
    EXPECT_EQ(HeldForTheirNamesBy(a.Pid()), held) << prompt;
  };
  const std::string& menu = scripted::kDxfMenu;
  const std::set<std::string> lock = {"krn.lock"};
  const std::set<std::string> lockAndCopy = {"krn.lock", "krnb.y"};
  const std::set<std::string> all = {"krn.lock", "krnb.y", "scratch"};
  ASSERT_NO_FATAL_FAILURE(typeAndWait({}, scripted::kMainMenu, lock));
  // A station and two sights: the running copy written at each pass.
  ASSERT_NO_FATAL_FAILURE(typeAndWait({"10", "3", "0", "A", "B", "1.5"}, "Next ", lockAndCopy));
  ASSERT_NO_FATAL_FAILURE(typeAndWait({"123.4567", "90.1234", "45", "", "A1"}, "Next ", lockAndCopy));
  ASSERT_NO_FATAL_FAILURE(typeAndWait({"123.4567", "90.1234", "46", "", "A2"}, "Next ", lockAndCopy));
  ASSERT_NO_FATAL_FAILURE(typeAndWait({"Q", ""}, scripted::kMainMenu, lockAndCopy));
  ASSERT_NO_FATAL_FAILURE(typeAndWait({"9", "6", "!file OUT.DXF"}, menu, all));
  ASSERT_NO_FATAL_FAILURE(typeAndWait({"2", "Y", "1", "", "", "", "", "", "", "", "", "", "", ""}, menu, all));
  ASSERT_NO_FATAL_FAILURE(typeAndWait({"1", "2.2", "3", "1", "0", "1", U8(u8"◎"), "3", "0", "0", ""}, menu, all));
  ASSERT_NO_FATAL_FAILURE(typeAndWait({""}, scripted::kMainMenu, lockAndCopy));
  EXPECT_TRUE(ReadHostFile(a.data / "OUT.DXF").ends_with("EOF\r\n"));
  a.EndInput();
  EXPECT_EQ(a.Finish(), 0) << a.Errors();
}

// The DXF menu waits with the drawing's head in its scratch file; the scratch
// then loses bytes, before the first plot is appended or after it, and the
// menu is left, which plots by default and publishes the drawing: refused,
// said by the drawing's name, nothing published and nothing left.
TEST(HeldFiles, ADrawingWhoseScratchFileLostWhatWasWrittenIsRefusedAndNotPublished) {
  const std::string& menu = scripted::kDxfMenu;
  struct Case {
    const char* what;
    std::vector<std::string> before;  // the answers at the menu before the loss
    bool emptied;                     // else cut back to the head
  };
  const std::string addPointOne = "2\nY\n1\n" + std::string(11, '\n');
  for (const Case& c : {Case{"emptied before the first plot", {}, true},
                        Case{"its plot lost before the drawing is published", {addPointOne}, false}}) {
    SCOPED_TRACE(c.what);
    scripted::TerminalSession a({"SAMPLE.PRN"}, scripted::SampleJob());
    ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output() << a.Errors();
    for (const char* line : {"9", "6", "!file OUT.DXF"}) a.Type(line);
    ASSERT_TRUE(a.WaitFor(menu)) << a.Output();
    std::string scratch;
    for (const auto& entry : fs::directory_iterator(a.data.path())) {
      if (entry.path().filename().string().starts_with(".OUT.DXF.krn-")) scratch = entry.path();
    }
    ASSERT_NE(scratch, "");
    const std::string head = ReadHostFile(scratch);
    for (const std::string& answers : c.before) {
      a.Type(answers.substr(0, answers.size() - 1));
      ASSERT_TRUE(a.WaitFor(menu)) << a.Output();
    }
    ASSERT_GT(ReadHostFile(scratch).size(), c.emptied ? 0 : head.size());
    WriteHostFile(scratch, c.emptied ? "" : head);
    a.Type("");
    ASSERT_TRUE(a.WaitFor(U8(u8" メインメニューに戻ります"))) << a.Output();
    EXPECT_NE(a.Output().find(U8(u8"OUT.DXF は書いたとおりになっていません。")), std::string::npos) << a.Output();
    EXPECT_NE(a.Output().find(U8(u8" 中止しました。ファイルは元のままです。")), std::string::npos) << a.Output();
    a.Type("");
    ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
    EXPECT_FALSE(fs::exists(a.data / "OUT.DXF"));
    EXPECT_FALSE(fs::exists(scratch));
    a.EndInput();
    EXPECT_EQ(a.Finish(), 0) << a.Errors();
  }
}

}  // namespace
