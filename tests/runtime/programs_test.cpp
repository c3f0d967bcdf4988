// Compiled alone: its names at file scope repeat another test file's.
#include "runtime/programs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "process_fixture.h"
#include "runtime/errors.h"
#include "runtime/programs_state.h"
#include "support/raised_error.h"
#include "runtime/runtime.h"

namespace {

using rt::ProgramRole;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::Utf8;
using Words = std::vector<std::string>;

// Each test gets a fresh Runtime made current through RuntimeScope, a temporary folder for scripts
// and their output, and the seven program-choosing variables unset. Members are destroyed in
// reverse order, so the scope and runtime go first and the variables are put back last.
class ProgramsTest : public ::testing::Test {
 protected:
  // Unsetting these for the fixture's whole life means a developer's own EDITOR, VISUAL or KRN_*
  // setting cannot choose the program a test starts. Tests then set only the one they need with a
  // ScopedEnv of their own.
  ProgramsTest() {
    for (const char* name : {"KRN_EDITOR", "KRN_SPREADSHEET", "KRN_FILE_VIEWER", "KRN_CAD",
                             "KRN_DATUM_CONVERTER", "VISUAL", "EDITOR"}) {
      cleared_.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
    }
  }

  // A program that writes its arguments, one a line, to `output` after `delay`.
  std::string ArgumentWriter(const std::string& output, const char* delay) {
    // The script sleeps first and then prints each argument on its own line, so a test can read
    // back the exact argument split. The delay shows whether RtShell waited: with "1" the output
    // file is still missing right after a call that did not wait. The output path is single-quoted
    // inside the script.
    return folder_.Script("writer-" + output + ".sh",
                          std::string("sleep ") + delay + "\nprintf '%s\\n' \"$@\" > '" +
                              (folder_ / output) + "'");
  }

  // RtShell is always called with wait set here. The result is the error number RaisedError
  // reports, and 0 when the call raised nothing.
  int RaisedBy(std::string_view program, std::string_view parameter) {
    return RaisedError([&] { RtShell(program, parameter, true); });
  }

