#include "dxf/dxf_menu.h"

#include <cassert>
#include <cerrno>
#include <cmath>

#include "cad/print_menu.h"
#include "cad/state.h"
#include "core/app.h"
#include "core/numeric.h"
#include "core/routines.h"
#include "core/sound.h"
#include "dxf/added_lines.h"
#include "dxf/head.h"
#include "dxf/mapping.h"
#include "dxf/plot_run.h"
#include "dxf/plot_settings.h"
#include "dxf/records.h"
#include "files/file_dialogs.h"
#include "files/result.h"
#include "files/state.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/folders.h"
#include "runtime/numtext.h"
#include "runtime/programs.h"
#include "runtime/termination.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/navigator.h"

namespace {

constexpr int kGuideCadProgram = 121;
constexpr int kGuideDxfMenu = 180;
constexpr int kGuideCadRunning = 312;

std::string Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// The CAD program as the console names it: the one that runs, KRN_CAD's
// command as it is set, else `program`.
std::string CadProgramShown(const std::string& program) {
  if (!rt::IsConfigured(rt::ProgramRole::kCad)) return program;
  std::string command;
  for (const std::string& word : rt::HostCommandFor(program, rt::ProgramRole::kCad)) {
    command += (command.empty() ? "" : " ") + word;
  }
  return rt::Utf8ToCp932(command);
}

// The drawing's bytes as they stand; empty when it is missing.
std::string DrawingBytes(const std::string& path) {
  if (!RtFileExists(path)) return {};
  RtOpen(dxf::kDrawingFile, path, RtFileMode::Input);
  std::string bytes = RtInputChars(dxf::kDrawingFile, static_cast<int>(RtLof(dxf::kDrawingFile)));
  RtClose(dxf::kDrawingFile);
  return bytes;
}

// A drawing that lacks its end: anything but a finished drawing ("EOF" last).
bool Unfinished(const std::string& path) {
  return !path.empty() && RtFileExists(path) && !DrawingBytes(path).ends_with("EOF\r\n");
}

// The file the passes write: the scratch file while the DXF menu builds the
// drawing, else the drawing itself.
const std::string& OpenDrawingPath(const dxf::State& d) {
  return d.ScratchPath.empty() ? d.DrawingPath : d.ScratchPath;
}

// The drawing does not hold the open drawing's end yet: while a scratch file
// is built, unless the drawing stands finished for the CAD program.
bool DrawingLacksItsEnd(const dxf::State& d) {
  return d.ScratchPath.empty() ? Unfinished(d.DrawingPath) : d.DxfFinished == 0;
}

void DropScratch(dxf::State& d) {
  if (d.ScratchPath.empty()) return;
  RtDropScratch(d.ScratchPath);
  d.ScratchPath.clear();
}

// Runs `write`, a write of the drawing over its name. The writer's change
// check asks before it replaces a file that is not the one the program last
// saw there (none or the one taken at the save dialog, its own last write, the
// one the CAD program left), and remembers the drawing as it put it in place:
// false when that question was answered Cancel, the other program's file kept
// as it is (the question's words said so); it stays unknown to the program,
// so that the next publish asks again.
template <typename Write>
bool Published(Write write) {
  try {
    write();
  } catch (const RtError& error) {
    if (error.number() != kErrReplaceDeclined) throw;
    return false;
  }
  return true;
}

// A file written whole through file 6: it replaces what the path held only
// once it is complete. False: another program's file at the name was kept.
bool ReplaceDrawing(const std::string& path, const std::string& bytes) {
  RtClose(dxf::kDrawingFile);
  return Published([&] {
    RtOpen(dxf::kDrawingFile, path, RtFileMode::Output);
    RtPrintToFile(dxf::kDrawingFile, bytes, false);
    RtCommit(dxf::kDrawingFile);
  });
}

// The drawing made of the open drawing and `end`; nothing is written while the
// open drawing holds not even its head. File 6 closed. False: the drawing was
// not written, another program's file at its name was kept.
bool WriteDrawingWith(App& app, const std::string& end) {
  RtClose(dxf::kDrawingFile);
  const std::string open = DrawingBytes(OpenDrawingPath(app.dxf));
  return open.empty() || ReplaceDrawing(app.dxf.DrawingPath, open + end);
}

// "ENDSEC" and "EOF", after the title when `title` is set.
std::string EndText(App& app, bool title) {
  dxf::Sink out;
  if (title) {
    const std::string angle = FormatAngleOf(app, DmsToDegrees(app.lines.DrawingRotation));
    const std::string titleText = dxf::TitleTextOf(RtFormatDate(""), app.settings.ZA, app.lines.ScaleDenominator,
                                                   app.view.PlotOriginX, app.view.PlotOriginY, angle);
    dxf::TextRecord t;
    t.layer = "タイトル";
    t.fixedX = "0";
    t.fixedY = "5";
    t.height = app.dxf.TextSize;
    t.text = titleText;
    dxf::WriteText(out, t);
  }
  out.Group("  0", "ENDSEC");
  out.Group("  0", "EOF");
  return out.Text();
}

Jump AskDxfMenuChoice(App& app);

Jump GuardedSetUp(App& app) { return dxf::WhileDrawing(app, SetUpDxfDrawing); }
Jump GuardedAddPlot(App& app) { return dxf::WhileDrawing(app, AddPlotToDxf); }
Jump GuardedLaunchCad(App& app) { return dxf::WhileDrawing(app, LaunchCad); }
Jump GuardedExit(App& app) { return dxf::WhileDrawing(app, ExitDxfMenu); }
Jump GuardedAddLines(App& app) { return dxf::WhileDrawing(app, AddLinesToDxf); }

}  // namespace

