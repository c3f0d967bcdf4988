// The printed plan's grid labels as the printed page shows them, read back
// from the PDF by pdftotext -bbox: every label's text and box. No label meets
// the title line's box, whether the print menu's output or the result menu's
// print-and-plot puts the title there; and every label shows a round multiple
// of the interval, on unturned and turned sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "cad/cad_menu.h"
#include "cad/drawing.h"
#include "cad/print_page.h"
#include "cad/grid_labels.h"
#include "core/app.h"
#include "core/numeric.h"
#include "files/result.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/printer.h"
#include "runtime/temp_folder.h"
#include "support/printed_pages.h"

namespace {
namespace grid_page {

constexpr double kPoint = 25.4 / 72;    // millimetres in a point
constexpr double kMargin = 5 / kPoint;  // the printable area's corner, points from the page's

struct Box {
  double xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
  void Add(const PrintedWord& w) {
    xMin = std::min(xMin, w.xMin);
    yMin = std::min(yMin, w.yMin);
    xMax = std::max(xMax, w.xMax);
    yMax = std::max(yMax, w.yMax);
  }
};

// Whether a word's box and a box share more than an edge.
bool Meet(const PrintedWord& w, const Box& b) {
  const double edge = 0.01;
  return w.xMax > b.xMin + edge && w.xMin < b.xMax - edge && w.yMax > b.yMin + edge && w.yMin < b.yMax - edge;
}

// The first page of a print as read back: the title line's box, the pieces of
// the grid labels and the labels they make ("X=1000.1", blanks left out).
struct ReadPage {
  Box title;
  std::vector<PrintedWord> pieces;
  std::vector<std::string> labels;
};

// The direction on the page (points, y downward) of a text reading at
// `degrees` anticlockwise on the sheet.
std::pair<double, double> Reading(double degrees) {
  return {std::cos(degrees * M_PI / 180), -std::sin(degrees * M_PI / 180)};
}

// Where a word's box lies along `u`: its least and greatest projection.
std::pair<double, double> Along(const PrintedWord& w, std::pair<double, double> u) {
  double lo = INFINITY, hi = -INFINITY;
  for (const double x : {w.xMin, w.xMax}) {
    for (const double y : {w.yMin, w.yMax}) {
      lo = std::min(lo, x * u.first + y * u.second);
      hi = std::max(hi, x * u.first + y * u.second);
    }
  }
  return {lo, hi};
}

double Middle(const PrintedWord& w, std::pair<double, double> u) {
  const auto [lo, hi] = Along(w, u);
  return (lo + hi) / 2;
}

// The print read back. The title: the words on the job name's line. The
// labels: every other word on the sheet made of a label's characters (a turned
// label comes in pieces of a character or two), joined in reading order; each
// piece belongs to exactly one label.
ReadPage ReadBack(const std::string& pdf, const std::string& jobName, double widthMm, double heightMm,
                  double rotation) {
  std::vector<PrintedWord> words = PrintedWordsOf(pdf);
  std::erase_if(words, [](const PrintedWord& w) { return w.page != 0; });
  ReadPage read;
  const auto name = std::find_if(words.begin(), words.end(), [&](const PrintedWord& w) { return w.text == jobName; });
  if (name == words.end()) {
    ADD_FAILURE() << "no title in " << pdf;
    return read;
  }
  const PrintedWord line = *name;
  auto onTitleLine = [&](const PrintedWord& w) {
    return std::fabs(w.yMin - line.yMin) < 0.01 && std::fabs(w.yMax - line.yMax) < 0.01;
  };
  for (const PrintedWord& w : words) {
    if (onTitleLine(w)) read.title.Add(w);
  }
  const double right = kMargin + widthMm / kPoint, bottom = kMargin + heightMm / kPoint;
  for (const PrintedWord& w : words) {
    if (onTitleLine(w) || w.text.find_first_not_of("XY=-.0123456789") != std::string::npos) continue;
    if (w.xMin > kMargin - 1 && w.xMax < right + 1 && w.yMin > kMargin - 1 && w.yMax < bottom + 1)
      read.pieces.push_back(w);
  }
  // Each label from its piece with the letter, on along the way its letter
  // reads: the next piece in line with it that begins at most a blank after
  // its end, until the next label's letter.
  const double t = DmsToDegrees(rotation);
  const auto xWay = Reading(-cad::GridLabelAngle(360 - t)), yWay = Reading(-cad::GridLabelAngle(270 - t));
  std::vector<int> taken(read.pieces.size(), 0);
  auto startsLabel = [](const std::string& text) { return text.find_first_of("XY") != std::string::npos; };
  for (size_t first = 0; first < read.pieces.size(); ++first) {
    if (!startsLabel(read.pieces[first].text)) continue;
    const auto u = read.pieces[first].text.find('X') != std::string::npos ? xWay : yWay;
    const std::pair<double, double> across{-u.second, u.first};
    std::string text = read.pieces[first].text;
    ++taken[first];
    for (size_t at = first;;) {
      size_t next = read.pieces.size();
      for (size_t k = 0; k < read.pieces.size(); ++k) {
        const PrintedWord& w = read.pieces[k];
        if (k == at || Middle(w, u) <= Middle(read.pieces[at], u)) continue;
        if (std::fabs(Middle(w, across) - Middle(read.pieces[at], across)) > 0.05) continue;
        if (Along(w, u).first - Along(read.pieces[at], u).second > 4.5) continue;
        if (next == read.pieces.size() || Middle(w, u) < Middle(read.pieces[next], u)) next = k;
      }
      if (next == read.pieces.size() || startsLabel(read.pieces[next].text)) break;
      text += read.pieces[next].text;
      ++taken[next];
      at = next;
    }
    read.labels.push_back(text);
  }
  for (size_t k = 0; k < read.pieces.size(); ++k) {
    EXPECT_EQ(taken[k], 1) << read.pieces[k].text << " at " << read.pieces[k].xMin << ", " << read.pieces[k].yMin;
  }
  return read;
}

// A sheet: scale, grid interval (0: the print's own, from the scale),
// rotation (dd.mmss) and the ground at its bottom-left corner.
struct Sheet {
  double scale, interval, rotation, x0, y0;
};

constexpr double kWidth = 198, kHeight = 279;

class PrintedGridPage : public ::testing::Test {
 protected:
  PrintedGridPage() {
    rt::SetPrinterFolder(folder.path());
    app.shell.DataFolder = folder.path() + "/";
    app.settings.ZA = "GRIDJOB";
  }
  ~PrintedGridPage() override { rt::SetPrinterFolder(""); }

