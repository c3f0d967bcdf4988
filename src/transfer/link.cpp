/*
 * Gives the transfer exchanges their shared serial link, file kTransferPort. OpenTransferPort asks
 * the speed and opens the link. ReadLinkLine and ReadLinkField record a timed-out read in
 * CommFailureFlag, and CheckCommFailure, called after each read, reports it and jumps away.
 * TrimBlanks, FieldNumber, ReadsAsCoordinates and ReceivedPointName turn received texts into
 * numbers and names. ReceivePoints ties reads, the end test and a PointReceiver together. The
 * receiver stores points from RegistrationNumber on and remembers the numbers it used, so Finish
 * normalises only those names.
 */
#include "transfer/link.h"

#include <cmath>
#include <string>

#include "core/app.h"
#include "core/numeric.h"
#include "core/point_names.h"
#include "core/routines.h"
#include "core/sound.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/folders.h"
#include "runtime/numtext.h"
#include "runtime/serial.h"
#include "runtime/text.h"
#include "transfer/start_number.h"
#include "ui/input.h"
#include "ui/navigator.h"

namespace transfer {

namespace {

constexpr double kDefaultSpeed = 9600;
// The 2-second pause of the failure report, in units of 10 ms.
constexpr double kFailurePause = 200;
constexpr int kGuideReceive = 213;
// The full-width blank as two CP932 bytes; TrimBlanks strips it by hand alongside RtTrim.
const std::string kFullWidthBlank = "\x81\x40";

// `text` without half- and full-width blanks at either end.
std::string TrimBlanks(std::string_view text) {
  std::string t = RtTrim(text);
  // The loop repeats until a pass changes nothing, so runs that mix half- and full-width blanks at
  // either end are all removed.
  for (;;) {
    if (t.starts_with(kFullWidthBlank)) {
      t = RtTrim(t.substr(2));
    } else {
      const std::string trimmed = TrimTrailingBlanks(t);
      if (trimmed.size() == t.size()) return t;
      t = RtTrim(trimmed);
    }
  }
}

}  // namespace

std::string LinkDeviceString(double cox) {
  // COX counts from 1 and the port from 0; e.g. COX 2 rounds to 2 and gives "COM1" followed by the
  // options.
  return "COM" + std::to_string(static_cast<long long>(std::llround(cox)) - 1) +
         std::string(kLinkOptions);
}

double FieldNumber(std::string_view text) {
  const std::string t = TrimBlanks(text);
  // Appending zeros keeps the value: "12" becomes "12.000000" and "1.5" becomes "1.5000000".
  return RtVal(t + (t.find('.') != std::string::npos ? "000000" : ".000000"));
}

namespace {

// A text that is a number and nothing else, as a peer writes one: a sign,
// digits, at most one decimal point.
bool IsNumberText(std::string_view text) {
  const std::string t = TrimBlanks(text);
  if (t.empty()) return false;
  try {
    const rt::NumberScan scan = rt::ScanNumber(t, false);
    // The scan must reach the end of the trimmed text, so "1.5x" and "1 2" are not numbers.
    return scan.found && scan.end == t.size();
  } catch (const RtError&) {
    return false;  // beyond the range of a double
  }
}

}  // namespace

bool ReadsAsCoordinates(std::string_view x, std::string_view y, std::string_view z) {
  // A blank height reads as a point, but X and Y may not be empty.
  return IsNumberText(x) && IsNumberText(y) && (TrimBlanks(z).empty() || IsNumberText(z));
}

std::string ReceivedPointName(const std::string& name) {
  std::string normal = NormalizedPointName(name);
  // When normalising leaves nothing and the trimmed name holds only zeros, e.g. " 000", the name
  // becomes "0"; the test for a '0' keeps an all-blank name from taking that path.
  if (normal.empty() && name.find('0') != std::string::npos &&
      RtTrim(name).find_first_not_of('0') == std::string::npos) {
    normal = "0";
  }
  return normal;
}

}  // namespace transfer

std::string ChooseSideFile(App& app, void (*dialog)(App&), std::string_view extension) {
  const std::string jobName = app.settings.ZA;
  const std::string jobFolder = app.shell.JobFolder;
  const std::string jobExtension = app.job.FileExtension;
  const std::string workingFolder = RtCurDir();
  app.job.FileExtension = std::string(extension);
  // If the dialog throws, only the extension is put back; the name, folder and working folder are
  // restored only when it returns.
  try {
    dialog(app);
  } catch (...) {
    app.job.FileExtension = jobExtension;
    throw;
  }
  const std::string path = app.job.ChosenFilePath;
  app.settings.ZA = jobName;
  app.shell.JobFolder = jobFolder;
  app.job.FileExtension = jobExtension;
  if (RtCurDir() != workingFolder) RtChdir(workingFolder);
  return path;
}

void OpenTransferPort(App& app) {
  ui::InputState& in = app.input;
  double speed = transfer::kDefaultSpeed;
  RtPrintStr("ｽﾋﾟ-ﾄﾞ [300,600,1200,2400,4800,9600]", false);
  RtPrintNum(speed, false);
  RtPrintStr(" ", false);
  in.GuideNumber = 150;
  InputPointName(app);
  // An empty answer keeps 9600; any other answer's value is the speed, rounded when the port is
  // set.
  if (!in.Answer.empty()) speed = in.AnswerValue;
  RtPrintStr("OK=[Y,N]Y ", false);
  in.GuideNumber = 17;
  InputPointName(app);
  // "N" in either case leaves before the port is set or opened.
  if (RtUcase(in.Answer) == "N") JumpTo(EntryOf(Routines().TransferMenu));
  const double cox = app.settings.COX;
  if (cox < 1 || cox > 5) RtRaise(kErrIllegalArgument);
  RtComSpeed(static_cast<int>(std::llround(cox)) - 1, static_cast<int>(std::llround(speed)));
  // A failure left over from an earlier exchange is no failure of this one.
  app.shell.CommFailureFlag = 0;
  // The file number is closed first, so the open starts clean whatever an earlier exchange left.
  RtClose(transfer::kTransferPort);
  RtOpen(transfer::kTransferPort, transfer::LinkDeviceString(cox), RtFileMode::Input);
}