namespace dxf {

int MenuChoiceOf(double answer) {
  if (!(answer >= 0.5 && answer < 4.5)) return 0;
  return RtWhole(answer);
}

std::string TitleTextOf(std::string_view date, std::string_view jobName, double scale,
                        double originX, double originY, std::string_view formattedAngle) {
  std::string part1 = std::string(date) + " Job=" + std::string(jobName) + "  S=1/" + RtStr(scale);
  return RtToFullWidth(part1) + "  原点  X=" + FormatDecimals(originX, 3) + " Y=" +
         FormatDecimals(originY, 3) + "  回転角=" + Trimmed(formattedAngle);
}

std::string CadProgramFor(const std::string& vx) {
  if (rt::IsConfigured(rt::ProgramRole::kCad)) return vx.empty() ? "librecad" : vx;
  if (!vx.empty() && !rt::FindOnPath(rt::HostPath(vx)).empty()) return vx;
  if (!rt::FindOnPath("librecad").empty()) return "librecad";
  return {};
}

Jump WhileDrawing(App& app, Jump (*step)(App&)) {
  try {
    return step(app);
  } catch (const ProgramExit&) {
    FinishDrawingAtProgramEnd(app);
    throw;
  } catch (const RtScriptEnded&) {
    FinishDrawingAtProgramEnd(app);
    throw;
  } catch (const RtError&) {
    AbandonUnfinishedDrawing(app);
    throw;
  } catch (...) {
    CloseUnfinishedDrawing(app);
    throw;
  }
}

void FinishDrawingAtProgramEnd(App& app) {
  try {
    RtClose(kDrawingFile);
    if (DrawingLacksItsEnd(app.dxf)) WriteDrawingWith(app, EndText(app, true));
  } catch (const RtError&) {
    // Nobody is left to tell; the drawing stays as far as it was written.
  }
  DropScratch(app.dxf);
}

void AbandonUnfinishedDrawing(App& app) {
  // A drawing written in place has nothing to go back to: it is closed readable.
  if (app.dxf.ScratchPath.empty()) {
    CloseUnfinishedDrawing(app);
    return;
  }
  try {
    RtClose(kDrawingFile);
  } catch (const RtError&) {
    // The error on the way out is the one to report.
  }
  DropScratch(app.dxf);
}

void CloseUnfinishedDrawing(App& app) {
  try {
    RtClose(kDrawingFile);
    if (DrawingLacksItsEnd(app.dxf)) WriteDrawingWith(app, EndText(app, false));
  } catch (const RtError&) {
    // The error on the way out is the one to report; the drawing stays as it is.
  }
  DropScratch(app.dxf);
}

std::string CadCopyPath(std::string_view drawingPath) {
  const files::JobPath parts = files::SplitJobPath(drawingPath);
  return parts.folder + parts.name + "_CAD" + parts.extension;
}

std::string KeepCadCopy(const std::string& drawingPath) {
  const std::string named = CadCopyPath(drawingPath);
  const files::JobPath parts = files::SplitJobPath(named);
  std::string copy;
  int error = 0;
  {
    // A signal waits until the copy is whole: no part of it stays.
    const rt::HoldTerminationSignals hold;
    copy = rt::CopyToFreeName(rt::HostPath(drawingPath), rt::HostPath(named));
    error = errno;
  }
  if (copy.empty()) RtRaiseOnFile(rt::WriteErrorNumber(error), named);
  return parts.folder + rt::Utf8ToCp932(copy.substr(copy.rfind('/') + 1));
}

}  // namespace dxf