  // Holds the guards that keep the seven variables unset until the fixture is destroyed.
  std::vector<std::unique_ptr<ScopedEnv>> cleared_;
  TempFolder folder_;
  Runtime rt_;
  RuntimeScope scope_{rt_};
};

// KRN_EDITOR holds a command line, split on spaces. The writer path and "--new-window" come first,
// then the parameter with its backslashes turned into slashes. That makes the three words of
// hostCommand.
TEST_F(ProgramsTest, WaitsForTheEditorAndHandsOverTheHostPath) {
  const std::string writer = ArgumentWriter("args.txt", "0.3");
  ScopedEnv editor("KRN_EDITOR", writer + " --new-window");
  RtShell("NOTEPAD.EXE", "C:\\データ\\ソフト\\PRINTR.DAT", true);
  // The program has ended (and written its file) before RtShell returns.
  EXPECT_EQ(folder_.Lines("args.txt"),
            (Words{"--new-window", Utf8(u8"C:/データ/ソフト/PRINTR.DAT")}));
  ASSERT_EQ(rt_.programs->calls.size(), 1u);
  const ProgramCall& call = rt_.programs->calls[0];
  EXPECT_EQ(call.program, "NOTEPAD.EXE");
  EXPECT_EQ(call.parameter, "C:\\データ\\ソフト\\PRINTR.DAT");
  EXPECT_TRUE(call.wait);
  // 8 is the value recorded when the call gives no show command of its own.
  EXPECT_EQ(call.showCommand, 8);
  EXPECT_EQ(call.hostCommand.size(), 3u);
  // A program that was waited for has already ended, so it is not kept among the running ones.
  EXPECT_TRUE(rt_.programs->running.empty());
  // The variable replaced the program: the transcript shows what ran.
  EXPECT_EQ(rt_.notes,
            Words{"[program] " + writer + Utf8(u8" --new-window C:/データ/ソフト/PRINTR.DAT")});
}

// The viewer sleeps one second, so its file is still empty when RtShell returns. Its pid stays in
// running until it is waited for. The "/n,/e," switches are dropped from the parameter before it
// is handed over.
TEST_F(ProgramsTest, ProgramNotWaitedForRunsOnAfterTheCall) {
  const std::string writer = ArgumentWriter("viewer.txt", "1");
  ScopedEnv viewer("KRN_FILE_VIEWER", writer);
  RtShell("EXPLORER.EXE", "/n,/e," + folder_.path() + "/job/", false);
  EXPECT_TRUE(folder_.Lines("viewer.txt").empty()) << "RtShell waited for the explorer";
  ASSERT_EQ(rt_.programs->running.size(), 1u);
  rt::WaitForProcess(rt_.programs->running[0]);
  EXPECT_EQ(folder_.Lines("viewer.txt"), Words{folder_.path() + "/job/"});
  EXPECT_EQ(rt_.notes, Words{"[program] " + writer + " " + folder_.path() + "/job/"});
}

// Waits until the process has ended, leaving it to be collected.
void AwaitEnd(pid_t pid) {
  // WNOWAIT leaves the ended child waitable, so CollectEndedPrograms can still reap it. The loop
  // repeats only on EINTR; any other failure, such as a child already reaped, ends it at once.
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
}

// Programs not waited for are collected once they have ended, none left as a
// zombie; a watched one that failed is given with its note, command and code,
// one that succeeded or was not watched is not.
TEST_F(ProgramsTest, EndedProgramsAreCollectedAndAWatchedFailureIsGiven) {
  // The help viewer exits with 3. The CAD command "true" exits with 0.
  const std::string failing = folder_.Script("fail.sh", "exit 3");
  ScopedEnv viewer("KRN_FILE_VIEWER", failing);
  ScopedEnv cad("KRN_CAD", "true");
  std::vector<pid_t> started;
  RtShell("EXPLORER.EXE", folder_.path() + "/HELP.TXT", false);
  started.push_back(rt_.programs->running.back());
  rt::WatchLastProgram("help failed");
  RtShell("EXPLORER.EXE", folder_.path() + "/OTHER.TXT", false);  // not watched
  started.push_back(rt_.programs->running.back());
  RtShell("C:\\CAD\\DRAW.EXE", "A.DXF", false);
  started.push_back(rt_.programs->running.back());
  rt::WatchLastProgram("cad failed");
  for (pid_t pid : started) AwaitEnd(pid);  // one already collected by a later start returns at once
  // Only the first program counts: it was watched and failed. OTHER.TXT failed but was not
  // watched, and the CAD program was watched but succeeded.
  const std::vector<rt::FailedProgram> failed = rt::CollectEndedPrograms();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].note, "help failed");
  EXPECT_EQ(failed[0].command, failing);
  EXPECT_EQ(failed[0].exitCode, 3);
  EXPECT_TRUE(rt_.programs->running.empty());
  // A zombie would still accept signal 0. A failing kill therefore shows that every pid was
  // reaped.
  for (pid_t pid : started) EXPECT_EQ(kill(pid, 0), -1) << pid << " stays behind";
  // A failure is reported only once; the next collection finds nothing.
  EXPECT_TRUE(rt::CollectEndedPrograms().empty());
}

