/*
 * Runs the print menu for the drawing. PrintMenu checks that a scale exists, clears the frame
 * flag, opens a printer page and jumps to PrintMenuDisplay. That menu dispatches to the settings,
 * an additional plot, additional lines or the output, and anything else abandons the print job.
 * Every menu step runs inside WhilePrinting, so an error or jump during printing aborts and
 * releases the printer before it propagates. The answers are kept in the print fields of
 * cad::Lines, and PrintSettingsGiven stops ApplyPrintDefaults from overwriting them once they
 * exist.
 */
#include "cad/print_menu.h"

#include <cmath>
#include <string>

#include "cad/cad_menu.h"
#include "cad/drawing.h"
#include "cad/line_prompts.h"
#include "cad/print_page.h"
#include "cad/state.h"
#include "core/app.h"
#include "points/selection.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/numtext.h"
#include "runtime/printer.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace {

// Grid lines a print may try at most (five paper sizes either side, both ways).
constexpr double kMostGridLines = 2000;

// Ends the printer job without output: the menu's default choice and both exception paths in
// WhilePrinting use it.
void Abandon() {
  RtPrinterAbort();
  RtPrinterRelease();
}

// Leaves colour 10 set, so the caller must restore the colour itself, as PrintMenu does after its
// warnings.
void Warn(std::string_view text) {
  RtColor(10);
  RtPrintStr(text, true);
}

// "マスメ": the grid interval; Enter or 0 leaves no grid. A negative interval,
// or one that would draw more lines than a page can hold, is refused.
void AskGridInterval(App& app) {
  cad::Lines& l = app.lines;
  for (;;) {
    RtPrintStr("マスメ[5,10,20,25,50,100,200]", false);
    app.input.GuideNumber = 176;
    InputPointName(app);
    // Enter counts as 0, which accepts at once and leaves no grid.
    const double g = app.input.Answer.empty() ? 0 : app.input.AnswerValue;
    // A value of 0 is accepted without counting lines; a negative value fails both tests and the
    // question is asked again.
    if (g == 0 ||
        (g > 0 && cad::GridLineCount(g, l.ScaleDenominator, l.PaperWidth, l.PaperHeight) <= kMostGridLines)) {
      l.GridInterval = g;
      return;
    }
    RtColor(12);
    RtPrintStr(" マスメの間隔が不適当です（０でなし、または線が多すぎない正の値）", true);
    RtColor(7);
  }
}

// The settings from the registered-lines question (or, for an additional plot,
// from the text size) to "OK=[Y,N]Y ".
void AskPrintSettings(App& app, bool fromTextSize) {
  cad::Lines& l = app.lines;
  ui::InputState& in = app.input;
  for (;;) {
    if (!fromTextSize) {
      RtPrintStr("登録結線[0:なし 1:一色 2:ﾚｲﾔｰ色] 0 ", false);
      in.GuideNumber = 169;
      InputMenuChoice(app);
      l.PrintLineMode = in.AnswerValue;
      if (l.PrintLineMode == 1) {
        RtPrintStr("色選択", true);
        InputLayer(app);
      }
    }
    // Cleared here so that an N at the OK question starts the next pass from the registered-lines
    // question.
    fromTextSize = false;
    RtPrintStr("ﾓｼﾞｻｲｽﾞ[10,12,15,17,20] 12 ", false);
    in.GuideNumber = 170;
    InputPointName(app);
    // A size not above 0 has no text to print: the usual 12.
    l.PrintTextSize = in.AnswerValue > 0 ? in.AnswerValue : 12;
    RtPrintStr("標高  [0,1,2,3] 0 ", false);
    in.GuideNumber = 171;
    InputPointName(app);
    l.PrintElevationDecimals = in.AnswerValue;
    // Point names default to on only for the settings choice (1); an additional plot (2) defaults
    // to off.
    const double namesDefault = l.PrintMenuChoice == 1 ? 1 : 0;
    RtPrintStr("点名  [0,1]" + RtNumText(namesDefault), false);
    in.GuideNumber = 172;
    InputPointName(app);
    l.PrintPointNames = in.Answer.empty() ? namesDefault : in.AnswerValue;
    RtPrintStr("点情報[0,1] 0 ", false);
    in.GuideNumber = 173;
    InputPointName(app);
    l.PrintPointInfo = in.AnswerValue;
    l.GridInterval = 0;
    RtPrintStr("[ 0:ﾅｼ 10:登録 ・ ＊ ◎ ● ■ × ○・ △・ □＋ □・ ○＋ ]", true);
    RtPrintStr("マーク = ＋", false);
    in.GuideNumber = 174;
    InputMenuChoice(app);
    RtLocate(static_cast<int>(in.PromptColumn), static_cast<int>(in.PromptRow));
    RtPrintStr(in.AnswerCopy, true);
    const cad::MarkSettings mark = cad::MarkSettingsOf(in.Answer, in.AnswerValue, in.AnswerCopy);
    l.PrintMarkAnswer = mark.answer;
    l.PrintMarkSymbol = mark.symbol;
    l.AdditionalLineType = "9";
    // Only the settings choice asks for the grid and frame; an additional plot always prints
    // without either.
    if (l.PrintMenuChoice != 1) {
      l.GridInterval = 0;
      l.PrintFrame = 0;
    } else {
      AskGridInterval(app);
      RtPrintStr("枠線  [0,1] 0 ", false);
      in.GuideNumber = 252;
      InputPointName(app);
      l.PrintFrame = in.AnswerValue;
    }
    RtPrintStr("OK=[Y,N]Y ", false);
    in.GuideNumber = 209;
    InputPointName(app);
    // Only N or n, after trimming, repeats the questions; any other answer, Enter included, keeps
    // them.
    const std::string ok = RtTrim(in.Answer);
    if (ok != "N" && ok != "n") return;
  }
}

