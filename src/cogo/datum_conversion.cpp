/*
 * Exchanges the job's plane coordinates with an outside datum converter through two files named
 * from the job. DatumConversion collects the points as ExchangePoint records, formats them with
 * DatumInputLines, and writes the .in after deleting any earlier .in and .out. RunConverter then
 * either starts the configured program and waits, or asks the user to run it by hand. TakeOutput
 * reads the .out with ReadDatumOutput and moves X and Y only when every line reads and the count
 * matches the job's points; heights are kept. Every path returns to the transformation menu.
 */
#include "cogo/datum_conversion.h"

#include <cstdlib>

#include "cogo/transformation_menu.h"
#include "core/app.h"
#include "core/constants.h"
#include "core/sound.h"
#include "files/result.h"
#include "runtime/console.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/folders.h"
#include "runtime/numtext.h"
#include "runtime/programs.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/navigator.h"
#include "ui/transform.h"

namespace {

using core::kJobFile;

// The converter as the program names it; the host command comes from
// KRN_DATUM_CONVERTER.
constexpr std::string_view kConverter = "C:\\Program Files\\TKY2JGD\\tky2jgd.exe";

constexpr double kGuideConverter = 376;
constexpr double kGuideDeleteFiles = 377;

// The item of `text` from `pos` up to the next blank, `pos` moved past it.
std::string_view NextItem(std::string_view text, size_t& pos) {
  // Leading blanks are skipped, and the item ends at the next blank or the end of the text.
  // Example: "  12.5 3" from 0 gives "12.5" with pos 6. With no item left, pos goes to the end and
  // an empty view returns, which NumberOf turns into nothing.
  pos = text.find_first_not_of(' ', pos);
  if (pos == std::string_view::npos) {
    pos = text.size();
    return {};
  }
  const size_t end = std::min(text.find(' ', pos), text.size());
  const std::string_view item = text.substr(pos, end - pos);
  pos = end;
  return item;
}

std::optional<double> NumberOf(std::string_view item) {
  if (item.empty()) return std::nullopt;
  const rt::NumberScan scan = rt::ScanNumber(item, true);
  // The scan must use the whole item, so "12.5x" is not a number.
  if (!scan.found || scan.end != item.size()) return std::nullopt;
  return scan.value;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  if (!RtFileExists(path)) return std::nullopt;
  // This close also ends the .in that DatumConversion left open on the same file number.
  RtClose(kJobFile);
  if (!RtOpen(kJobFile, path, RtFileMode::Input)) return std::nullopt;
  std::string bytes = RtInputChars(kJobFile, static_cast<int>(RtLof(kJobFile)));
  RtClose(kJobFile);
  return bytes;
}

void Tell(App& app, const std::string& line1, const std::string& line2) {
  PlaySound(app, "chord.wav");
  RtPrintStr("", true);
  RtColor(10);
  RtPrintStr(line1, true);
  RtPrintStr(line2, true);
  RtColor(7);
}

// The converter run, or the user's run by hand.
void RunConverter(App& app, const std::string& base) {
  app.input.GuideNumber = kGuideConverter;
  if (cogo::DatumConverterAvailable()) {
    // Topmost is released while the converter runs and restored when it returns.
    ReleaseTopmost(app);
    ShowGuideNext(app);
    RtShell(kConverter, base, true, 8, rt::ProgramRole::kDatumConverter);
    RestoreTopmost(app);
    return;
  }
  ShowGuideNext(app);
  RtColor(10);
  RtPrintStr("", true);
  RtPrintStr(" tky2jgd.exe が見つかりません。", true);
  RtColor(5);
  RtPrintStr("手動で立ち上げて計算してください。", true);
  RtPrintStr("計算が終わったらこのｳｨﾝﾄﾞｳをｱｸﾃｨﾌﾞにしてEnterを押してください。", true);
  RtColor(7);
  // The key press is the only sign that the hand run is finished; the .out is read straight after
  // it.
  rt::WaitForKey();
}

// Moves the points by the converter's output; false (with the reason told)
// when it changes nothing.
bool TakeOutput(App& app, const std::string& outPath) {
  points::Store& p = app.points;
  const std::optional<std::string> text = ReadWholeFile(outPath);
  if (!text) {
    Tell(app, " " + outPath + " がありません。", " 座標は変更していません。");
    return false;
  }
  int badLine = 0;
  const auto converted = cogo::ReadDatumOutput(*text, &badLine);
  if (!converted) {
    Tell(app, " " + outPath + " の" + rt::Digits(badLine) + "行目が読めません。", " 座標は変更していません。");
    return false;
  }
  // A count mismatch stops the conversion before any point moves, so the job is never half
  // converted.
  const int count = static_cast<int>(p.PointCount());
  if (static_cast<int>(converted->size()) != count) {
    Tell(app,
         " " + outPath + " のデータ" + rt::Digits(static_cast<double>(converted->size())) + "行が点数" +
             rt::Digits(count) + "と合いません。",
         " 座標は変更していません。");
    return false;
  }
  // Point k takes the k-th data line. X and Y are replaced and Z is kept.
  for (int k = 1; k <= count; ++k) p.SetCoordinates(k, (*converted)[k - 1].x, (*converted)[k - 1].y, p.PointZ(k));
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> cogo::DatumInputLines(const std::vector<ExchangePoint>& points) {
  std::vector<std::string> lines;
  // A job without points gets no header lines either.
  if (points.empty()) return lines;
  lines.emplace_back("#実用成果  日本測地系，ベッセル楕円体");
  lines.emplace_back("#  X(m)       Y(m)       点名");
  for (const ExchangePoint& point : points) {
    for (double value : {point.x, point.y}) {
      // A value too wide for the field comes back with the formatter's leading "%" overflow mark,
      // and the whole list is refused.
      if (RtFormatUsing("#######.#####", {value}).starts_with("%")) return std::nullopt;
    }
    lines.push_back(RtFormatUsing("#######.##### #######.##### @", {point.x, point.y, point.name}));
  }
  return lines;
}

std::optional<std::vector<cogo::ConvertedPoint>> cogo::ReadDatumOutput(std::string_view text, int* badLine) {
  std::vector<ConvertedPoint> points;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // A last line without a newline is still read. A trailing newline adds no empty line, because
    // the loop ends when start reaches the size.
    start = end + 1;
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    size_t pos = 0;
    const std::optional<double> x = NumberOf(NextItem(line, pos));
    const std::optional<double> y = NumberOf(NextItem(line, pos));
    // A data line by its form, X and Y the first two items: a point converted
    // onto X = 0 ("-0.0000") is one too.
    if (x && y) {
      points.push_back({*x, *y});
      continue;
    }
    // Any other line is a header or a blank line, unless it begins with a
    // number other than 0: a data line whose Y is missing or garbled.
    const rt::NumberScan lead = rt::ScanNumber(line, true);
    if (lead.found && lead.value != 0) {
      if (badLine) *badLine = lineNumber;
      return std::nullopt;
    }
  }
  return points;
}

bool cogo::DatumConverterAvailable() {
  const char* configured = std::getenv(rt::RoleVariable(rt::ProgramRole::kDatumConverter));
  // A variable that is set but blank counts as no converter.
  if (!configured || RtTrim(configured).empty()) return false;
  const std::vector<std::string> command = rt::HostCommandFor(kConverter, rt::ProgramRole::kDatumConverter);
  // The first word of the host command must be found on the path.
  return !command.empty() && !rt::FindOnPath(command.front()).empty();
}

Jump DatumConversion(App& app) {
  points::Store& p = app.points;
  const std::string base = app.shell.JobFolder + app.settings.ZA;
  const std::string inPath = base + ".in";
  const std::string outPath = base + ".out";
  if (!app.shell.JobFolder.empty()) RtChdir(app.shell.JobFolder);
  // Files the program names for itself beside the job: never through a link.
  rt::MarkOwnFiles(inPath);
  rt::MarkOwnFiles(outPath);

  std::vector<cogo::ExchangePoint> points;
  // Points are numbered from 1 to PointCount, so line k of the .in belongs to point k.
  for (int k = 1; k <= p.PointCount(); ++k) points.push_back({p.PointX(k), p.PointY(k), p.PointName(k)});
  const auto lines = cogo::DatumInputLines(points);
  if (!lines) {
    Tell(app, " 座標が #######.##### の欄に収まりません。", " 座標は変更していません。");
    return {CoordinateTransformationMenu};
  }
  RtClose(kJobFile);
  RtKill(inPath);
  // An output of an earlier run must not pass for this run's.
  RtKill(outPath);
  RtOpen(kJobFile, inPath, RtFileMode::Output);
  for (const std::string& line : *lines) RtPrintToFile(kJobFile, line);
  RtCommit(kJobFile);

  RunConverter(app, base);
  const bool moved = TakeOutput(app, outPath);
  if (moved) {
    // The print buffer is closed, overwritten with the .out, and reopened for appending, so the
    // converter's output becomes the report.
    RtClose(core::kPrintBuffer);
    RtFileCopy(outPath, PrintBufferPath(app));
    RtOpen(core::kPrintBuffer, PrintBufferPath(app), RtFileMode::Append);
    ZoomAll(app);
  }
  RtPrintStr("", true);
  RtPrintStr(inPath, true);
  RtPrintStr(outPath, true);
  // On failure both files are kept and their paths shown, without asking whether to delete them.
  if (!moved) return {CoordinateTransformationMenu};
  // Enter deletes both files; only N keeps them.
  if (AskYesNo(app, " このﾌｧｲﾙを消しますか[Y,N]Y", kGuideDeleteFiles, true)) {
    RtKill(inPath);
    RtKill(outPath);
    PlaySound(app, "recycle.wav");
  }
  return {CoordinateTransformationMenu};
}
