// The printed plan's grid labels on a turned sheet: each label's box whole on
// the sheet, clear of every other, along its line from its end and reading
// upright, for a table of turns (checked here by edge crossings and corners
// inside, not by the layout's own test); and the printed page itself, read
// back from the PDF by pdftoppm, shows nothing outside the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/drawing.h"
#include "cad/grid_labels.h"
#include "cad/print_page.h"
#include "core/app.h"
#include "runtime/printer.h"
#include "runtime/temp_folder.h"
#include "support/printed_pages.h"

namespace {

using cad::GridLabelBox;
using cad::SheetPoint;

constexpr double kWidth = 198, kHeight = 279;

// The sheet of the report: A4 upright at 1:10.9, a grid of 1 m, origin on no
// grid line (labels such as X=-35101 and Y=-12449).
void SetUpSheet(App& app, double rotation) {
  cad::Lines& l = app.lines;
  l.PaperWidth = kWidth / 1000;
  l.PaperHeight = kHeight / 1000;
  l.ScaleDenominator = 10.9;
  l.PaperUnitsPerMetre = 10000 / 10.9;
  l.GridInterval = 1;
  l.DrawingRotation = rotation;
  app.view.PlotOriginX = -35102.4;
  app.view.PlotOriginY = -12450.7;
}

std::vector<SheetPoint> CornersOf(const GridLabelBox& b) {
  const SheetPoint c = b.corner, u = b.along;
  const SheetPoint run{u.x * b.length, u.y * b.length}, down{u.y * b.height, -u.x * b.height};
  return {c, {c.x + run.x, c.y + run.y}, {c.x + run.x + down.x, c.y + run.y + down.y}, {c.x + down.x, c.y + down.y}};
}

double Cross(SheetPoint o, SheetPoint a, SheetPoint b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Whether the point lies strictly inside the convex outline (corners in order).
bool Inside(SheetPoint p, const std::vector<SheetPoint>& outline) {
  int sides = 0;
  for (size_t k = 0; k < outline.size(); ++k) {
    const double c = Cross(outline[k], outline[(k + 1) % outline.size()], p);
    if (std::fabs(c) < 1e-9) return false;
    sides += c > 0 ? 1 : -1;
  }
  return std::abs(sides) == static_cast<int>(outline.size());
}

// Whether two boxes share more than their edges: edges crossing properly, or
// a corner (or the middle) of one inside the other. Each box is shrunk by a
// micrometre first, so that boxes touching along an edge count as apart.
bool RunInto(const GridLabelBox& a, const GridLabelBox& b) {
  auto shrunk = [](GridLabelBox box) {
    const double d = 1e-3;
    box.corner = {box.corner.x + box.along.x * d - box.along.y * d, box.corner.y + box.along.y * d + box.along.x * d};
    box.length -= 2 * d;
    box.height -= 2 * d;
    return CornersOf(box);
  };
  const std::vector<SheetPoint> p = shrunk(a), q = shrunk(b);
  for (size_t i = 0; i < 4; ++i) {
    for (size_t j = 0; j < 4; ++j) {
      const SheetPoint a1 = p[i], a2 = p[(i + 1) % 4], b1 = q[j], b2 = q[(j + 1) % 4];
      if (Cross(a1, a2, b1) * Cross(a1, a2, b2) < 0 && Cross(b1, b2, a1) * Cross(b1, b2, a2) < 0) return true;
    }
  }
  auto middle = [](const std::vector<SheetPoint>& c) {
    return SheetPoint{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  };
  return Inside(p[0], q) || Inside(q[0], p) || Inside(middle(p), q) || Inside(middle(q), p);
}

// A text of 6 points: 1.1 mm a character, 2.5 mm high; larger in proportion.
std::pair<double, double> SixPoints(const std::string& text, double points = 6) {
  return {1.1 * points / 6 * static_cast<double>(text.size()), 2.5 * points / 6};
}

TEST(PrintedGrid, LabelsStandWholeOnTheSheetAlongTheirLinesAndClearOfEachOther) {
  const double minute = std::sin(M_PI / 180 / 60);
  for (const double rotation : {0.0, 355.0, 30.0, 90.0, 135.3, 180.0, 270.0, 314.5959}) {
    SCOPED_TRACE(rotation);
    App app;
    SetUpSheet(app, rotation);
    const std::vector<cad::PrintedGridLine> grid = cad::PaperGridOf(app, SixPoints);
    ASSERT_GT(grid.size(), 4u);
    std::vector<GridLabelBox> all;
    for (const cad::PrintedGridLine& line : grid) {
      SCOPED_TRACE(line.label);
      const SheetPoint s = line.start, e = line.end;
      const double chord = std::hypot(e.x - s.x, e.y - s.y);
      ASSERT_GT(chord, 0);
      // A line long enough for two labels with room to move gets both.
      if (chord > 60) {
        EXPECT_EQ(line.labels.size(), 2u);
      }
      for (const GridLabelBox& box : line.labels) {
        EXPECT_DOUBLE_EQ(box.length, SixPoints(line.label).first);
        const std::vector<SheetPoint> corners = CornersOf(box);
        for (const SheetPoint& c : corners) {
          EXPECT_TRUE(c.x > -1e-6 && c.x < kWidth + 1e-6 && c.y > -1e-6 && c.y < kHeight + 1e-6)
              << c.x << ", " << c.y;
        }
        // Along its line, standing on it or hanging from it.
        EXPECT_NEAR((e.x - s.x) * box.along.y - (e.y - s.y) * box.along.x, 0, 1e-6 * chord);
        auto offLine = [&](SheetPoint p) { return Cross(s, e, p) / chord; };
        EXPECT_TRUE(std::fabs(offLine(corners[0])) < 1e-6 || std::fabs(offLine(corners[3])) < 1e-6);
        // Upright: never reading leftwards by more than a minute.
        EXPECT_GT(box.along.x, -minute - 1e-12);
        for (const GridLabelBox& other : all) EXPECT_FALSE(RunInto(box, other)) << box.corner.x << ", " << box.corner.y;
        all.push_back(box);
      }
    }
    EXPECT_GT(all.size(), 8u);
  }
}

// On the unturned sheet a label needs no move: the X labels begin at the left
// edge and end at the right one, the Y labels begin at the bottom edge and end
// at the top one, reading up.
TEST(PrintedGrid, OnTheUnturnedSheetLabelsBeginAndEndAtTheirLinesEnds) {
  App app;
  SetUpSheet(app, 0);
  for (const cad::PrintedGridLine& line : cad::PaperGridOf(app, SixPoints)) {
    SCOPED_TRACE(line.label);
    ASSERT_EQ(line.labels.size(), 2u);
    const double length = SixPoints(line.label).first;
    std::vector<double> along;
    const bool isX = line.label.find('X') != std::string::npos;
    for (const GridLabelBox& box : line.labels) {
      EXPECT_NEAR(box.along.x, isX ? 1 : 0, 1e-12);
      EXPECT_NEAR(box.along.y, isX ? 0 : 1, 1e-12);
      along.push_back(isX ? box.corner.x : box.corner.y);
    }
    std::sort(along.begin(), along.end());
    EXPECT_NEAR(along[0], 0, 1e-9);
    EXPECT_NEAR(along[1], (isX ? kWidth : kHeight) - length, 1e-9);
  }
}

// The lines stand at the values their labels show, round multiples of the
// interval, however far out: 84 km from the origin at 1:4 the print's own
// grid (0.1 m in single precision) added up step by step drew its line 0.3 mm
// off the round value.
TEST(PrintedGrid, LinesStandAtRoundMultiplesOfTheInterval) {
  App app;
  SetUpSheet(app, 0);
  app.lines.ScaleDenominator = 4;
  app.lines.GridInterval = cad::GridIntervalForScaleOf(4);
  app.view.PlotOriginX = 84448.02;
  app.view.PlotOriginY = 12345.61;
  const std::vector<cad::PrintedGridLine> grid = cad::PaperGridOf(app, SixPoints);
  ASSERT_GT(grid.size(), 10u);
  for (const cad::PrintedGridLine& line : grid) {
    SCOPED_TRACE(line.label);
    const bool isX = line.label.find('X') != std::string::npos;
    const double value = std::stod(line.label.substr(4));
    EXPECT_NEAR(value * 10, std::round(value * 10), 1e-6);
    const double at = isX ? line.start.y / 1000 * 4 + 84448.02 : line.start.x / 1000 * 4 + 12345.61;
    EXPECT_NEAR(at, value, 1e-7);
  }
}

// The page as pdftoppm renders it at 72 dots an inch (one dot a point), grey.
struct Picture {
  int width = 0, height = 0;
  std::string pixels;
};

Picture Rendered(const std::string& pdf, const std::string& stem) {
  CommandOutput("pdftoppm -r 72 -gray -singlefile '" + pdf + "' '" + stem + "' 2>&1");
  std::ifstream in(stem + ".pgm", std::ios::binary);
  Picture p;
  std::string magic;
  int most = 0;
  in >> magic >> p.width >> p.height >> most;
  in.get();
  p.pixels.assign(std::istreambuf_iterator<char>(in), {});
  return p;
}

TEST(PrintedGrid, NothingOfTheGridStandsOutsideTheFrame) {
  App app;  // the runtime comes with it
  TempFolder folder;
  rt::SetPrinterFolder(folder.path());
  int printed = 0;
  for (const double rotation : {0.0, 355.0, 135.3}) {
    SCOPED_TRACE(rotation);
    SetUpSheet(app, rotation);
    cad::Lines& l = app.lines;
    l.PrintSettingsGiven = 1;
    l.PrintTextSize = 12;
    l.PrintFrame = 1;
    app.points.SelectionLast = -1;
    OpenPrinterPage(app);
    DrawPrintPage(app);
    RtPrinterEndDoc();
    char name[32];
    std::snprintf(name, sizeof name, "/print-%03d", ++printed);
    const Picture page = Rendered(folder.path() + name + ".pdf", folder.path() + name);
    ASSERT_GT(page.width, 0);
    ASSERT_EQ(page.pixels.size(), static_cast<size_t>(page.width) * static_cast<size_t>(page.height));
    // The frame from the printable area's corner, 5 mm in, with a dot to spare.
    const double dot = 25.4 / 72;
    const double left = 5 / dot - 1, top = 5 / dot - 1;
    const double right = (5 + kWidth) / dot + 1, bottom = (5 + kHeight) / dot + 1;
    int outside = 0, inside = 0;
    for (int y = 0; y < page.height; ++y) {
      for (int x = 0; x < page.width; ++x) {
        if (static_cast<unsigned char>(page.pixels[static_cast<size_t>(y * page.width + x)]) > 160) continue;
        (x < left || x > right || y < top || y > bottom ? outside : inside)++;
      }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 1000);
  }
  rt::SetPrinterFolder("");
}

}  // namespace