Jump RunPrintSettings(App& app) {
  AskPrintSettings(app, false);
  DrawPrintPage(app);
  // Set after the page is drawn, so a later ApplyPrintDefaults keeps these answers.
  app.lines.PrintSettingsGiven = 1;
  return {PrintMenuDisplay};
}

Jump RunAddPlotPoints(App& app) {
  // Defaults are applied before the selection, so a plot with no earlier settings still has every
  // print field set.
  ApplyPrintDefaults(app);
  app.lines.AdditionalPlotMode = 1;
  app.points.SelectionLast = -1;
  SelectPoints(app);
  AskPrintSettings(app, true);
  DrawPrintPage(app);
  app.lines.PrintSettingsGiven = 1;
  return {PrintMenuDisplay};
}

Jump RunPrintMenuDisplay(App& app) {
  cad::Lines& l = app.lines;
  l.PrintMenuChoice = 0;
  l.PrintLineMode = 0;
  // Paper units per metre at this scale: for example, 1:500 gives 10000 / 500 = 20.
  l.PaperUnitsPerMetre = RtDivide(10000, l.ScaleDenominator);
  l.AdditionalLineType = "0";
  RtPrintStr(" 1:設定  2:追加ﾌﾟﾛｯﾄ  3:追加結線  4:ﾌﾟﾘﾝﾄ出力 ", false);
  app.input.GuideNumber = 168;
  InputMenuChoice(app);
  l.PrintMenuChoice = app.input.AnswerValue;
  switch (cad::ChoiceOf(l.PrintMenuChoice)) {
    case 1: return {PrintSettings};
    case 2: return {AddPlotPoints};
    case 3: return {PrintAdditionalLines};
    case 4: return {PrintOutput};
    default:
      // Enter, another choice, a negative or huge one: nothing is printed.
      Abandon();
      return {CadMenu};
  }
}

}  // namespace

namespace cad {

// Any nonzero answer value gives "＋". A zero value takes the copied answer text, and "0:ﾅｼ" there
// becomes an empty symbol.
MarkSettings MarkSettingsOf(const std::string& answer, double answerValue, const std::string& answerCopy) {
  MarkSettings m;
  m.answer = RtTrim(answer);
  std::string candidate = answerValue == 0 ? answerCopy : "10";
  if (answer.empty() || candidate == "10") candidate = "＋";
  if (candidate == "0:ﾅｼ") candidate.clear();
  m.symbol = candidate;
  return m;
}

// A normal return leaves the printer open for the next menu step; only a thrown exception releases
// it here.
Jump WhilePrinting(App& app, Jump (*step)(App&)) {
  try {
    return step(app);
  } catch (const RtError&) {
    Abandon();
    throw;
  } catch (const JumpException&) {
    Abandon();
    throw;
  }
}

}  // namespace cad

Jump PrintMenu(App& app) {
  cad::Lines& l = app.lines;
  if (app.profile.ProfileMode == 1) Warn("縦断面図のプリント出力はＤＸＦでしてください");
  if (app.view.VerticalRatio != 1) Warn("縦横異縮尺のプリント出力はＤＸＦでしてください");
  RtColor(7);
  // Written as a negation so that a NaN scale is refused too.
  if (!(l.ScaleDenominator >= 1)) {
    // No drawing was laid out on paper: there is no scale to print at.
    RtPrintStr(" 縮尺が設定されていません（図面設定で縮尺を入力してください）", true);
    return {CadMenu};
  }
  // The frame is printed only when asked for: by the settings, or by the
  // result menu's print of a calculation.
  l.PrintFrame = 0;
  OpenPrinterPage(app);
  return {PrintMenuDisplay};
}

Jump PrintMenuDisplay(App& app) { return cad::WhilePrinting(app, RunPrintMenuDisplay); }
Jump PrintSettings(App& app) { return cad::WhilePrinting(app, RunPrintSettings); }
Jump AddPlotPoints(App& app) { return cad::WhilePrinting(app, RunAddPlotPoints); }

void ApplyPrintDefaults(App& app) {
  cad::Lines& l = app.lines;
  // Defaults apply only until settings have been given, but the page is drawn and the flag set
  // either way.
  if (l.PrintSettingsGiven == 0) {
    l.PrintLineMode = 2;
    l.PrintTextSize = 12;
    l.PrintElevationDecimals = 0;
    l.PrintPointNames = 1;
    l.PrintPointInfo = 0;
    l.PrintMarkAnswer = "10";
    l.PrintMarkSymbol = "+";
    l.AdditionalLineType = "9";
    GridIntervalForScale(app);
  }
  DrawPrintPage(app);
  l.PrintSettingsGiven = 1;
}

void GridIntervalForScale(App& app) {
  app.lines.GridInterval = cad::GridIntervalForScaleOf(app.lines.ScaleDenominator);
}
