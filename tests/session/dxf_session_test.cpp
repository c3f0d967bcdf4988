// The DXF output in whole sessions: the drawing named in the CAD menu's "6:DXF"
// and finished at once, read back by python3-ezdxf; the CAD program shown the
// finished drawing twice; a CAD program that cannot be found.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/process_fixture.h"
#include "runtime/text.h"
#include "scripted/dxf_plan_job.h"
#include "scripted/session.h"
#include "scripted/terminal_session.h"
#include "support/dxf_golden.h"
#include "support/dxf_reader.h"
#include "support/u8.h"

namespace {

using scripted::Krn;
using scripted::kToDxfMenu;
using scripted::PlanJob;
using scripted::SessionResult;
using testing_support::ScopedEnv;

// The head of a plan on the CAD menu's first paper.
std::string Head() { return dxf_golden::Head(" 198 ", " 279 ", false); }

// The end of a finished drawing: its title of the session's day (KRN_CLOCK), the
// job PLAN and the drawing settings above, then the end of the section and file.
std::string TitleAndEnd() {
  const std::string title =
      rt::Utf8ToCp932(U8(u8"２６／１２／１０　Ｊｏｂ＝ＰＬＡＮ　　Ｓ＝１／　５００"
                         u8"  原点  X= 970.000 Y= 1990.000  回転角=0-00-00"));
  return "  0\r\nTEXT\r\n  8\r\n" + rt::Utf8ToCp932(U8(u8"タイトル")) +
         "\r\n 10\r\n0\r\n 20\r\n5\r\n 40\r\n 1.8 \r\n  1\r\n" + title +
         "\r\n  7\r\nKANJI\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// A finished drawing: the head, the default plot of the job's points (their
// names among its records), the title and the end, each once.
::testing::AssertionResult Finished(const std::string& drawing) {
  const std::string end = TitleAndEnd();
  if (!drawing.starts_with(Head()) || !drawing.ends_with(end) ||
      drawing.find("ENDSEC\r\n  0\r\nEOF") != drawing.size() - end.size() + end.find("ENDSEC")) {
    return ::testing::AssertionFailure() << "not one finished drawing:\n" << drawing;
  }
  for (const char8_t* name : {u8"Ａ１", u8"Ａ２", u8"Ａ３"}) {
    if (drawing.find("\r\n" + rt::Utf8ToCp932(U8(name)) + "\r\n") == std::string::npos)
      return ::testing::AssertionFailure() << "the default plot is missing:\n" << drawing;
  }
  return ::testing::AssertionSuccess();
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(DxfSession, EnterAtTheDxfMenuFinishesTheDrawingAndShowsTheResultMenu) {
  const SessionResult session = Krn(kToDxfMenu + "\n", {"./PLAN.PRN"}, PlanJob());
  ASSERT_EQ(session.status, 0) << session.errors << session.transcript;
  EXPECT_TRUE(Finished(session.File("KOJI1.DXF"))) << session.transcript;
  EXPECT_FALSE(Exists(*session.dataFolder / "K.DXF"));
  // The DXF menu, then the result menu's way into the main menu.
  const size_t menu = session.transcript.find(scripted::kDxfMenu);
  ASSERT_NE(menu, std::string::npos) << session.transcript;
  EXPECT_NE(session.transcript.find(U8(u8"1：トラバース"), menu), std::string::npos) << session.transcript;

  const std::vector<std::string> read = dxf_reader::Read(*session.dataFolder / "KOJI1.DXF");
  EXPECT_EQ(dxf_reader::With(read, "read-errors"), std::vector<std::string>{"0"}) << Joined(read);
  EXPECT_EQ(dxf_reader::With(read, "audit-errors"), std::vector<std::string>{"0"}) << Joined(read);
  const std::vector<std::string> texts = dxf_reader::With(read, "text");
  ASSERT_FALSE(texts.empty()) << Joined(read);
  EXPECT_EQ(texts.back(), U8(u8"タイトル 0.0 5.0 1.8 ２６／１２／１０　Ｊｏｂ＝ＰＬＡＮ　　Ｓ＝１／　５００"
                         u8"  原点  X= 970.000 Y= 1990.000  回転角=0-00-00"));
  const std::vector<std::string> layers = dxf_reader::With(read, "layer");
  for (const std::string& layer : {U8(u8"ポイント 40"), U8(u8"マ-ク 232"), U8(u8"三斜番号 90")}) {
    EXPECT_NE(std::find(layers.begin(), layers.end(), layer), layers.end()) << layer << Joined(read);
  }
}

// A CAD program for the session: a shell script that copies the drawing it
// is given to seen-N.dxf beside it, and when `change` is set writes into it.
// With `ageing` it also sets the hidden files being written beside the drawing
// a minute back, as if it had run for a minute.
struct CadScript {
  // `numbered`: each run adds "999 N" in place of "999", N counting the runs from 0.
  explicit CadScript(bool change, bool ageing = false, bool numbered = false) {
    const std::string script = "#!/bin/sh\nd=$(dirname \"$1\")\nn=$(ls \"$d\" | grep -c '^seen-')\n"
                               "cp \"$1\" \"$d/seen-$n.dxf\"\n" +
                               std::string(!change ? "" : numbered ? "echo \"999 $n\" >> \"$1\"\n" : "echo '999' >> \"$1\"\n") +
                               std::string(ageing ? "touch -d '1 minute ago' \"$d\"/.*.krn-*\n" : "");
    WriteHostFile(folder / "cad.sh", script);
    chmod((folder / "cad.sh").c_str(), 0700);
    cad.emplace("KRN_CAD", folder / "cad.sh");
  }
  TempFolder folder;
  std::optional<ScopedEnv> cad;
};

// The console names the CAD program that runs, the one KRN_CAD names.
TEST(DxfSession, TheCadProgramGetsTheFinishedDrawingEachTimeAndTheExitFinishesItOnce) {
  const CadScript cad(false);
  const SessionResult session = Krn(kToDxfMenu + "4\n4\n\n", {"./PLAN.PRN"}, PlanJob());
  ASSERT_EQ(session.status, 0) << session.errors << session.transcript;
  const std::string named = (cad.folder / "cad.sh") + " " + (*session.dataFolder / "KOJI1.DXF");
  EXPECT_NE(scripted::Unwrapped(session.transcript).find(named + "[program] " + named), std::string::npos)
      << session.transcript;
  EXPECT_TRUE(Finished(session.File("seen-0.dxf")));
  EXPECT_EQ(session.File("seen-1.dxf"), session.File("seen-0.dxf"));
  EXPECT_EQ(session.File("KOJI1.DXF"), session.File("seen-0.dxf"));
  EXPECT_FALSE(Exists(*session.dataFolder / "K.DXF"));
  EXPECT_FALSE(Exists(*session.dataFolder / "KOJI1_CAD.DXF"));
}

// The CAD program runs a minute, twice, and a line is added: the drawing in
// the making keeps its lock through every save of the drawing, so none of them
// sweeps it as a killed writer's leftover. The drawing written at the menu's
// exit is the one of quick runs of the CAD program: its head, the plot, the
// line, one end (not the line alone).
TEST(DxfSession, TheDrawingInTheMakingOutlivesLongRunsOfTheCadProgram) {
  // After the second run a line A1-A2 is added to the drawing (type 2, layer
  // 8), then the menu is left.
  const std::string script = kToDxfMenu + "4\n4\n" + "3\n2\n8\n1\n2\n\n\n9\n" + "\n";
  std::string drawings[2];
  for (const bool ageing : {false, true}) {
    const CadScript cad(false, ageing);
    const SessionResult session = Krn(script, {"./PLAN.PRN"}, PlanJob());
    ASSERT_EQ(session.status, 0) << session.errors << session.transcript;
    drawings[ageing] = session.File("KOJI1.DXF");
    const std::vector<std::string> read = dxf_reader::Read(*session.dataFolder / "KOJI1.DXF");
    EXPECT_EQ(dxf_reader::With(read, "read-errors"), std::vector<std::string>{"0"}) << Joined(read);
  }
  EXPECT_TRUE(drawings[1].starts_with(Head())) << drawings[1].substr(0, 200);
  EXPECT_TRUE(drawings[1].ends_with(TitleAndEnd()));
  EXPECT_EQ(drawings[1], drawings[0]);
}

// A drawing that outgrows what the disk takes (here the file size limit, which
// lets the head through but not the plot): the error is told by the drawing's
// name, the drawing that was there stays byte for byte, nothing is left beside
// it, and the program goes on to its normal end.
TEST(DxfSession, ADrawingCutShortLeavesTheDrawingThatWasThere) {
  scripted::Files files = PlanJob();
  const std::string earlier = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nOLD\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  files.push_back({"KOJI1.DXF", earlier});
  scripted::SessionOptions limited;
  limited.fileSizeLimit = static_cast<long>(Head().size()) + 200;
  const SessionResult session = Krn(kToDxfMenu + "\n\n", {"./PLAN.PRN"}, files, limited);
  EXPECT_EQ(session.status, 0) << session.errors << session.transcript;
  EXPECT_TRUE(scripted::HasLineContaining(session, U8(u8"KOJI1.DXF に書けません。"))) << session.transcript;
  EXPECT_TRUE(session.HasLine(U8(u8"[message] 　終了してもいいですか -> OK"))) << session.transcript;
  EXPECT_EQ(session.File("KOJI1.DXF"), earlier);
  for (const auto& entry : std::filesystem::directory_iterator(session.dataFolder->path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
}

TEST(DxfSession, WhatTheCadProgramSavedIsKeptBesideTheDrawing) {
  const CadScript cad(true);
  const SessionResult session = Krn(kToDxfMenu + "4\n\n", {"./PLAN.PRN"}, PlanJob());
  ASSERT_EQ(session.status, 0) << session.errors << session.transcript;
  EXPECT_TRUE(Finished(session.File("KOJI1.DXF")));
  EXPECT_EQ(session.File("KOJI1_CAD.DXF"), session.File("KOJI1.DXF") + "999\n");
  EXPECT_TRUE(scripted::HasLineContaining(session, "KOJI1_CAD.DXF")) << session.transcript;
}

// A later CAD session on the same drawing keeps its edits beside the earlier
// ones, at the first free numbered name, and says which: the next day (the
// copy an earlier run kept stands) and again in the same run. The earlier
// copy stays byte for byte.
TEST(DxfSession, ALaterCadSessionKeepsItsEditsBesideTheEarlierOnes) {
  const CadScript cad(true, false, true);
  const std::string yesterday = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n999 0\n";
  scripted::Files withYesterdays = PlanJob();
  withYesterdays.push_back({"KOJI1_CAD.DXF", yesterday});
  struct Case {
    const char* what;
    std::string script;
    scripted::Files files;
    std::vector<std::string> kept;  // KOJI1_CAD.DXF, KOJI1_CAD-1.DXF: the drawing and this
  };
  const Case cases[] = {
      {"the next day", kToDxfMenu + "4\n\n", withYesterdays, {"", "999 0\n"}},
      {"again in the same run", kToDxfMenu + "4\n4\n\n", PlanJob(), {"999 0\n", "999 1\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SessionResult session = Krn(c.script, {"./PLAN.PRN"}, c.files);
    ASSERT_EQ(session.status, 0) << session.errors << session.transcript;
    const std::string drawing = session.File("KOJI1.DXF");
    EXPECT_TRUE(Finished(drawing));
    EXPECT_EQ(session.File("KOJI1_CAD.DXF"), c.kept[0].empty() ? yesterday : drawing + c.kept[0]);
    EXPECT_EQ(session.File("KOJI1_CAD-1.DXF"), drawing + c.kept[1]);
    EXPECT_FALSE(Exists(*session.dataFolder / "KOJI1_CAD-2.DXF"));
    const std::string said = U8(u8" CADで変更された図面を ") + (*session.dataFolder / "KOJI1_CAD-1.DXF") + U8(u8" に残しました");
    EXPECT_NE(scripted::Unwrapped(session.transcript).find(said), std::string::npos) << session.transcript;
  }
}

TEST(DxfSession, WithoutACadProgramTheDialogAsksAndCancelLeavesTheDrawingOpen) {
  // No CAD program of the settings, none configured and none to find on PATH:
  // a KRN_CAD of the surroundings (here one of the test's own) is taken away
  // for the session, so that the test runs wherever it runs.
  const CadScript surroundings(false);
  const TempFolder empty;
  SessionResult session;
  {
    const ScopedEnv noCad("KRN_CAD", std::nullopt), noPath("PATH", empty.path());
    session = Krn(kToDxfMenu + "4\n!cancel\n\n", {"./PLAN.PRN"}, PlanJob());
  }
  ASSERT_EQ(session.status, 0) << session.errors << session.transcript;
  EXPECT_FALSE(Exists(*session.dataFolder / "seen-0.dxf"));
  EXPECT_TRUE(scripted::HasLineContaining(session, "ding.wav")) << session.transcript;
  EXPECT_FALSE(scripted::HasLineContaining(session, "[program]")) << session.transcript;
  EXPECT_TRUE(Finished(session.File("KOJI1.DXF")));
}

// The program ended inside the DXF output (the script runs out, and the closed
// main window is answered OK): the drawing is finished as the menu's exit
// finishes it, once, and no "K.DXF" is left beside it.
TEST(DxfSession, TheProgramEndingInsideTheDxfMenuFinishesTheDrawing) {
  const CadScript cad(false);
  const std::string choiceOne = "1\n" + std::string(12, '\n');  // every answer by default
  enum class Drawing { kPlotted, kAsTheCadProgramGotIt, kHeadAndTitle };
  struct Case {
    const char* where;
    std::string script;
    Drawing expected;
  };
  const Case cases[] = {
      {"at the menu after choice 1's plot", kToDxfMenu + choiceOne, Drawing::kPlotted},
      {"at the menu after the CAD program", kToDxfMenu + "4\n", Drawing::kAsTheCadProgramGotIt},
      // No default plot on the way out: it may ask questions.
      {"at a question of choice 1, nothing plotted", kToDxfMenu + "1\n\n\n", Drawing::kHeadAndTitle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const SessionResult session = Krn(c.script, {"./PLAN.PRN"}, PlanJob());
    ASSERT_EQ(session.status, 0) << session.errors << session.transcript;
    EXPECT_TRUE(session.HasLine(U8(u8"[message] 　終了してもいいですか -> OK"))) << session.transcript;
    const std::string drawing = session.File("KOJI1.DXF");
    switch (c.expected) {
      case Drawing::kPlotted: EXPECT_TRUE(Finished(drawing)); break;
      case Drawing::kAsTheCadProgramGotIt:
        EXPECT_TRUE(Finished(drawing));
        EXPECT_EQ(drawing, session.File("seen-0.dxf"));
        break;
      case Drawing::kHeadAndTitle: EXPECT_EQ(drawing, Head() + TitleAndEnd()); break;
    }
    EXPECT_FALSE(Exists(*session.dataFolder / "K.DXF"));
    const std::vector<std::string> read = dxf_reader::Read(*session.dataFolder / "KOJI1.DXF");
    EXPECT_EQ(dxf_reader::With(read, "read-errors"), std::vector<std::string>{"0"}) << Joined(read);
    EXPECT_EQ(dxf_reader::With(read, "audit-errors"), std::vector<std::string>{"0"}) << Joined(read);
  }
}

// A signal while the DXF menu builds the drawing (the program waits at the
// menu after a plot): the drawing on disk is the one that was there before,
// and nothing is left beside it.
TEST(DxfSession, ASignalInsideTheDxfMenuLeavesTheDrawingThatWasThereBefore) {
  const CadScript cad(false);
  const std::string choiceOne = "1\n" + std::string(12, '\n');
  enum class Before { kEarlierFile, kNone, kAsTheCadProgramGotIt };
  struct Case {
    const char* where;
    std::string script;
    int plots;  // " 出力しています" before the menu that the signal comes at
    Before before;
  };
  const Case cases[] = {
      // At the terminal the dialog asks before it takes the earlier drawing: OK.
      {"an earlier drawing of that name", kToDxfMenu + "!ok\n" + choiceOne, 1, Before::kEarlierFile},
      {"no drawing of that name", kToDxfMenu + choiceOne, 1, Before::kNone},
      {"plotted anew after the CAD program", kToDxfMenu + "4\n" + choiceOne, 2, Before::kAsTheCadProgramGotIt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    scripted::Files files = PlanJob();
    if (c.before == Before::kEarlierFile) files.push_back({"KOJI1.DXF", "an earlier drawing"});
    scripted::TerminalSession session({"./PLAN.PRN"}, files);
    ASSERT_TRUE(session.Started());
    std::istringstream lines(c.script);
    for (std::string line; std::getline(lines, line);) session.Type(line);
    for (int k = 0; k < c.plots; ++k) ASSERT_TRUE(session.WaitFor(U8(u8" 出力しています"))) << session.Output();
    ASSERT_TRUE(session.WaitFor(scripted::kDxfMenu + "?")) << session.Output();
    session.Signal(SIGTERM);
    EXPECT_EQ(session.Finish(), 128 + SIGTERM) << session.Errors();
    const std::string drawing = session.data / "KOJI1.DXF";
    switch (c.before) {
      case Before::kEarlierFile: EXPECT_EQ(ReadHostFile(drawing), "an earlier drawing"); break;
      case Before::kNone: EXPECT_FALSE(Exists(drawing)); break;
      case Before::kAsTheCadProgramGotIt:
        EXPECT_TRUE(Finished(ReadHostFile(drawing)));
        EXPECT_EQ(ReadHostFile(drawing), ReadHostFile(session.data / "seen-0.dxf"));
        break;
    }
    for (const auto& entry : std::filesystem::directory_iterator(session.data.path())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
  }
}

// The question before the drawing replaces a file that another program put at
// its name while the DXF menu waited (KOJI1.DXF in the data folder, the
// current one).
std::string DrawingQuestion(const char* answer) {
  return U8(u8"[message]  KOJI1.DXF は、ファイルを選んだ後にほかのプログラムが書き込んでいます。上書きしますか -> ") +
         answer;
}

// What Cancel at that question keeps in sight, in this order.
const std::string kNotWritten = U8(u8" 図面を書き込みませんでした。");
const std::string kTheirs = U8(u8" いまの KOJI1.DXF はほかのプログラムが書き込んだものです。");
const std::string kBothKept = U8(u8" 両方を残すには、別の名前で保存してください。");

// The output holds `words`, also where the terminal's width broke them.
bool Said(std::string output, const std::string& words) {
  std::erase(output, '\n');
  return output.find(words) != std::string::npos;
}

// Another program writes the drawing's name while the DXF menu waits, the
// name new at the dialog or an earlier drawing taken there: wherever the
// drawing is then written over its name, it is asked about first. Cancel keeps
// the other program's file byte for byte, writes nothing and says so; OK
// writes the drawing. Nothing is left beside the files either way.
TEST(DxfSession, AFileAnotherProgramPutsAtTheDrawingsNameWhileTheMenuWaitsIsAskedAbout) {
  const CadScript cad(false);
  const std::string theirs = "their drawing\r\n";
  // Choice 1 with its eleven answers by default, then "N" at its
  // confirmation: the drawing is closed and the CAD menu shown.
  std::vector<std::string> leaveForTheCadMenu(13, "");
  leaveForTheCadMenu.front() = "1";
  leaveForTheCadMenu.back() = "N";
  enum class Written { kFinished, kHeadAndTitle, kHeadAndEnd };
  struct Case {
    const char* where;
    std::vector<std::string> before;  // typed at the menu before the other program writes the name
    std::vector<std::string> keys;    // typed once it wrote it
    bool earlier;                   // an earlier drawing taken at the dialog
    const char* answer;             // typed at the question: "!ok" or "!cancel" ("" at the end of the input)
    Written written;                // what OK writes
  };
  const Case cases[] = {
      {"the menu's exit", {}, {""}, false, "!cancel", Written::kFinished},
      {"the menu's exit", {}, {""}, false, "!ok", Written::kFinished},
      {"the menu's exit", {}, {""}, true, "!cancel", Written::kFinished},
      {"the menu's exit", {}, {""}, true, "!ok", Written::kFinished},
      {"the CAD program's launch", {}, {"4"}, false, "!cancel", Written::kFinished},
      {"the CAD program's launch", {}, {"4"}, true, "!ok", Written::kFinished},
      {"the main window closed", {}, {"!close main", "!ok"}, false, "!cancel", Written::kHeadAndTitle},
      {"the main window closed", {}, {"!close main", "!ok"}, true, "!ok", Written::kHeadAndTitle},
      {"the end of the input", {}, {}, false, "", Written::kHeadAndTitle},
      {"the end of the input", {}, {}, true, "", Written::kHeadAndTitle},
      {"the way out to the CAD menu", {}, leaveForTheCadMenu, false, "!cancel", Written::kHeadAndEnd},
      {"the way out to the CAD menu", {}, leaveForTheCadMenu, true, "!ok", Written::kHeadAndEnd},
      {"the menu's exit after the CAD program returned", {"4"}, {""}, false, "!cancel", Written::kFinished},
      {"the menu's exit after the CAD program returned", {"4"}, {""}, true, "!ok", Written::kFinished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where) + (c.earlier ? ", an earlier drawing taken" : ", a new name") + " " + c.answer);
    scripted::Files files = PlanJob();
    if (c.earlier) files.push_back({"KOJI1.DXF", "an earlier drawing"});
    scripted::TerminalSession session({"./PLAN.PRN"}, files);
    ASSERT_TRUE(session.Started());
    std::istringstream lines(kToDxfMenu);
    for (std::string line; std::getline(lines, line);) session.Type(line);
    if (c.earlier) session.Type("!ok");  // "KOJI1.DXF はすでにあります。上書きしますか"
    ASSERT_TRUE(session.WaitFor(scripted::kDxfMenu + "?")) << session.Output();
    for (const std::string& key : c.before) session.Type(key);
    if (!c.before.empty()) {
      ASSERT_TRUE(session.WaitFor(scripted::kDxfMenu + "?")) << session.Output();
    }
    const std::string drawing = session.data / "KOJI1.DXF";
    WriteHostFile(drawing, theirs);

    for (const std::string& key : c.keys) session.Type(key);
    const bool ok = std::string_view(c.answer) == "!ok";
    if (c.keys.empty()) {
      session.EndInput();
    } else {
      session.Type(c.answer);
    }
    ASSERT_TRUE(session.WaitFor(DrawingQuestion(ok ? "OK" : "Cancel"))) << session.Output();
    if (!ok) {
      ASSERT_TRUE(session.WaitFor(kBothKept)) << session.Output();
      EXPECT_TRUE(Said(session.Output(), kNotWritten + kTheirs + kBothKept)) << session.Output();
      EXPECT_EQ(ReadHostFile(drawing), theirs);
      // No CAD program is shown another program's file.
      EXPECT_FALSE(Exists(session.data / (c.before.empty() ? "seen-0.dxf" : "seen-1.dxf")));
    }
    // Else the program ends at the end of the input: a drawing still open is
    // asked about again, and Cancel is the answer.
    const bool ended = c.keys.empty() || c.keys.front() == "!close main";
    if (!ended) session.EndInput();
    EXPECT_EQ(session.Finish(), 0) << session.Errors() << session.Output();
    if (ok) {
      const std::string written = ReadHostFile(drawing);
      switch (c.written) {
        case Written::kFinished: EXPECT_TRUE(Finished(written)); break;
        case Written::kHeadAndTitle: EXPECT_EQ(written, Head() + TitleAndEnd()); break;
        case Written::kHeadAndEnd: EXPECT_EQ(written, Head() + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n"); break;
      }
    } else {
      EXPECT_EQ(ReadHostFile(drawing), theirs) << session.Output();
    }
    EXPECT_FALSE(Exists(session.data / "K.DXF"));
    for (const auto& entry : std::filesystem::directory_iterator(session.data.path())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
  }
}

// The program headless on PLAN.PRN and a script from a file (as from a pipe):
// `upTo`, then `!screen` lines, then `then`. Its transcript comes through a
// small pipe, and once the first of those screens shows, `meanwhile` runs
// (given the data folder): the screens write far more than the pipe and the
// program's own buffer hold, so the program cannot carry out `then` before
// the transcript is read on.
SessionResult KrnHeldAt(const std::string& upTo, const std::string& then,
                        const std::function<void(const std::string& data)>& meanwhile) {
  SessionResult result;
  result.dataFolder = std::make_shared<TempFolder>();
  result.windowsFolder = std::make_shared<TempFolder>();
  for (const auto& [name, bytes] : PlanJob()) WriteHostFile(*result.dataFolder / name, bytes);
  const TempFolder io;
  int transcript[2] = {-1, -1};
  if (pipe(transcript) != 0) return result;
  fcntl(transcript[1], F_SETPIPE_SZ, 4096);
  // A screen writes some 800 bytes; room besides the pipe for the program's
  // buffer and what one read takes beyond the first screen.
  const int screens = (fcntl(transcript[1], F_GETPIPE_SZ) + 65536) / 400;
  std::string script = upTo;
  for (int i = 0; i < screens; ++i) script += "!screen\n";
  WriteHostFile(io / "script", script + then);
  const int input = open((io / "script").c_str(), O_RDONLY);
  const pid_t pid = scripted::StartHeadless({.program = U8(KRN_BINARY),
                                             .args = {"./PLAN.PRN"},
                                             .dataFolder = result.dataFolder->path(),
                                             .windowsFolder = result.windowsFolder->path(),
                                             .input = input,
                                             .output = io / "out",
                                             .errors = io / "err",
                                             .outputPipe = transcript[1]});
  close(input);
  close(transcript[1]);
  const std::string shown = "[screen]";
  bool done = false;
  char buffer[4096];
  for (ssize_t n; (n = read(transcript[0], buffer, sizeof buffer)) > 0;) {
    result.transcript.append(buffer, static_cast<size_t>(n));
    if (!done && result.transcript.find(shown) != std::string::npos) {
      meanwhile(result.dataFolder->path());
      done = true;
    }
  }
  close(transcript[0]);
  EXPECT_TRUE(done) << "the transcript never showed " << shown;
  int wstatus = 0;
  if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  result.errors = scripted::SessionErrors(io / "err");
  return result;
}

// From a file or a pipe, a line refused while the DXF menu waits ends the run
// and answers nothing, and neither does any line after it: the drawing's
// question on the way out meets the end of the input, and Cancel, its
// default, keeps the file another program put at the drawing's name.
TEST(DxfSession, ARefusedLineFromAPipeAnswersNotTheDrawingsQuestionOnTheWayOut) {
  const std::string theirs = "their drawing\r\n";
  const SessionResult session = KrnHeldAt(kToDxfMenu, "!ok\n!ok\n", [&](const std::string& data) {
    WriteHostFile(data + "/KOJI1.DXF", theirs);
  });
  EXPECT_EQ(session.status, 2) << session.errors;
  EXPECT_EQ(session.File("KOJI1.DXF"), theirs);
  EXPECT_NE(session.transcript.find(DrawingQuestion("Cancel")), std::string::npos) << session.transcript;
  EXPECT_TRUE(Said(session.transcript, kNotWritten + kTheirs)) << session.transcript;
  EXPECT_NE(session.errors.find("!ok, but no message box or dialog is open"), std::string::npos) << session.errors;
}

}  // namespace