void AnnounceReceive(App& app, std::string_view ready) {
  RtPrintStr(ready, true);
  app.input.GuideNumber = transfer::kGuideReceive;
  ShowGuideNext(app);
}

void CheckCommFailure(App& app) {
  // Only the value 1 is a failure; the reads set it, and this report and OpenTransferPort clear
  // it.
  if (app.shell.CommFailureFlag != 1) return;
  PlaySound(app, "chord.wav");
  RtColor(6);
  RtPrintStr("", true);
  RtPrintStr("  通信に失敗しました", true);
  RtWait(transfer::kFailurePause);
  PlaySound(app, "ding.wav");
  RtColor(7);
  RtClose(transfer::kTransferPort);
  app.shell.CommFailureFlag = 0;
  Call(Routines().ArmMainErrorHandler, app);
  JumpTo(EntryOf(Routines().RepeatLastCommand));
}

void ReadLinkLine(App& app, std::string& line) {
  // The failure is recorded rather than thrown, so the caller's CheckCommFailure reports it with
  // the link still open.
  if (!RtLineInputVar(transfer::kTransferPort, line)) app.shell.CommFailureFlag = 1;
}

void ReadLinkField(App& app, std::string& field) {
  if (!RtInputVars(transfer::kTransferPort, field)) app.shell.CommFailureFlag = 1;
}

bool LinkHasMore(bool lines) {
  return RtComAwait(transfer::kTransferPort, transfer::kQuietPeriodMs, lines);
}

namespace {

// Why the job's file could not keep a received point: its name, coordinates
// that did not read, or a coordinate beyond the digits of its fields; "" when
// it can.
std::string ReceivedPointFault(const ReceivedPoint& point) {
  // The name is checked first, then whether the coordinates are numbers, then whether they fit;
  // the first fault found is the one reported.
  if (std::string fault = PointNameFault(point.name); !fault.empty()) return fault;
  if (!point.numeric) return "座標が数値ではありません";
  if (!PointListHolds(point.x) || !PointListHolds(point.y) || !PointListHolds(point.z)) {
    return "座標がファイルの桁数に入りません";
  }
  return "";
}

}  // namespace

PointReceiver::PointReceiver(App& app)
    : app_(app), first_(static_cast<int>(std::llround(app.transfer.RegistrationNumber))) {}

bool PointReceiver::Room() {
  // The number is rounded as Store rounds it, so e.g. 0.6 passes as 1; the valid numbers run from
  // 1 to PointCapacity.
  const double n = std::round(app_.transfer.RegistrationNumber);
  if (n >= 1 && n <= app_.points.PointCapacity) return true;
  RtColor(2);
  RtPrintStr(" 点番 9999 を超えるので,ここで受信を終わります", true);
  RtColor(7);
  return false;
}

bool PointReceiver::Store(const ReceivedPoint& point) {
  // A point the job's file could not give back is not stored: it is said (with
  // its coordinates when they read), so that it can be typed in under another
  // name or corrected.
  if (const std::string fault = ReceivedPointFault(point); !fault.empty()) {
    RtColor(2);
    RtPrintStr(" " + fault + "。この点は飛ばします", true);
    std::string said = "  " + point.name;
    if (point.numeric) said += " X=" + RtStr(point.x) + " Y=" + RtStr(point.y) + " Z=" + RtStr(point.z);
    RtPrintStr(said, true);
    RtColor(7);
    return false;
  }
  points::Store& p = app_.points;
  const int n = static_cast<int>(std::llround(app_.transfer.RegistrationNumber));
  p.StoreKeepingNext(n, {point.name, point.x, point.y, point.z, point.attribute});
  // A refused point takes no number, so first_ to last_ covers exactly the points stored.
  last_ = n;
  app_.transfer.RegistrationNumber = n + 1;
  return true;
}

void PointReceiver::Finish() {
  RtClose(transfer::kTransferPort);
  points::Store& p = app_.points;
  // Names are normalised only after the link is closed, and only in the range this receive stored.
  for (int n = first_; n <= last_; ++n) p.SetName(n, transfer::ReceivedPointName(p.PointName(n)));
  PlaySound(app_, "chimes.wav");
  app_.input.Answer = p.PointName(p.PointCount());
  SplitPointName(app_);
  JumpTo(EntryOf(Routines().PlotAllPoints));
}

void ReceivePoints(App& app, std::string_view ready, void (*read)(App&, std::string&),
                   bool (*ends)(const std::string&),
                   std::optional<ReceivedPoint> (*pointOf)(const std::string&)) {
  AskRegistrationStartNumber(app);
  OpenTransferPort(app);
  AnnounceReceive(app, ready);
  PointReceiver receiver(app);
  bool stored = false;
  std::string line;
  for (;;) {
    read(app, line);
    CheckCommFailure(app);
    RtPrintStr(line, true);
    if (ends(line)) break;
    if (const std::optional<ReceivedPoint> point = pointOf(line)) {
      // Only a line that made a point is checked for room, so a full table never stops end lines
      // or lines that are passed over.
      if (!receiver.Room()) break;
      receiver.Store(*point);
      stored = true;  // a record came, stored or passed over
    }
    if (stored && !LinkHasMore()) break;
  }
  receiver.Finish();
}
