// The main error handler: every run-time error after start-up comes here. It
// passes over the expected ones, flags a failed serial exchange, and reports
// every other error before it abandons the command at the result menu: an error
// of a file (not found, read-only, full disk, size limit, no access) names the
// file, any other names the place where it happened. No error ends the program.
#include <source_location>
#include <string>
#include <string_view>
#include <utility>

#include "core/app.h"
#include "core/file_error_texts.h"
#include "files/coordinate_file_menu.h"
#include "files/file_dialogs.h"
#include "files/result.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "shell/program.h"
#include "ui/input.h"

namespace {

// The guide text that explains a run-time error.
int ExplainingGuideNumber(int errorNumber) {
  return errorNumber < 999 ? errorNumber + 900 : errorNumber;
}

// Prints a guide text line by line: its stored lines end in a line feed and a
// carriage return. A number outside the table has no text, which prints nothing.
void PrintGuideText(const App& app, int number) {
  const RtTable<std::string>& texts = app.navigator.GuideText;
  if (!texts.Contains(number)) return;
  std::string line;
  for (char c : texts(number)) {
    if (c == '\n') {
      RtPrintStr(line, true);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) RtPrintStr(line, true);
}

bool SamePlace(const RtError& a, const RtError& b) {
  return a.number() == b.number() && a.where().line() == b.where().line() &&
         std::string_view(a.where().file_name()) == b.where().file_name();
}

// What went wrong with a file, after the file's name, and why, on a line of its
// own ("" when the first part says it all).
// The report of an error of a file: the file, why, and that nothing of it changed.
void ReportFileError(App& app, const RtError& error) {
  core::FileErrorWords failure = core::FileErrorWordsOf(error.number());
  // A pipe, a device, another user's link: said as it is.
  if (error.number() == kErrAccessDenied) {
    if (std::string why = core::RefusalWords(error.path(), true); !why.empty()) failure = {std::move(why), ""};
  }
  RtPrintStr("", true);
  RtColor(10);
  RtPrintStr(" " + error.path() + failure.afterPath, true);
  if (!failure.why.empty()) RtPrintStr(" " + failure.why, true);
  files::SayWhatTheStoppedSaveLeft(error, "中止しました。");
  RtColor(7);
  RtPrintStr(" メインメニューに戻ります", false);
  app.input.GuideNumber = 235;
}

void Report(App& app, const RtError& error) {
  if (!error.path().empty()) {
    ReportFileError(app, error);
    return;
  }
  const double line = error.where().line();
  const double number = error.number();
  // The file of the failing step on a line of its own, so that the report's
  // own lines keep their layout.
  RtPrintStr(std::string(rt::SourceFileOf(error.where())), true);
  if (app.navigator.NavigatorOff == 1) {
    RtPrintUsingNum("####### ﾃﾞ ##### ﾉ ｴﾗ- ﾒｲﾝﾆﾓﾄﾞﾘﾏｽ", {line, number}, false);
    return;
  }
  RtPrintNum(line, false);
  RtPrintStr("行でエラー", false);
  RtPrintNum(number, true);
  PrintGuideText(app, ExplainingGuideNumber(error.number()));
  RtPrintStr("", true);
  RtPrintStr(" メインメニューに戻ります", false);
  app.input.GuideNumber = 235;
}

}  // namespace

void MainErrorHandler(App& app, const RtError& error) {
  switch (error.number()) {
    case kErrFileNotFound:
    case kErrFileExists:
      return;  // the program goes on with its next step
    case kErrCommTimeout:
      ArmMainErrorHandler(app);
      app.shell.CommFailureFlag = 1;
      return;
    default:
      break;
  }
  // The command is abandoned: a save or a read it was making did not land,
  // and the job keeps its name.
  files::DropUnlandedSave(app);
  files::DropUnlandedRead(app);
  ReportRunTimeError(app, error);
  // An error of the result menu's own set-up (a print buffer that cannot be
  // written) would come again there: the program goes on at the main menu.
  const bool inResultMenu = app.output.ResultMenuSettingUp == 1;
  app.output.ResultMenuSettingUp = 0;
  JumpTo(inResultMenu ? MainMenu : ShowResultMenu);
}

void ReportRunTimeError(App& app, const RtError& error) {
  // A function key, click or close request answered while the report waits may
  // fail in its turn: that error is reported the same way instead of ending the
  // program. The error just reported, raised again, ends the wait, so that a
  // step that fails on every pass of the wait cannot keep it going by itself.
  RtError shown = error;
  for (;;) {
    Report(app, shown);
    try {
      InputPointName(app);  // waits for Enter; the answer is ignored
      return;
    } catch (const RtError& again) {
      if (SamePlace(again, shown)) return;
      shown = again;
    }
  }
}

void ArmMainErrorHandler(App& app) {
  RtOnErrorGoto([&app](const RtError& error) {
    // The handler may arm this trap anew, which replaces this closure: only the
    // local reference is used after the call.
    App& program = app;
    MainErrorHandler(program, error);
    // A thrown error that the handler passes over has no step to go on with:
    // the command is abandoned at the result menu instead of ending the program.
    JumpTo(ShowResultMenu);
  });
}