Jump ShowDxfMenu(App& app) {
  dxf::State& d = app.dxf;
  // A pass left through a jump may have left the drawing open.
  RtClose(dxf::kDrawingFile);
  DropScratch(d);
  d.DxfFinished = 0;
  const files::KeptJobPath kept(app);
  app.job.FileExtension = ".DXF";
  ShowSaveFileDialog(app);
  if (app.job.ChosenFilePath.empty()) {
    kept.Restore(app);
    return {EntryOf(Routines().RepeatLastCommand)};
  }
  // The one path of the drawing, as chosen (with the extension typed).
  d.DrawingPath = files::JobFilePath(app);
  kept.Restore(app);
  // The drawing is built beside itself and written when it is finished; until
  // then it stays as it was, and the empty file the dialog made goes again.
  d.ScratchPath = RtMakeScratch(d.DrawingPath);
  if (app.job.ChosenFileCreated) RtKill(d.DrawingPath);
  // The name as the dialog saw it (free, or the file taken there): a file that
  // another program puts there while the menu waits is asked about before the
  // drawing replaces it.
  RtLookAfresh(d.DrawingPath);
  try {
    CreateDxfFile(app);
  } catch (const RtError&) {
    dxf::AbandonUnfinishedDrawing(app);
    throw;
  }
  d.UseRegisteredLines = 1;
  d.GridIntervalAsked = 0;
  return {ReturnToDxfMenu};
}

void CreateDxfFile(App& app) {
  RtClose(dxf::kDrawingFile);
  // Output mode replaces the drawing only once the head is written whole.
  RtOpen(dxf::kDrawingFile, OpenDrawingPath(app.dxf), RtFileMode::Output);
  WriteDxfHead(app);
  RtCommit(dxf::kDrawingFile);
}

void MakeDxfFileAnew(App& app) {
  dxf::State& d = app.dxf;
  if (!d.ScratchPath.empty()) {
    // Not over the scratch file in use, which a remote folder may have stored
    // already: rclone with its cache of files keeps what it stored of a file
    // on the server when a file renamed onto that name goes again before its
    // write-back delay (the menu left at once), so the head goes into a new
    // scratch file, and the old one goes as it is.
    RtClose(dxf::kDrawingFile);
    const std::string old = d.ScratchPath;
    d.ScratchPath = RtMakeScratch(d.DrawingPath);
    RtDropScratch(old);
  }
  CreateDxfFile(app);
}

void ReopenDxfForAppend(App& app) {
  RtClose(dxf::kDrawingFile);
  RtOpen(dxf::kDrawingFile, OpenDrawingPath(app.dxf), RtFileMode::Append);
}

void PlotDxfWithDefaults(App& app) {
  dxf::State& d = app.dxf;
  if (d.DxfPlotted != 0) return;
  d.UseRegisteredLines = 1;
  d.TextSize = 1.8;
  d.ElevationDecimals = 2;
  d.NameTextStart = 1;
  d.ShowCodes = 1;
  d.MarkAnswer = "10";
  d.MarkString = "＋";
  d.GeneralMark = d.MarkString;
  d.Output3D = 1;
  d.ShowPointEntity = 0;
  d.MarkSize = 1.0;
  GridIntervalForScale(app);
  if (app.profile.ProfileMode == 1) {
    d.NameTextStart = 0;
    d.ShowCodes = 0;
    app.lines.GridInterval = 0;
    d.MarkAnswer = "0";
    d.MarkString.clear();
    d.GeneralMark = d.MarkString;
    d.Output3D = 0;
    d.ShowPointEntity = 0;
    d.MarkSize = 1.0;
  }
  PlotDrawingToDxf(app);
}

