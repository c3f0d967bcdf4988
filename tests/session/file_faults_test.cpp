// Every writer of the program against the file faults a user meets: a
// read-only target, a folder that takes no file, the file size limit
// (RLIMIT_FSIZE) and a full disk (a folder that stands for one, KRN_FULL_DISK).
// Whatever the fault, the program goes on to its normal end, tells the fault
// once by the file's name, leaves the file it would have replaced byte for
// byte and no new or half-written file, and the job keeps its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/temp_folder.h"
#include "scripted/session.h"
#include "support/u8.h"

namespace {

using scripted::Files;
using scripted::Krn;
using scripted::SessionOptions;
using scripted::SessionResult;

enum class Fault { ReadOnlyTarget, ReadOnlyFolder, SizeLimit, FullDisk };

const char* NameOf(Fault fault) {
  switch (fault) {
    case Fault::ReadOnlyTarget: return "read-only target";
    case Fault::ReadOnlyFolder: return "read-only folder";
    case Fault::SizeLimit: return "file size limit";
    case Fault::FullDisk: return "full disk";
  }
  return "";
}

// The folder (of the data folder) where the job lies and the files the
// writers choose go, for each fault.
std::string FolderOf(Fault fault) {
  switch (fault) {
    case Fault::ReadOnlyFolder: return "ro";
    case Fault::FullDisk: return "full";
    default: return "job";
  }
}

// Smaller than every file written here and larger than the work files the
// sessions write meanwhile.
constexpr long kSizeLimit = 1400;

// Where a writer puts its file.
enum class Place {
  Dialog,  // a file chosen in the save dialog, in the job's folder
  Job,     // a file of the job's folder that the writer names itself
  Data,    // a work file (in the program's work folder of the data folder)
};

struct Writer {
  const char* name;
  Place place;
  std::string file;    // its name; "print-001.pdf" for a printed document
  std::string before;  // the answers that lead to the writer, once the job is read
  std::string after;   // the answers after the save dialog took the file
  std::string job;     // the job's name afterwards
  std::vector<Fault> faults;
  int sights = 40;     // the sights of the field book BOOK.Y
};

const std::vector<Fault> kAllFaults = {Fault::ReadOnlyTarget, Fault::ReadOnlyFolder, Fault::SizeLimit,
                                       Fault::FullDisk};

// A field book: of 40 sights, larger than the size limit in every form; of 24,
// a report of it is smaller, and its paged copy larger.
std::string Book(int sights) {
  std::string book = "\r\n*A                B                 1.500   \r\n";
  for (int i = 1; i <= sights; ++i) {
    book += "' 123.456  90.1234  45.0000  1.500 A" + std::to_string(i) + "\r\n";
  }
  return book;
}

// The book read into the field book (the job then carries its name, BOOK).
const std::string kReadBook = "10\n6\n2\n!file BOOK.Y\n";

std::vector<Writer> Writers() {
  // A work file lies in the program's own work folder, made at the start:
  // neither a read-only file nor a read-only folder can stand in its place.
  const std::vector<Fault> notTheDataFolder = {Fault::SizeLimit, Fault::FullDisk};
  return {
      {"point list", Place::Dialog, "OUT.PRN", "5\n4\n1\n", "", "SAMPLE", kAllFaults},
      {"connection lines for the editor", Place::Job, "SAMPLE.SEN", "\n9\n", "", "SAMPLE", kAllFaults},
      {"SIMA file", Place::Dialog, "OUT.SIM", "5\n5\n1\n", "", "SAMPLE", kAllFaults},
      {"SIMA sections", Place::Dialog, "SEC.SIM", "7\n7\n", "\nH\n\nN\n", "SAMPLE", kAllFaults},
      {"spreadsheet x.csv", Place::Data, "x.csv", "5\n1\n11\n", "", "SAMPLE", notTheDataFolder},
      // Enter lets an old table go; the new table's head is smaller than any limit.
      {"land survey table K.csv", Place::Data, "K.csv", "6\n9\n1\n\n", "", "SAMPLE", {Fault::FullDisk}},
      {"field book", Place::Dialog, "OUT.Y", kReadBook + "6\n1\n", "", "BOOK", kAllFaults},
      {"field book for the editor T.D", Place::Data, "T.D", kReadBook + "\n1\n3\n5\n", "", "BOOK",
       notTheDataFolder},
      {"SD file", Place::Dialog, "OUT.SD", kReadBook + "7\n1\n", "", "BOOK", kAllFaults},
      {"SDR3P file", Place::Dialog, "OUT.S3P", kReadBook + "7\n4\n", "", "BOOK", kAllFaults},
      {"DXF drawing", Place::Dialog, "OUT.DXF", "9\n6\n", "\n", "SAMPLE", kAllFaults},
      {"printed plan", Place::Job, "print-001.pdf", "9\n5\n4\n\n", "", "SAMPLE",
       {Fault::ReadOnlyFolder, Fault::SizeLimit, Fault::FullDisk}},
      {"report copy", Place::Dialog, "OUT.TXT", kReadBook + "5\n3\n\n", "", "BOOK",
       {Fault::ReadOnlyTarget, Fault::ReadOnlyFolder, Fault::FullDisk}},
      // A full data folder refuses the report before its paged copy.
      {"paged copy P.D", Place::Data, "P.D", kReadBook + "5\n1\n\n\n\n\n", "", "BOOK",
       {Fault::SizeLimit}, 24},
  };
}

struct Cell {
  Writer writer;
  Fault fault;
};

// How a failing cell is named in GoogleTest's messages.
void PrintTo(const Cell& cell, std::ostream* out) { *out << cell.writer.name << ", " << NameOf(cell.fault); }

// What a cell starts from: the sample job and the book in the job's folder,
// an old file in place of the target for a read-only target.
struct Start {
  Files files;
  SessionOptions options;
  std::string target;  // the file the writer must leave as it was (relative)
  std::string old;     // its bytes before; "" when it did not exist
  std::string script;
};

Start StartOf(const Cell& cell) {
  const Writer& w = cell.writer;
  Start s;
  const std::string folder = FolderOf(cell.fault);
  s.options.folders = {"job", "ro", "full"};
  for (const auto& [name, bytes] : scripted::SampleJob()) s.files.push_back({folder + "/" + name, bytes});
  s.files.push_back({folder + "/BOOK.Y", Book(w.sights)});
  s.target = (w.place == Place::Data ? "" : folder + "/") + w.file;
  // The job's own line file is always there.
  if (w.file == "SAMPLE.SEN") s.old = scripted::ShippedFile("SAMPLE.SEN");
  if (cell.fault == Fault::ReadOnlyTarget) {
    if (s.old.empty()) {
      s.old = "OLD\r\n";
      s.files.push_back({s.target, s.old});
    }
    s.options.readOnly.push_back(s.target);
  }
  if (cell.fault == Fault::ReadOnlyFolder) s.options.readOnly.push_back("ro");
  if (cell.fault == Fault::SizeLimit) s.options.fileSizeLimit = kSizeLimit;
  if (cell.fault == Fault::FullDisk) s.options.fullDisk = w.place == Place::Data ? "." : "full";
  // The job read from its folder, which becomes the working folder.
  s.script = "5\n4\n3\n!file " + folder + "/SAMPLE.PRN\n" + w.before;
  if (w.place == Place::Dialog) {
    s.script += "!file " + w.file + "\n";
    // The dialog itself refuses a read-only file or folder and comes again.
    const bool refusedByTheDialog = cell.fault == Fault::ReadOnlyTarget || cell.fault == Fault::ReadOnlyFolder;
    s.script += refusedByTheDialog ? "!cancel\n" : w.after;
  }
  return s;
}

// The lines that tell about the file: every line that names it but the
// dialogs' and programs' own.
int Told(const SessionResult& session, const std::string& name) {
  int told = 0;
  for (const std::string& line : session.Lines()) {
    if (line.starts_with("[save]") || line.starts_with("[open]") || line.starts_with("[program]")) continue;
    told += line.find(name) != std::string::npos;
  }
  return told;
}

std::vector<std::string> HalfWrittenFiles(const SessionResult& session) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(session.dataFolder->path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".krn-") != std::string::npos) names.push_back(name);
  }
  return names;
}