// The runtime is headless by default; the desktop case further down has to clear the flag.
TEST_F(ProgramsTest, HeadlessRecordsButStartsNothingUnconfigured) {
  // VISUAL would be the editor of a desktop run; headless use leaves it alone.
  ScopedEnv visual("VISUAL", ArgumentWriter("visual.txt", "0"));
  RtShell("NOTEPAD.EXE", "C:\\DATA\\K.D", true);
  RtShell("EXCEL.EXE", "C:\\DATA\\x.csv", true);
  RtShell("C:\\Program Files\\TKY2JGD\\tky2jgd.exe", "C:\\JOB\\A", true);
  RtShell("C:\\CAD\\DRAW.EXE", "C:\\JOB\\A.DXF", true);
  EXPECT_TRUE(folder_.Lines("visual.txt").empty());
  ASSERT_EQ(rt_.programs->calls.size(), 4u);
  // An empty hostCommand means nothing was started. The notes still record each call as the
  // program wrote it.
  for (const ProgramCall& call : rt_.programs->calls) EXPECT_TRUE(call.hostCommand.empty());
  EXPECT_EQ(rt_.notes, (Words{"[program] NOTEPAD.EXE C:\\DATA\\K.D",
                              "[program] EXCEL.EXE C:\\DATA\\x.csv",
                              "[program] C:\\Program Files\\TKY2JGD\\tky2jgd.exe C:\\JOB\\A",
                              "[program] C:\\CAD\\DRAW.EXE C:\\JOB\\A.DXF"}));
}

// EDIT.EXE is not a known name, so by name it falls to the CAD role. A role passed by the caller
// wins over that.
TEST_F(ProgramsTest, EditorRoleFollowsTheCallerNotTheName) {
  ScopedEnv editor("KRN_EDITOR", ArgumentWriter("edit.txt", "0"));
  ScopedEnv cad("KRN_CAD", ArgumentWriter("cad.txt", "0"));
  RtShell("C:\\TOOLS\\EDIT.EXE", "C:\\DATA\\K.D", true, 8, ProgramRole::kEditor);
  EXPECT_EQ(folder_.Lines("edit.txt"), Words{"C:/DATA/K.D"});
  EXPECT_TRUE(folder_.Lines("cad.txt").empty());
  RtShell("C:\\TOOLS\\EDIT.EXE", "C:\\DATA\\K.D", true);  // by name: a CAD program
  EXPECT_EQ(folder_.Lines("cad.txt"), Words{"C:/DATA/K.D"});
}

// "/" plus 122 letters is 123 bytes and passes; one more byte is refused. With a two-byte
// character, 121 + 2 = 123 passes and 122 + 2 = 124 is refused.
TEST_F(ProgramsTest, ParameterLimitIs123Bytes) {
  ScopedEnv editor("KRN_EDITOR", ArgumentWriter("limit.txt", "0"));
  const std::string longest = "/" + std::string(122, 'a');
  EXPECT_EQ(RaisedBy("NOTEPAD.EXE", longest), 0);
  EXPECT_EQ(folder_.Lines("limit.txt"), Words{longest});
  EXPECT_EQ(RaisedBy("NOTEPAD.EXE", longest + "a"), kErrIllegalArgument);
  // A double-byte character counts two bytes.
  EXPECT_EQ(RaisedBy("NOTEPAD.EXE", std::string(121, 'a') + "測"), 0);
  EXPECT_EQ(RaisedBy("NOTEPAD.EXE", std::string(122, 'a') + "測"), kErrIllegalArgument);
  EXPECT_EQ(rt_.programs->calls.size(), 2u) << "a refused call is not recorded";
}

// Programs that fail to start are still recorded, unlike the over-long parameter, which is refused
// before recording. That gives three calls here.
TEST_F(ProgramsTest, ProgramThatCannotStartIsError53) {
  {
    ScopedEnv cad("KRN_CAD", folder_ / "no-such-program");
    EXPECT_EQ(RaisedBy("C:\\CAD\\DRAW.EXE", "A.DXF"), kErrProgramNotFound);
  }
  rt_.headless = false;  // a desktop run tries the program as it is named
  EXPECT_EQ(RaisedBy("C:\\CAD\\DRAW.EXE", "A.DXF"), kErrProgramNotFound);
  EXPECT_EQ(RaisedBy("", "A.DXF"), kErrProgramNotFound);
  EXPECT_EQ(rt_.programs->calls.size(), 3u);
}