bool FinishDxfFile(App& app) {
  PlotDxfWithDefaults(app);
  RtClose(dxf::kDrawingFile);
  return WriteDrawingWith(app, EndText(app, true));
}

Jump ReturnToDxfMenu(App& app) { return dxf::WhileDrawing(app, AskDxfMenuChoice); }

namespace {

Jump AskDxfMenuChoice(App& app) {
  dxf::State& d = app.dxf;
  d.DxfMenuChoice = 0;
  d.LineWriterAsked = 0;
  d.LineWriterKeepInside = 0;
  d.MarkClearance = 0;
  RtPrintStr(" 1:初期設定  2:ﾌﾟﾛｯﾄ追加  3:線追加  4:CAD起動 ", false);
  app.input.GuideNumber = kGuideDxfMenu;
  InputMenuChoice(app);
  if (!app.input.Answer.empty()) d.DxfMenuChoice = app.input.AnswerValue;
  switch (dxf::MenuChoiceOf(d.DxfMenuChoice)) {
    case 1: return {GuardedSetUp};
    case 2: return {GuardedAddPlot};
    case 3: return {GuardedAddLines};
    case 4: return {GuardedLaunchCad};
    default: return {GuardedExit};
  }
}

}  // namespace

Jump LaunchCad(App& app) {
  dxf::State& d = app.dxf;
  // The open drawing waits in its scratch file while the CAD program shows
  // the finished one, and is appended to again after it.
  assert(!d.ScratchPath.empty() && "the drawing shown is built in its scratch file");
  std::string program = dxf::CadProgramFor(app.settings.VX);
  if (program.empty()) {
    PlaySound(app, "ding.wav");
    app.input.GuideNumber = kGuideCadProgram;
    ShowGuideNext(app);
    const files::KeptJobPath kept(app);
    app.settings.ZA.clear();
    app.job.FileExtension = ".EXE";
    ShowOpenFileDialog(app);
    const std::string chosen = app.job.ChosenFilePath;
    kept.Restore(app);
    if (chosen.empty()) return {ReturnToDxfMenu};
    app.settings.VX = chosen;
    program = chosen;
  }
  if (d.DxfFinished == 0) {
    // Marked once it stands finished: a way out during the finish (its default
    // plot asks questions) still finds the drawing to be ended. Another
    // program's file kept at its name is no drawing to show: the drawing stays
    // open in the menu, and its next publish asks again.
    if (!FinishDxfFile(app)) {
      ReopenDxfForAppend(app);
      return {ReturnToDxfMenu};
    }
    d.DxfFinished = 1;
  }
  app.input.GuideNumber = kGuideCadRunning;
  ShowGuide(app);
  RtPrintStr(CadProgramShown(program) + " " + d.DrawingPath, true);
  const std::string finished = DrawingBytes(d.DrawingPath);
  ReleaseTopmost(app);
  // The path goes over as one argument, blanks and all.
  RtShell(program, d.DrawingPath, true, 8, rt::ProgramRole::kCad);
  RestoreTopmost(app);
  // What the CAD program left at the name is the program's to keep and put back:
  // the drawing's publish below asks only about a change made after this look,
  // which leaves the bytes to the read that follows it.
  RtLookAfresh(d.DrawingPath, RtLook::kBeforeARead);
  // What the CAD program saved into the drawing would be lost when the
  // finished drawing is put back: it is kept beside it under a name of its
  // own, a free one, never over the copy an earlier session kept.
  const std::string shown = DrawingBytes(d.DrawingPath);
  if (shown != finished && !shown.empty()) {
    const std::string copy = dxf::KeepCadCopy(d.DrawingPath);
    RtPrintStr(" CADで変更された図面を " + copy + " に残しました", true);
  }
  if (shown != finished) ReplaceDrawing(d.DrawingPath, finished);  // the drawing stays finished, as it was shown
  RtOpen(dxf::kDrawingFile, d.ScratchPath, RtFileMode::Append);
  d.DxfFinished = 0;
  return {ReturnToDxfMenu};
}

Jump ExitDxfMenu(App& app) {
  if (app.dxf.DxfFinished == 0) FinishDxfFile(app);
  DropScratch(app.dxf);
  return {ShowResultMenu};
}