  // The next PDF the printer writes.
  std::string NextPdf() {
    char name[32];
    std::snprintf(name, sizeof name, "print-%03d.pdf", ++printed_);
    return folder / name;
  }

  // The sheet printed by the print menu's output, with no points: its grid
  // typed, or the print's own (the defaults, black ink) for an interval of 0.
  ReadPage Print(const Sheet& sheet) {
    cad::Lines& l = app.lines;
    l.PaperWidth = kWidth / 1000;
    l.PaperHeight = kHeight / 1000;
    l.ScaleDenominator = sheet.scale;
    l.PaperUnitsPerMetre = 10000 / sheet.scale;
    l.DrawingRotation = sheet.rotation;
    app.view.PlotOriginX = sheet.x0;
    app.view.PlotOriginY = sheet.y0;
    app.points.SelectionLast = -1;
    app.output.ResultsPlaced = 0;
    l.PrintSettingsGiven = sheet.interval > 0 ? 1 : 0;
    l.GridInterval = sheet.interval;
    l.PrintTextSize = 12;
    l.PrintFrame = 1;
    OpenPrinterPage(app);
    if (sheet.interval == 0) rt::LoadScript("0\n");  // the ink the defaults ask
    EXPECT_EQ(PrintOutput(app).next, Entry{CadMenu});
    return ReadBack(NextPdf(), app.settings.ZA, kWidth, kHeight, sheet.rotation);
  }

  TempFolder folder;
  App app;