// Matching ignores case, the directory and a missing ".exe". Unknown and empty names fall to the
// CAD role.
TEST_F(ProgramsTest, RolesByName) {
  struct Case {
    const char* program;
    ProgramRole role;
  };
  const Case cases[] = {
      {"NOTEPAD.EXE", ProgramRole::kEditor},
      {"notepad.exe", ProgramRole::kEditor},
      {"C:\\WINDOWS\\NOTEPAD.EXE", ProgramRole::kEditor},
      {"EXCEL.EXE", ProgramRole::kSpreadsheet},
      {"EXPLORER.EXE", ProgramRole::kFileViewer},
      {"explorer", ProgramRole::kFileViewer},
      {"C:\\Program Files\\TKY2JGD\\tky2jgd.exe", ProgramRole::kDatumConverter},
      {"C:\\CAD\\DRAW.EXE", ProgramRole::kCad},
      {"C:\\ソフト\\NOTEPAD.EXE", ProgramRole::kEditor},  // "ソ" ends in the byte of "\"
      {"", ProgramRole::kCad},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::RoleOf(c.program, ProgramRole::kByName), c.role) << c.program;
  }
  // Any role other than kByName is returned as given, whatever the name.
  EXPECT_EQ(rt::RoleOf("NOTEPAD.EXE", ProgramRole::kCad), ProgramRole::kCad);
}

// With no variables set, the editor and file viewer open through xdg-open and the spreadsheet
// through "libreoffice --calc". Other roles run the named program with its backslashes turned into
// slashes.
TEST_F(ProgramsTest, HostCommandsWithoutConfiguration) {
  const std::string hostEditor = folder_.Script("myedit", "exit 0");
  struct Case {
    const char* program;
    ProgramRole role;
    Words command;
  };
  const Case cases[] = {
      {"NOTEPAD.EXE", ProgramRole::kByName, {"xdg-open"}},
      {"EXCEL.EXE", ProgramRole::kByName, {"libreoffice", "--calc"}},
      {"EXPLORER.EXE", ProgramRole::kByName, {"xdg-open"}},
      {"C:\\CAD\\DRAW.EXE", ProgramRole::kByName, {"C:/CAD/DRAW.EXE"}},
      {"C:\\Program Files\\TKY2JGD\\tky2jgd.exe", ProgramRole::kByName,
       {"C:/Program Files/TKY2JGD/tky2jgd.exe"}},
      {"sh", ProgramRole::kEditor, {"sh"}},  // an editor setting naming a host program
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::HostCommandFor(c.program, c.role), c.command) << c.program;
  }
  // A host path given for the editor role is kept whole as the command.
  EXPECT_EQ(rt::HostCommandFor(hostEditor, ProgramRole::kEditor), Words{hostEditor});

  {
    // When both are set, VISUAL is used before EDITOR. Its value is split on runs of spaces, so
    // "gvim  -f" gives two words.
    ScopedEnv editor("EDITOR", "vi");
    EXPECT_EQ(rt::HostCommandFor("NOTEPAD.EXE", ProgramRole::kByName), Words{"vi"});
    ScopedEnv visual("VISUAL", "gvim  -f");
    EXPECT_EQ(rt::HostCommandFor("NOTEPAD.EXE", ProgramRole::kByName), (Words{"gvim", "-f"}));
  }
  struct Configured {
    const char* variable;
    const char* program;
  };
  const Configured configured[] = {
      {"KRN_EDITOR", "NOTEPAD.EXE"},
      {"KRN_SPREADSHEET", "EXCEL.EXE"},
      {"KRN_FILE_VIEWER", "EXPLORER.EXE"},
      {"KRN_CAD", "C:\\CAD\\DRAW.EXE"},
      {"KRN_DATUM_CONVERTER", "C:\\Program Files\\TKY2JGD\\tky2jgd.exe"},
  };
  for (const Configured& c : configured) {
    // Leading, trailing and doubled spaces leave no empty words.
    ScopedEnv variable(c.variable, " my-tool  --opt ");
    EXPECT_EQ(rt::HostCommandFor(c.program, ProgramRole::kByName), (Words{"my-tool", "--opt"}))
        << c.variable;
  }
}

