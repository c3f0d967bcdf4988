/*
 * Edits the names or marks of chosen points in passes. Each pass asks for a selection with
 * SelectPoints, and the loop ends when the selection comes back empty. A rename checks every new
 * name with PointNameFault before changing any, so a pass changes either all names or none. After
 * the last rename pass, the names are normalised and copied again into the connection lines'
 * vertices, so the lines show the names as finally stored.
 */
#include "points/name_replacement.h"

#include <string>

#include "cad/state.h"
#include "core/app.h"
#include "core/point_names.h"
#include "core/routines.h"
#include "points/selection.h"
#include "runtime/console.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/navigator.h"
#include "ui/tool_palette.h"

namespace {

constexpr double kGuideSearchText = 239;
constexpr double kGuideReplacementText = 240;
constexpr double kGuideChangeMarks = 111;

// Asks the text to replace, offering the selection's stem; Enter takes the stem.
std::string AskSearchText(App& app) {
  std::string& stem = app.area.LastStrippedAnswer;
  // The stem is cleared in app.area itself when it is "L" or "l", so it is neither shown nor taken
  // on Enter.
  if (RtUcase(stem) == "L") stem.clear();
  RtPrintStr("置換前文字＝ " + stem + " ", false);
  app.input.GuideNumber = kGuideSearchText;
  InputPointName(app);
  // An empty stem and Enter give an empty search text, which puts the replacement in front of
  // every name.
  return app.input.Answer.empty() ? stem : app.input.Answer;
}

std::string AskReplacementText(App& app) {
  RtPrintStr("置換後文字＝ ", false);
  app.input.GuideNumber = kGuideReplacementText;
  InputPointName(app);
  return app.input.Answer;
}

// The new name as the job keeps it: a replacement that leaves leading zeros
// gives the name a reopen would read (EnteredPointName), as a typed name.
std::string ReplacedName(const std::string& name, const std::string& search, const std::string& replacement) {
  return EnteredPointName(points::ReplacedPointName(name, search, replacement));
}

// A replacement that would give a chosen point a name the job's file could not
// give back is refused whole, the first such name said: no name changes.
bool RefusedReplacement(App& app, const std::string& search, const std::string& replacement) {
  const points::Store& p = app.points;
  for (int k = 0; k <= p.SelectionLast; ++k) {
    const std::string& name = p.PointName(p.SelectionList(k));
    const std::string replaced = ReplacedName(name, search, replacement);
    const std::string fault = PointNameFault(replaced);
    if (fault.empty()) continue;
    RtColor(2);
    RtPrintStr(" " + name + " ---> " + replaced + " : " + fault, true);
    RtPrintStr(" 置換しませんでした。点名は元のままです。", true);
    RtColor(7);
    return true;
  }
  return false;
}

void ReplaceInSelectedNames(App& app, const std::string& search, const std::string& replacement) {
  points::Store& p = app.points;
  if (RefusedReplacement(app, search, replacement)) return;
  for (int k = 0; k <= p.SelectionLast; ++k) {
    const int n = p.SelectionList(k);
    // The old name is printed before SetName and the new one after it.
    RtPrintUsingNum(" &              & ---> ", {p.PointName(n)}, false);
    p.SetName(n, ReplacedName(p.PointName(n), search, replacement));
    RtPrintStr(p.PointName(n), true);
  }
}

void ChangeSelectedMarks(App& app) {
  points::Store& p = app.points;
  for (int k = 0; k <= p.SelectionLast; ++k) {
    const int n = p.SelectionList(k);
    p.SetAttribute(n, points::AttributeWithMark(p.PointAttribute(n), p.CurrentMark));
    RtPrintStr(p.PointName(n), false);
    RtPrintZone();
    RtPrintNum(p.CurrentMark, true);
  }
}

}  // namespace

namespace points {

std::string ReplacedPointName(const std::string& name, const std::string& search,
                              const std::string& replacement) {
  if (search.empty()) return replacement + name;
  // RtInstr counts from 1 and gives 0 for no match. For name "P-10", search "-" and replacement
  // "_", at is 2 and the result is "P" + "_" + "10".
  const int at = RtInstr(name, search);
  if (at == 0) return name;
  return name.substr(0, at - 1) + replacement + name.substr(at - 1 + search.size());
}

std::string AttributeWithMark(const std::string& attribute, double mark) {
  const std::string a = attribute.empty() ? "90" : attribute;
  // Character 1 is kept, the mark takes character 2, and the rest from character 3 follows. An
  // attribute of two characters loses only its old mark.
  return a.substr(0, 1) + rt::Digits(mark) + (a.size() > 2 ? a.substr(2) : "");
}

}  // namespace points

Jump ReplacePointNameText(App& app) {
  points::Store& p = app.points;
  for (;;) {
    // Both are reset each pass, so an empty selection ends the loop and a stem from an earlier
    // pass is not offered.
    p.SelectionLast = -1;
    app.area.LastStrippedAnswer.clear();
    RtPrintStr("変更対象", true);
    SelectPoints(app);
    if (p.SelectionLast == -1) break;
    const std::string search = AskSearchText(app);
    const std::string replacement = AskReplacementText(app);
    ReplaceInSelectedNames(app, search, replacement);
  }
  // The copies follow the names as they are finally kept, normalised.
  NormalizePointNames(app);
  RefreshLineVertexNames(app);
  return {EntryOf(Routines().NormalizeNamesThenPlot)};
}

Jump ChangeMarks(App& app) {
  points::Store& p = app.points;
  for (;;) {
    // The marks display, the redraw and the palette mode are set again at the start of every pass,
    // before the palette is drawn.
    app.settings.ZEG = 1;
    app.input.ViewRedrawPending = 1;
    p.LineConnectMode = 2;
    p.SelectionLast = -1;
    DrawToolPalette(app);
    app.input.GuideNumber = kGuideChangeMarks;
    ShowGuide(app);
    SelectPoints(app);
    if (p.SelectionLast == -1) return {EntryOf(Routines().RepeatLastCommand)};
    ChangeSelectedMarks(app);
    // A redraw is asked for again, so the next pass shows the changed marks.
    app.input.ViewRedrawPending = 1;
  }
}

void RefreshLineVertexNames(App& app) {
  cad::Lines& l = app.lines;
  const points::Store& p = app.points;
  const int count = RtWhole(l.LineVertexCount);
  for (int i = 1; i <= count; ++i) {
    const int n = l.LinePointNumber(i);
    // A vertex whose number lies outside the table keeps its old name.
    if (n >= 1 && n <= p.PointCapacity) l.LinePointName(i) = p.PointName(n);
  }
}