 private:
  int printed_ = 0;
};

void ExpectClearOfTheTitle(const ReadPage& page) {
  ASSERT_GT(page.title.xMax, page.title.xMin);
  for (const PrintedWord& piece : page.pieces) {
    EXPECT_FALSE(Meet(piece, page.title)) << piece.text << " at " << piece.xMin << ", " << piece.yMin << " - "
                                          << piece.xMax << ", " << piece.yMax;
  }
}

// A grid label: " X=" or " Y=" and a number with at most `decimals`.
void ExpectGridLabel(const std::string& label, int decimals) {
  const std::string fraction = decimals > 0 ? "(\\.[0-9]{1," + std::to_string(decimals) + "})?" : "";
  const std::regex form("[XY]=-?[0-9]+" + fraction);
  EXPECT_TRUE(std::regex_match(label, form)) << label;
}

// At 1:500 with its 50 m grid, unturned, turned 30°18' and
// further, with grid lines crossing the sheet's bottom edge where the title
// stands and just above it: no label piece meets the title line's box, and
// every label still reads whole.
TEST_F(PrintedGridPage, NoLabelMeetsTheTitleLine) {
  const Sheet sheets[] = {{500, 50, 0, 999.5, 1985},    {500, 50, 0, 1000.6, 1995},
                          {500, 50, 30.18, 990, 1980},   {500, 50, 30.18, 1000, 1970},
                          {500, 50, 90, 1040, 2010},     {500, 50, 180, 1110, 2080},
                          {500, 50, 270, 1015, 2140},    {500, 50, 315.3, 980, 1990},
                          {200, 20, 355, 1001, 1996.5},  {500, 50, 30.18, 1003.2, 1993.1}};
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(testing::Message() << sheet.rotation << " at " << sheet.x0 << ", " << sheet.y0);
    const ReadPage page = Print(sheet);
    ExpectClearOfTheTitle(page);
    EXPECT_GE(page.labels.size(), 4u);
    for (const std::string& label : page.labels) ExpectGridLabel(label, 0);
  }
}

// The result menu's print-and-plot: the run's points fitted into the top of
// the page, the title at the bottom of that drawing area.
TEST_F(PrintedGridPage, NoLabelMeetsTheTitleLineOfTheResultMenusPrint) {
  const double points[][2] = {{1000, 2000}, {1012, 2003}, {1018, 2030}, {1002, 2041}};
  for (int n = 1; n <= 4; ++n) {
    app.points.SetName(n, "P" + std::to_string(n));
    app.points.SetX(n, points[n - 1][0]);
    app.points.SetY(n, points[n - 1][1]);
    app.points.NewPointList(n - 1) = static_cast<int16_t>(n);
  }
  app.points.SetPointCount(4);
  app.points.NewPointCount = 4;
  WriteHostFile(folder / "PRINTR.DAT", "");
  app.output.ResultsPlaced = 1;
  ASSERT_EQ(PlotRun(app).next, Entry{PrintOutput});
  rt::LoadScript("0\n");
  PrintOutput(app);
  const cad::Lines& l = app.lines;
  const ReadPage page = ReadBack(NextPdf(), app.settings.ZA, l.PaperWidth * 1000, l.PaperHeight * 1000, 0);
  ExpectClearOfTheTitle(page);
  EXPECT_GE(page.labels.size(), 4u);
  for (const std::string& label : page.labels) ExpectGridLabel(label, 1);
}

// The values: a typed 0.1 m grid at 1:20, the print's own grid below 1:5 (0.1
// in single precision) and that grid 84 km from the origin at 1:4, unturned
// and turned: each label a multiple of 0.1 with one decimal at most, as the
// drawing output writes it.
TEST_F(PrintedGridPage, LabelsShowRoundMultiplesOfTheInterval) {
  const Sheet sheets[] = {{20, 0.1, 0, 1000.03, 2000.07},     {20, 0.1, 30.18, 1000.03, 2000.07},
                          {2, 0, 0, 1000.02, 2000.04},         {2, 0, 135.3, 1000.02, 2000.04},
                          {4, 0, 0, 84448.02, 12345.61},       {4, 0, 45, 84448.02, 12345.61},
                          {1, 0, 270, -84447.98, -12345.37}};
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(testing::Message() << "1:" << sheet.scale << " turned " << sheet.rotation);
    const ReadPage page = Print(sheet);
    EXPECT_GE(page.labels.size(), 4u);
    int xs = 0, ys = 0;
    for (const std::string& label : page.labels) {
      ExpectGridLabel(label, 1);
      (label[0] == 'X' ? xs : ys)++;
    }
    EXPECT_GT(xs, 0);
    EXPECT_GT(ys, 0);
  }
}

}  // namespace grid_page
}  // namespace