// For the file viewer, leading /n, /e and /select switches are dropped whatever their case, and
// the rest keeps its commas. "/home/n,x" starts with no switch and stays whole. Other roles keep
// the parameter as is, with backslashes turned into slashes.
TEST_F(ProgramsTest, HostParameters) {
  struct Case {
    const char* parameter;
    ProgramRole role;
    std::string expected;
  };
  const Case cases[] = {
      {"/n,/e,C:\\JOB\\", ProgramRole::kFileViewer, "C:/JOB/"},
      {"/N,/E,/home/a,b/", ProgramRole::kFileViewer, "/home/a,b/"},
      {"/select,/home/x.txt", ProgramRole::kFileViewer, "/home/x.txt"},
      {"/home/n,x", ProgramRole::kFileViewer, "/home/n,x"},
      {"/n,x", ProgramRole::kEditor, "/n,x"},
      {"", ProgramRole::kEditor, ""},
      {"/n,/e,", ProgramRole::kFileViewer, ""},
      {"C:\\測量\\K.D", ProgramRole::kSpreadsheet, Utf8(u8"C:/測量/K.D")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::HostParameter(c.parameter, c.role), c.expected) << c.parameter;
  }
}

// An empty parameter adds no argument, so the script sees $# = 0. The note then ends at the
// command, with no trailing space.
TEST_F(ProgramsTest, EmptyParameterGivesNoArgument) {
  const std::string counter =
      folder_.Script("count.sh", "echo $# > '" + (folder_ / "n.txt") + "'");
  ScopedEnv editor("KRN_EDITOR", counter);
  RtShell("NOTEPAD.EXE", "", true);
  EXPECT_EQ(folder_.Lines("n.txt"), Words{"0"});
  EXPECT_EQ(rt_.notes, Words{"[program] " + counter});
}

// Descriptor 77 is opened without close-on-exec. The script lists which of 1 and 77 it finds under
// /proc/$$/fd, and only 1 may show.
TEST_F(ProgramsTest, ProgramInheritsNoOpenFilesButTheStandardThree) {
  const int file = open(folder_.Write("open.txt", "x").c_str(), O_RDONLY);  // no close-on-exec
  ASSERT_GE(file, 0);
  ASSERT_EQ(dup2(file, 77), 77);
  ScopedEnv editor("KRN_EDITOR",
                   folder_.Script("fds.sh", "for fd in 1 77; do [ -e /proc/$$/fd/$fd ] && echo $fd; "
                                            "done > '" + (folder_ / "fds.txt") + "'"));
  RtShell("NOTEPAD.EXE", "", true);
  close(77);
  close(file);
  EXPECT_EQ(folder_.Lines("fds.txt"), Words{"1"});
}

// Directories on PATH that do not exist are skipped. A file needs its execute bit to be found. An
// empty name gives "", and an absolute path to an executable comes back as it is.
TEST(FindOnPath, FindsExecutablesOnly) {
  TempFolder folder;
  const std::string tool = folder.Script("tool", "exit 0");
  folder.Write("plain", "not executable");
  ScopedEnv path("PATH", "/nonexistent:" + folder.path());
  EXPECT_EQ(rt::FindOnPath("tool"), tool);
  EXPECT_EQ(rt::FindOnPath("plain"), "");
  EXPECT_EQ(rt::FindOnPath("missing"), "");
  EXPECT_EQ(rt::FindOnPath(""), "");
  EXPECT_EQ(rt::FindOnPath(tool), tool);
}

}  // namespace