std::string LastJobLine(const SessionResult& session) {
  std::string last;
  for (const std::string& line : session.Lines()) {
    if (line.starts_with(U8(u8"仕事名 ="))) last = line;
  }
  return last;
}

// Every writer with every fault it can meet, each cell a test of its own: a
// cell is a whole session, and as cells they spread over the shards.
std::vector<Cell> Cells() {
  std::vector<Cell> cells;
  for (const Fault fault : kAllFaults) {
    for (const Writer& writer : Writers()) {
      if (std::find(writer.faults.begin(), writer.faults.end(), fault) != writer.faults.end()) {
        cells.push_back({writer, fault});
      }
    }
  }
  return cells;
}

// A name of words for the test's: each word capitalized, all but letters and digits left out.
std::string TestNameOf(const std::string& words) {
  std::string name;
  bool wordStart = true;
  for (const char c : words) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = false;
  }
  return name;
}

class FileFaults : public ::testing::TestWithParam<Cell> {};

TEST_P(FileFaults, NoWriterEndsTheProgramOrLosesAFile) {
  const Writer& writer = GetParam().writer;
  const Fault fault = GetParam().fault;
  const Start s = StartOf(GetParam());
  const SessionResult session = Krn(s.script, {}, s.files, s.options);
  EXPECT_EQ(session.status, 0) << session.errors << session.transcript;
  EXPECT_EQ(session.errors.find("run-time error"), std::string::npos) << session.errors;
  EXPECT_TRUE(scripted::InOrder(session, {U8(u8"[message] 　終了してもいいですか -> OK")}))
      << session.transcript;
  // Told once, by the file's name (a printed document by its folder's); the
  // save dialog refuses a read-only file in its own words.
  std::string named = writer.file;
  if (writer.file.ends_with(".pdf")) named = FolderOf(fault) + "/";
  // A file of the save dialog is told with its job's other files (a SIMA
  // file's lines go first).
  if (writer.place == Place::Dialog) named = writer.file.substr(0, writer.file.find('.') + 1);
  if (writer.place == Place::Dialog && fault == Fault::ReadOnlyTarget) {
    named = U8(u8"  このファイルは読込専用です。名を変更してください");
  }
  EXPECT_EQ(Told(session, named), 1) << session.transcript;
  const std::string target = *session.dataFolder / s.target;
  if (s.old.empty()) {
    EXPECT_FALSE(std::filesystem::exists(target)) << target;
  } else {
    EXPECT_EQ(ReadHostFile(target), s.old);
  }
  EXPECT_EQ(HalfWrittenFiles(session), std::vector<std::string>{});
  EXPECT_TRUE(LastJobLine(session).starts_with(U8(u8"仕事名 =") + writer.job + " ")) << LastJobLine(session);
}

INSTANTIATE_TEST_SUITE_P(EveryFault, FileFaults, ::testing::ValuesIn(Cells()),
                         [](const ::testing::TestParamInfo<Cell>& instance) {
                           return TestNameOf(NameOf(instance.param.fault)) + "_" +
                                  TestNameOf(instance.param.writer.name);
                         });

}  // namespace
