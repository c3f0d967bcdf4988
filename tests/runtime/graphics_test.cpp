// Compiled alone: its names at file scope repeat another test file's.
#include "runtime/graphics_target.h"
#include "runtime/graphics.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "runtime/errors.h"
#include "runtime/runtime.h"
#include "runtime/windows.h"
#include "runtime/windows_state.h"
#include "temp_folder.h"

namespace {

// The view's background and colour 15 as the tests read them back, in the 0xRRGGBB form that Pixel
// returns.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// Every read in this file goes through here: the flush makes drawing still held back by cairo
// reach the surface's memory before its data is read.
cairo_surface_t* Picture(RtWindowId id) {
  cairo_surface_t* s = rt::WindowSurface(id);
  cairo_surface_flush(s);
  return s;
}

// Reads one pixel of a window's picture; x and y must lie inside the surface, since nothing here
// checks them.
uint32_t Pixel(RtWindowId id, int x, int y) {
  cairo_surface_t* s = Picture(id);
  // Rows are stride bytes apart, and the stride can be wider than four times the width, so the row
  // is found from the stride.
  const unsigned char* row =
      cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  // Each pixel is read as one 32-bit word and its top byte is dropped, so the result is 0xRRGGBB
  // whatever that byte holds.
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

// Copies the whole picture as bytes so two states can be compared exactly, as the XOR test does.
std::string Snapshot(RtWindowId id) {
  cairo_surface_t* s = Picture(id);
  const char* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(s));
  // Stride times height takes in any padding at the ends of rows too.
  return std::string(data, cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s));
}

// Pixels of the rectangle [x0, x1) x [y0, y1) that are not `colour`.
int CountOther(RtWindowId id, int x0, int y0, int x1, int y1, uint32_t colour) {
  // Every pixel is read anew through Pixel, so each one costs a flush; this is fine at these test
  // sizes.
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Pixel(id, x, y) != colour;
  return n;
}

// True when a pixel within one pixel of (x, y) is `colour`.
bool NearPixel(RtWindowId id, int x, int y, uint32_t colour) {
  // The 3 x 3 look allows for the pixel a curve lands on to shift by one through rounding or
  // smoothing; x and y must be at least one pixel in from the edges.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Pixel(id, x + dx, y + dy) == colour) return true;
  return false;
}

// The dynamic view in pixels on black, the navigator in pixels on white, both
// with a client area of 400 x 300 pixels.
class GraphicsTest : public ::testing::Test {
 protected:
  // Scale mode 1 makes the tests' coordinates whole pixels, and the frame sizes are added so that
  // the client area, not the outer window, is 400 x 300.
  void SetUp() override {
    for (RtWindowId id : {RtWindowId::View, RtWindowId::Nav}) {
      RtSetScaleMode(id, 1);
      RtSetWindowSize(id, 400 + rt::kFrameWidth, 300 + rt::kFrameHeight);
    }
    // Each test starts from an empty picture in the window's background colour.
    rt::ClearWindowGraphics(RtWindowId::View);
    rt::ClearWindowGraphics(RtWindowId::Nav);
  }

  Runtime runtime;
  RuntimeScope scope{runtime};
  // Short names for the two drawing windows, used by every test of this fixture.
  static constexpr RtWindowId kView = RtWindowId::View;
  static constexpr RtWindowId kNav = RtWindowId::Nav;
};

TEST_F(GraphicsTest, LineCoversItsPixelsAndNothingElse) {
  RtLine(kView, 10, 10, 50, 10, 15);
  // Both ends are drawn: 10 to 50 inclusive is 41 pixels.
  for (int x = 10; x <= 50; ++x) EXPECT_EQ(Pixel(kView, x, 10), kWhite) << x;
  EXPECT_EQ(Pixel(kView, 9, 10), kBlack);
  EXPECT_EQ(Pixel(kView, 51, 10), kBlack);
  // 41 pixels other than black in the whole corner means that the line's 41 pixels are all that
  // was drawn.
  EXPECT_EQ(CountOther(kView, 0, 0, 100, 100, kBlack), 41);
  // The graphics position ends at the line's second point, (50, 10), which RtLineTo starts from.
  EXPECT_EQ(RtGraphPoint(kView, 0), 50);
  EXPECT_EQ(RtGraphPoint(kView, 1), 10);

  // From the graphics position on, diagonally.
  RtLineTo(kView, 70, 30, 12);
  // From (50, 10) to (70, 30) the line steps one pixel in x and in y at a time: 21 pixels, each in
  // colour 12.
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(Pixel(kView, 50 + i, 10 + i), rt::PaletteRgb(12)) << i;
}

TEST_F(GraphicsTest, BoxesIncludeBothCorners) {
  RtLine(kView, 20, 20, 40, 30, 12, RtLineShape::Box);
  const uint32_t green = rt::PaletteRgb(12);
  for (auto [x, y] : {std::pair{20, 20}, {40, 20}, {20, 30}, {40, 30}, {30, 20}, {20, 25}})
    EXPECT_EQ(Pixel(kView, x, y), green) << x << "," << y;
  EXPECT_EQ(CountOther(kView, 21, 21, 40, 30, kBlack), 0);  // hollow
  // Both corners are inside: the top and bottom rows have 21 pixels each (x 20 to 40), and the
  // sides add 9 each (y 21 to 29), 60 in all.
  EXPECT_EQ(CountOther(kView, 0, 0, 100, 100, kBlack), 2 * 21 + 2 * 9);

  RtLine(kView, 50, 50, 59, 54, 9, RtLineShape::FilledBox);
  EXPECT_EQ(CountOther(kView, 50, 50, 60, 55, rt::PaletteRgb(9)), 0);
  // 10 x 5 pixels, x 50 to 59 and y 50 to 54, are filled, and nothing spills into the margin
  // around them.
  EXPECT_EQ(CountOther(kView, 45, 45, 65, 60, kBlack), 50);
  // A filled box is filled even with the null pen.
  RtLine(kView, 70, 70, 71, 71, 15, RtLineShape::FilledBox, 5);
  EXPECT_EQ(Pixel(kView, 71, 71), kWhite);
}

TEST_F(GraphicsTest, ArcRunsClockwiseFromStartToEnd) {
  // A quarter from the right (0) down to the bottom (0.25).
  RtCircle(kView, 100, 100, 40, 15, 0, 0.25);
  // Start and end are fractions of a turn, counted clockwise from the right on a surface whose y
  // grows downwards.
  EXPECT_TRUE(NearPixel(kView, 140, 100, kWhite));
  EXPECT_TRUE(NearPixel(kView, 100, 140, kWhite));
  // (128, 128) is near 45 degrees on the radius of 40: 100 + 40 * 0.707 ≈ 128.3.
  EXPECT_TRUE(NearPixel(kView, 128, 128, kWhite));
  EXPECT_FALSE(NearPixel(kView, 100, 60, kWhite));
  EXPECT_FALSE(NearPixel(kView, 60, 100, kWhite));
  EXPECT_FALSE(NearPixel(kView, 72, 72, kWhite));
  // No lines run to the centre, so an arc is no pie slice.
  EXPECT_EQ(Pixel(kView, 100, 100), kBlack);

  // From 0.75 (the top) over the right to 0.25: the start lies after the end.
  rt::ClearWindowGraphics(kView);
  // The arc runs on through 0, so the top and the right are drawn and the left is not.
  RtCircle(kView, 100, 100, 40, 15, 0.75, 0.25);
  EXPECT_TRUE(NearPixel(kView, 100, 60, kWhite));
  EXPECT_TRUE(NearPixel(kView, 140, 100, kWhite));
  EXPECT_FALSE(NearPixel(kView, 60, 100, kWhite));
}

TEST_F(GraphicsTest, EqualStartAndEndDrawTheWholeCircleWithItsAspect) {
  // When start and end are left out they are equal, which draws the whole circle.
  RtCircle(kView, 100, 100, 40, 15);
  for (auto [x, y] : {std::pair{140, 100}, {100, 140}, {60, 100}, {100, 60}})
    EXPECT_TRUE(NearPixel(kView, x, y, kWhite)) << x << "," << y;
  rt::ClearWindowGraphics(kView);
  // An aspect of 0.5 halves the vertical radius to 20 and keeps the horizontal one at 40.
  RtCircle(kView, 100, 100, 40, 15, 0.5, 0.5, 0.5);
  EXPECT_TRUE(NearPixel(kView, 140, 100, kWhite));
  EXPECT_TRUE(NearPixel(kView, 100, 120, kWhite));
  EXPECT_FALSE(NearPixel(kView, 100, 140, kWhite));
}

TEST_F(GraphicsTest, JapaneseTextDrawsInsideItsBoxAndMovesThePosition) {
  // Nothing is painted, so the position is the only thing the call changes.
  RtPset(kNav, 20, 30);  // no colour: only the position
  EXPECT_EQ(CountOther(kNav, 0, 0, 300, 200, kWhite), 0);
  const std::string text = "測量ケルノ君";
  const double width = RtTextWidth(kNav, text);
  const double height = RtTextHeight(kNav, text);
  ASSERT_GT(width, 40);
  ASSERT_GT(height, 8);
  RtPrintToWindow(kNav, text, false);
  // The box runs from the position to the measured width and height, rounded up to whole pixels.
  const int x1 = 20 + static_cast<int>(std::ceil(width));
  const int y1 = 30 + static_cast<int>(std::ceil(height));
  EXPECT_GT(CountOther(kNav, 20, 30, x1, y1, kWhite), 40);
  // All the ink of the text lies inside its measured box.
  EXPECT_EQ(CountOther(kNav, 0, 0, 300, 200, kWhite), CountOther(kNav, 20, 30, x1, y1, kWhite));
  // Printing without a line end moves x on by the text's width and leaves y alone.
  EXPECT_NEAR(RtGraphPoint(kNav, 0), 20 + width, 1e-9);
  EXPECT_EQ(RtGraphPoint(kNav, 1), 30);
}

TEST_F(GraphicsTest, JapaneseGlyphsAreRealGlyphs) {
  // A missing glyph is drawn as a box of about the same ink whatever the
  // character; real glyphs of one stroke and of many differ a lot.
  const auto ink = [](const std::string& s) {
    // Every measurement starts from a cleared navigator, so ink from earlier text is not counted.
    rt::ClearWindowGraphics(kNav);
    RtPrintToWindow(kNav, s, false);
    return CountOther(kNav, 0, 0, 100, 60, kWhite);
  };
  // A large size gives enough pixels for the ink of the two glyphs to differ clearly.
  RtSetFontSize(kNav, 24);
  const int one = ink("一");
  const int many = ink("量");
  EXPECT_GT(one, 0);
  EXPECT_GT(many, 3 * one);
}

TEST_F(GraphicsTest, TextLineEndsAndLineFeeds) {
  // The height of an empty text is used as the height of one line.
  const double lineHeight = RtTextHeight(kNav, "");
  // With a line end, the position goes back to x 0 and down one line.
  RtPrintToWindow(kNav, "AB", true);
  EXPECT_EQ(RtGraphPoint(kNav, 0), 0);
  EXPECT_NEAR(RtGraphPoint(kNav, 1), lineHeight, 1e-9);
  // Guide texts break their lines with a line feed and a carriage return.
  RtPrintToWindow(kNav, "one\n\rtwo", false);
  // The pair of characters counts as one line break: y goes from one line height to two, not
  // three.
  EXPECT_NEAR(RtGraphPoint(kNav, 1), 2 * lineHeight, 1e-9);
  EXPECT_NEAR(RtGraphPoint(kNav, 0), RtTextWidth(kNav, "two"), 1e-9);
  RtLocateWindow(kNav, 0, 27);
  // Row 27 puts y at 27 line heights.
  EXPECT_NEAR(RtGraphPoint(kNav, 1), 27 * lineHeight, 1e-9);
}

TEST_F(GraphicsTest, ReverseTextPaintsTheCellInTheForegroundColour) {
  // -1 keeps the background colour; the third argument 1 prints in reverse, so even spaces fill
  // their cell with colour 4.
  RtColor(kNav, 4, -1, 1);
  RtPrintToWindow(kNav, "    ", false);
  const int width = static_cast<int>(RtTextWidth(kNav, "    "));
  const int height = static_cast<int>(RtTextHeight(kNav, "    "));
  EXPECT_EQ(CountOther(kNav, 0, 0, width, height, rt::PaletteRgb(4)), 0);
  // With 4 as the third argument, spaces leave no ink: the count of pixels other than white stays
  // as it was.
  RtColor(kNav, 0, -1, 4);
  const int before = CountOther(kNav, 0, 0, 300, 100, kWhite);
  RtPrintToWindow(kNav, "    ", false);
  EXPECT_EQ(CountOther(kNav, 0, 0, 300, 100, kWhite), before);
}

// One drawing to be done twice: the name is given to SCOPED_TRACE, and the lambdas below, which
// capture nothing, turn into the plain function pointer.
struct XorShape {
  const char* name;
  void (*draw)();
};

// Every entry draws with mode 4, given as the last argument or through RtSetDrawMode, except
// "not", which uses mode 5; in each case a second drawing undoes the first.
const XorShape kXorShapes[] = {
    {"line", [] { RtLine(RtWindowId::View, 5, 7, 180, 93, 14, RtLineShape::Line, -1, 4); }},
    {"box", [] { RtLine(RtWindowId::View, 30, 20, 150, 80, 11, RtLineShape::Box, -1, 4); }},
    {"filled box",
     [] { RtLine(RtWindowId::View, 30, 20, 150, 80, 11, RtLineShape::FilledBox, -1, 4); }},
    {"dashed thick line",
     [] {
       // A pen width of 3, which stays set after the call; the test loop sets it back to 1.
       RtSetWindowAttr(RtWindowId::View, 3);
       RtLine(RtWindowId::View, 0, 50, 199, 60, 10, RtLineShape::Line, 3, 4);
     }},
    {"circle",
     [] {
       // The draw mode set here stays in force after the call; the test loop sets it back to 0.
       RtSetDrawMode(RtWindowId::View, 4);
       RtCircle(RtWindowId::View, 100, 50, 30, 13, 0.1, 0.6);
     }},
    {"text",
     [] {
       RtSetDrawMode(RtWindowId::View, 4);
       RtGraphMove(RtWindowId::View, 40, 40);
       RtPrintToWindow(RtWindowId::View, "測量 XOR", false);
     }},
    {"not", [] { RtLine(RtWindowId::View, 10, 10, 120, 90, 3, RtLineShape::Line, -1, 5); }},
};

// Each shape is drawn over a box, a line and text, so the mode meets pixels of several colours and
// not only the background.
TEST_F(GraphicsTest, XorTwiceRestoresEveryPixel) {
  for (const XorShape& shape : kXorShapes) {
    SCOPED_TRACE(shape.name);
    rt::ClearWindowGraphics(kView);
    RtLine(kView, 40, 30, 120, 70, 9, RtLineShape::FilledBox);
    RtLine(kView, 0, 0, 199, 99, 12);
    RtGraphMove(kView, 60, 45);
    RtPrintToWindow(kView, "下地", false);
    // Taken after the ground is drawn, so that only the shape's two drawings lie between the
    // snapshots.
    const std::string before = Snapshot(kView);
    shape.draw();
    EXPECT_NE(Snapshot(kView), before);
    shape.draw();
    EXPECT_EQ(Snapshot(kView), before);
    // These undo the mode and pen width some shapes set, so they do not carry over into the next
    // shape's background.
    RtSetDrawMode(kView, 0);
    RtSetWindowAttr(kView, 1);
  }
}

// Colour 12 is 0x00FF00 (mode 0 copies it). Over 0x0000FF, mode 2 with colour 12 gives 0x00FF00
// AND 0x0000FF = 0, mode 3 gives the OR, 0x00FFFF, mode 4 with the same colour gives the XOR, 0,
// and mode 5 gives the complement, 0xFFFF00, whatever the colour.
TEST_F(GraphicsTest, DrawingModesActOnPixelValues) {
  struct Case {
    int mode;
    int colour;
    uint32_t expected;
  };
  // Under a box of colour 9 (0x0000FF).
  const Case cases[] = {
      {0, 12, 0x00FF00}, {2, 13, 0x0000FF}, {2, 12, 0x000000},
      {3, 12, 0x00FFFF}, {4, 9, 0x000000},  {5, 0, 0xFFFF00},
  };
  // Each case repaints the blue box first, so every mode meets the same pixels.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    RtLine(kView, 0, 0, 20, 20, 9, RtLineShape::FilledBox);
    RtLine(kView, 5, 5, 15, 15, c.colour, RtLineShape::FilledBox, -1, c.mode);
    EXPECT_EQ(Pixel(kView, 10, 10), c.expected);
    // Outside the small box the blue is untouched.
    EXPECT_EQ(Pixel(kView, 2, 2), 0x0000FFu);
  }
}

TEST_F(GraphicsTest, PenStylesAndWidths) {
  RtSetLineStyle(kView, 1);
  RtLine(kView, 0, 10, 199, 10, 15);
  const int dashed = CountOther(kView, 0, 10, 200, 11, kBlack);
  // A dashed line lights only part of the 200 pixels of its row.
  EXPECT_GT(dashed, 100);
  EXPECT_LT(dashed, 190);

  // Style 5 draws no line, as the row left black shows.
  RtSetLineStyle(kView, 5);
  RtLine(kView, 0, 20, 199, 20, 15);
  EXPECT_EQ(CountOther(kView, 0, 20, 200, 21, kBlack), 0);

  // -1 keeps the current style, a given style applies to its call only.
  RtLine(kView, 0, 30, 199, 30, 15, RtLineShape::Line, 0);
  // A style given to the call applies to that line only: 0 draws it solid, all 200 pixels.
  EXPECT_EQ(CountOther(kView, 0, 30, 200, 31, kBlack), 200);
  // -1 falls back to the current style, which is still 5, so the 0 above did not stay.
  RtLine(kView, 0, 40, 199, 40, 15, RtLineShape::Line, -1);
  EXPECT_EQ(CountOther(kView, 0, 40, 200, 41, kBlack), 0);

  RtSetLineStyle(kView, 0);
  // A pen width of 3 makes the line cover rows 59 to 61 and nothing beyond them.
  RtSetWindowAttr(kView, 3);
  RtLine(kView, 10, 60, 100, 60, 15);
  for (int y : {59, 60, 61}) EXPECT_EQ(Pixel(kView, 50, y), kWhite) << y;
  EXPECT_EQ(Pixel(kView, 50, 58), kBlack);
  EXPECT_EQ(Pixel(kView, 50, 62), kBlack);
}

TEST_F(GraphicsTest, ClearUsesTheBackgroundColour) {
  RtLine(kView, 0, 0, 10, 10, 15);
  // Only the background is set here; pixels already drawn keep their colour until the next clear.
  RtSetColorRgb(kView, RtRgb(34, 34, 34));
  EXPECT_EQ(Pixel(kView, 5, 5), kWhite);  // the new background waits for the clear
  // The clear fills with the new background, 0x222222, and puts the position back at 0.
  rt::ClearWindowGraphics(kView);
  EXPECT_EQ(CountOther(kView, 0, 0, 50, 50, 0x222222), 0);
  EXPECT_EQ(RtGraphPoint(kView, 0), 0);
  // -1 keeps the foreground, and 15 sets the background back to white.
  RtColor(kView, -1, 15);
  rt::ClearWindowGraphics(kView);
  EXPECT_EQ(Pixel(kView, 5, 5), kWhite);
}

TEST_F(GraphicsTest, LogicalUnitsOfTheView) {
  // 254 units are 25.4 mm, an inch, so at 96 pixels an inch unit 254 falls on pixel 96.
  RtSetScaleMode(kView, 2);  // 0.1 mm: 254 units are 96 pixels
  RtLine(kView, 254, 0, 254, 254, 15);
  EXPECT_EQ(Pixel(kView, 96, 0), kWhite);
  EXPECT_EQ(Pixel(kView, 96, 96), kWhite);
  // The line ends at pixel 96 in y as well; 97 stays black.
  EXPECT_EQ(Pixel(kView, 96, 97), kBlack);
  EXPECT_EQ(Pixel(kView, 95, 50), kBlack);
}

TEST_F(GraphicsTest, BadArgumentsAreErrors) {
  struct Case {
    const char* name;
    void (*call)();
    int error;
  };
  // The codes are given as numbers: 5 for every argument out of range, including a window that
  // cannot be drawn on and mode 1, which is not a mode; 6 for a pen width beyond single precision.
  const Case cases[] = {
      {"colour 16", [] { RtLine(RtWindowId::View, 0, 0, 1, 1, 16); }, 5},
      {"colour -2", [] { RtPset(RtWindowId::View, 0, 0, -2); }, 5},
      {"style 7", [] { RtSetLineStyle(RtWindowId::View, 7); }, 5},
      {"mode 1", [] { RtLine(RtWindowId::View, 0, 0, 1, 1, 0, RtLineShape::Line, -1, 1); }, 5},
      {"aspect 0", [] { RtCircle(RtWindowId::View, 5, 5, 3, 1, 0, 0, 0); }, 5},
      {"console window", [] { RtLine(RtWindowId::Main, 0, 0, 1, 1); }, 5},
      {"scale mode 7", [] { RtSetScaleMode(RtWindowId::Nav, 7); }, 5},
      {"font size 0", [] { RtSetFontSize(RtWindowId::Nav, 0); }, 5},
      {"negative pen", [] { RtSetWindowAttr(RtWindowId::Nav, -1); }, 5},
      {"pen beyond single precision", [] { RtSetWindowAttr(RtWindowId::Nav, 1e39); }, 6},
  };
  // RaisedError runs the call and gives the error it raised, so each case is checked on its own.
  for (const Case& c : cases) EXPECT_EQ(RaisedError(c.call), c.error) << c.name;
}

TEST_F(GraphicsTest, FarAwayShapesAreCutNotMisdrawn) {
  // A line to a point far off the window still shows its part on the window.
  RtLine(kView, 0, 50, 3e30, 50, 15);
  // The line is cut to the window, so all 200 pixels of row 50 are lit.
  EXPECT_EQ(CountOther(kView, 0, 50, 200, 51, kBlack), 200);
  // A circle centred far away with a huge radius, and a symbol far off, leave no ink in the part
  // checked below.
  RtCircle(kView, 1e30, 1e30, 1e31, 15);
  RtSymbol(kView, 1e20, 0, "X", 1, 1, 0, 15);
  // The region stops above row 50, so the line drawn earlier is not counted.
  EXPECT_EQ(CountOther(kView, 0, 0, 200, 50, kBlack), 0);
}

TEST_F(GraphicsTest, PositionsOutOfAllReachAreLeftOutNotErrors) {
  // Beyond single precision: the line's part on the window is drawn all the same.
  RtLine(kView, 0, 50, 1e39, 50, 15);
  // 1e39 is beyond the largest single-precision value, yet the visible part is still drawn.
  EXPECT_EQ(CountOther(kView, 0, 50, 200, 51, kBlack), 200);
  // What no number can place draws nothing, and raises nothing.
  const double inf = std::numeric_limits<double>::infinity();
  // Every call below takes an infinite or NaN value; none of them raises an error.
  const double nan = std::nan("");
  // A position of inf or NaN is left out, so these drawings and texts place nothing on the window.
  RtLine(kView, inf, 0, 10, 10, 15);
  RtLine(kView, 0, 0, nan, 10, 15, RtLineShape::FilledBox);
  RtLine(kView, 0, 0, 10, -inf, 15, RtLineShape::Box);
  RtPset(kView, 0, 1e39, 15);
  RtPset(kView, nan, 10, 15);
  RtGraphMove(kView, nan, 0);
  RtPrintToWindow(kView, "XX", false);
  RtLocateWindow(kView, inf, 0);
  RtPrintToWindow(kView, "XX", false);
  RtCircle(kView, 20, 20, nan, 15);
  RtCircle(kView, 20, 20, 10, 15, 0, inf);
  RtSymbol(kView, nan, 0, "X", 1, 1, 0, 15);
  RtSymbol(kView, 10, 10, "X", 1, 1, inf, 15);
  // A polyline with one NaN point draws none of its segments: the count below is 0 even in row 40.
  const RtPoint broken[] = {{0, 40}, {nan, 40}, {200, 40}};
  RtPolyline(kView, broken, 15);
  // Also checks that none of the calls above moved the position somewhere that left ink behind.
  EXPECT_EQ(CountOther(kView, 0, 0, 200, 50, kBlack), 0);
  // The window draws on as before.
  RtLine(kView, 0, 30, 99, 30, 15);
  // The window still draws normally: 100 pixels, x 0 to 99.
  EXPECT_EQ(CountOther(kView, 0, 0, 200, 50, kBlack), 100);
}

TEST_F(GraphicsTest, SymbolMagnifiesAndTurns) {
  // Draws "ABCDEF" alone and gives the bounding box of its ink as left, top, right, bottom.
  const auto inkBox = [](double turns, double magnify) {
    rt::ClearWindowGraphics(kNav);
    RtSymbol(kNav, 150, 150, "ABCDEF", magnify, magnify, turns, 0);
    // These values stay as they are only if nothing was drawn.
    int left = 1000, right = -1, top = 1000, bottom = -1;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x)
        if (Pixel(kNav, x, y) != kWhite) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return std::vector<int>{left, top, right, bottom};
  };
  const std::vector<int> upright = inkBox(0, 1);
  EXPECT_GE(upright[0], 150);
  EXPECT_GE(upright[1], 150);
  EXPECT_GT(upright[2] - upright[0], upright[3] - upright[1]);  // wider than high
  // A turn value of 1 stands the text up, so it rises from the anchor and is higher than wide.
  const std::vector<int> turned = inkBox(1, 1);
  // The ink ends at or above the anchor's row 150.
  EXPECT_LT(turned[3], 151);  // reads upwards from the anchor
  EXPECT_GT(turned[3] - turned[1], turned[2] - turned[0]);
  // Twice the magnification gives about twice the width; 4 pixels are allowed for rounding.
  const std::vector<int> twice = inkBox(0, 2);
  EXPECT_NEAR(twice[2] - twice[0], 2 * (upright[2] - upright[0]), 4);
  EXPECT_EQ(RtGraphPoint(kNav, 0), 0);  // the position stays
}

TEST_F(GraphicsTest, BitmapsCopyStretchAndBlit) {
  // Fills x and y 10 to 19: a 10 x 10 block.
  RtLine(kView, 10, 10, 19, 19, 12, RtLineShape::FilledBox);
  // The copy takes exactly that block, 10 x 10 pixels.
  RtBitmap copy = RtCopyWindowToBitmap(kView, 10, 10, 10, 10);
  ASSERT_EQ(copy.pixelWidth(), 10);
  EXPECT_EQ(RtBitmapWidth(copy, kView), 10);
  // Drawn at 20 x 20, it covers x 100 to 119 and y 50 to 69; (120, 70) stays black.
  RtDrawBitmap(kView, copy, 100, 50, 20, 20);
  EXPECT_EQ(CountOther(kView, 100, 50, 120, 70, rt::PaletteRgb(12)), 0);
  EXPECT_EQ(Pixel(kView, 120, 70), kBlack);
  // A part of it, 5 x 5, stretched to 15 x 15.
  RtDrawBitmapPart(kView, copy, 150, 10, 15, 15, 0, 0, 5, 5);
  // Its top-left 5 x 5 pixels, stretched to 15 x 15, cover x 150 to 164.
  EXPECT_EQ(CountOther(kView, 150, 10, 165, 25, rt::PaletteRgb(12)), 0);
  EXPECT_EQ(Pixel(kView, 166, 10), kBlack);
  // Sizes in the units of another window: 10 pixels are 26.46 units of 0.1 mm.
  RtSetScaleMode(kNav, 2);
  // In the navigator at scale mode 2, 10 pixels come to 10 * 254 / 96 ≈ 26.46 units.
  EXPECT_NEAR(RtBitmapHeight(copy, kNav), 10 * 254.0 / 96, 1e-9);
}

// A 24-bit bottom-up BMP of 2 x 2 pixels: bottom row red, white; top row blue, black.
std::string SmallBmp() {
  // The bytes are kept as written; the comment above says what picture they hold.
  const unsigned char bytes[] = {
      'B', 'M', 70,  0,   0,    0,    0, 0, 0,    0,    54, 0, 0, 0,  // file header
      40,  0,   0,   0,   2,    0,    0, 0, 2,    0,    0,  0, 1, 0, 24, 0, 0, 0, 0, 0,  // info
                                                                                         // header
      16,  0,   0,   0,   0x13, 0x0B, 0, 0, 0x13, 0x0B, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,
      0,   255, 255, 255, 255,  0,    0,     // bottom row (BGR), padded to 8 bytes
      255, 0,   0,   0,   0,    0,    0, 0,  // top row
  };
  // Built with an explicit length, so the zero bytes in the data are kept.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(GraphicsTest, LoadsBmpAndPngPictures) {
  TempFolder folder;
  WriteHostFile(folder / "pic.bmp", SmallBmp());
  RtBitmap bmp;
  // The BMP is read from its bytes and stored upside down, so its top row appears at y 0.
  ASSERT_TRUE(RtLoadPicture(bmp, folder / "pic.bmp"));
  ASSERT_EQ(bmp.pixelWidth(), 2);
  RtDrawBitmap(kView, bmp, 0, 0);
  EXPECT_EQ(Pixel(kView, 0, 0), 0x0000FFu);
  EXPECT_EQ(Pixel(kView, 1, 0), kBlack);
  EXPECT_EQ(Pixel(kView, 0, 1), 0xFF0000u);
  EXPECT_EQ(Pixel(kView, 1, 1), kWhite);

  // A PNG, whatever its name says.
  RtLine(kView, 0, 0, 3, 3, 10, RtLineShape::FilledBox);
  // The file name ends in .wmf, yet the loader reads it as a PNG, going by its content.
  ASSERT_TRUE(rt::WriteWindowPng(kView, folder / "view.wmf"));
  RtBitmap png;
  ASSERT_TRUE(RtLoadPicture(png, folder / "view.wmf"));
  // The saved PNG is the view's whole client area.
  EXPECT_EQ(png.pixelWidth(), rt::ClientPixelWidth(kView));
  rt::ClearWindowGraphics(kNav);
  RtDrawBitmap(kNav, png, 0, 0);
  EXPECT_EQ(Pixel(kNav, 3, 3), rt::PaletteRgb(10));
}

// The first drawing into the navigator is a bitmap: its picture is made with
// the background around the bitmap only, and nowhere is left unpainted.
TEST_F(GraphicsTest, ABitmapDrawnFirstHasTheBackgroundAroundIt) {
  TempFolder folder;
  WriteHostFile(folder / "pic.bmp", SmallBmp());
  RtBitmap bmp;
  ASSERT_TRUE(RtLoadPicture(bmp, folder / "pic.bmp"));
  // The navigator has not been drawn in yet, so this bitmap is its first drawing.
  RtDrawBitmap(kNav, bmp, 10, 20);
  EXPECT_EQ(Pixel(kNav, 10, 20), 0x0000FFu);
  EXPECT_EQ(Pixel(kNav, 11, 20), kBlack);
  EXPECT_EQ(Pixel(kNav, 10, 21), 0xFF0000u);
  for (const auto& [x, y] : {std::pair{0, 0}, {9, 20}, {12, 20}, {10, 19}, {10, 22}, {399, 299}}) {
    EXPECT_EQ(Pixel(kNav, x, y), kWhite) << x << "," << y;
  }
  EXPECT_EQ(CountOther(kNav, 0, 0, 400, 20, kWhite), 0);
  EXPECT_EQ(CountOther(kNav, 0, 22, 400, 300, kWhite), 0);
  // Half off a fresh picture: the part inside is the bitmap's.
  const RtBitmap copy = RtCopyWindowToBitmap(kNav, 10, 20, 2, 2);
  // Installed for the rest of the test, so the navigator below starts with no picture.
  Runtime fresh;
  RuntimeScope freshScope(fresh);
  RtSetScaleMode(kNav, 1);
  RtSetWindowSize(kNav, 400 + rt::kFrameWidth, 300 + rt::kFrameHeight);
  // At (398, 299) only the copy's top row fits: x 398 and 399 on y 299; the row below falls off
  // the window.
  RtDrawBitmap(kNav, copy, 398, 299);
  EXPECT_EQ(Pixel(kNav, 398, 299), 0x0000FFu);
  EXPECT_EQ(Pixel(kNav, 399, 299), kBlack);
  EXPECT_EQ(CountOther(kNav, 0, 0, 400, 299, kWhite), 0);
  EXPECT_EQ(CountOther(kNav, 0, 299, 398, 300, kWhite), 0);
}

TEST_F(GraphicsTest, MissingOrBrokenPictures) {
  TempFolder folder;
  RtBitmap bitmap;
  // A missing file returns false and sets RtErr, without raising an error.
  EXPECT_FALSE(RtLoadPicture(bitmap, folder / "none.png"));
  EXPECT_EQ(RtErr(), kErrFileNotFound);
  // The bitmap stays empty, and drawing an empty bitmap does nothing.
  EXPECT_TRUE(bitmap.empty());
  RtDrawBitmap(kView, bitmap, 0, 0);  // nothing

  std::string truncated = SmallBmp();
  // Cut to 60 bytes, shorter than the BMP it starts as.
  truncated.resize(60);
  const std::string broken[] = {"not a picture", truncated, std::string("\x89PNG\r\n\x1a\nxx", 10)};
  for (const std::string& bytes : broken) {
    WriteHostFile(folder / "bad", bytes);
    // Contents that are not a readable picture raise an error instead of returning false.
    EXPECT_EQ(RaisedError([&] { RtLoadPicture(bitmap, folder / "bad"); }), kErrIllegalArgument);
  }
}

TEST_F(GraphicsTest, WritesAnyWindowAsPng) {
  TempFolder folder;
  RtLine(kView, 0, 0, 5, 5, 15, RtLineShape::FilledBox);
  // The console is written too, even though nothing can be drawn in it.
  for (RtWindowId id : {RtWindowId::Main, kView, kNav}) {
    const std::string path = folder / (std::string(RtWindowName(id)) + ".png");
    ASSERT_TRUE(rt::WriteWindowPng(id, path));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    // 504 x 702 is the console's client area of a new runtime, as SizesInEachUnit also finds.
    if (id == RtWindowId::Main) {
      EXPECT_EQ(cairo_image_surface_get_width(png), 504);
      EXPECT_EQ(cairo_image_surface_get_height(png), 702);
    } else {
      EXPECT_EQ(cairo_image_surface_get_width(png), rt::ClientPixelWidth(id));
    }
    cairo_surface_destroy(png);
  }
  // Writing fails when the window has no picture to write, or when the folder does not exist.
  EXPECT_FALSE(rt::WriteWindowPng(RtWindowId::Printer, folder / "printer.png"));  // no page
  EXPECT_FALSE(rt::WriteWindowPng(kView, folder / "missing/view.png"));
}

}  // namespace

namespace {

// A runtime of its own for each test, with every window at its starting size.
class WindowTest : public ::testing::Test {
 protected:
  Runtime runtime;
  RuntimeScope scope{runtime};
};

TEST_F(WindowTest, SizesInEachUnit) {
  struct Case {
    RtWindowId id;
    double width, height;         // outer, in the window's unit
    int pixelWidth, pixelHeight;  // outer, in screen pixels
    double clientWidth, clientHeight;
  };
  // 0.1 mm: 254 units are 96 pixels; 0.01 inch: 100 units are 96 pixels. The
  // client area is 8 x 34 pixels smaller than the window.
  const Case cases[] = {
      {RtWindowId::Main, 512, 300, 512, 300, 504, 266},
      {RtWindowId::View, 2540, 1270, 960, 480, 2519, 1180},
      {RtWindowId::Nav, 1000, 500, 960, 480, 992, 465},
  };
  // Client sizes are given as whole units: the view's 952 pixels are 952 * 254 / 96 ≈ 2518.8,
  // given as 2519, and 446 are 1180.04, given as 1180; the navigator's 446 are 446 * 100 / 96 ≈
  // 464.6, given as 465.
  for (const Case& c : cases) {
    SCOPED_TRACE(RtWindowName(c.id));
    // Sizes are set in the window's own unit and read back in units and in pixels.
    RtSetWindowSize(c.id, c.width, c.height);
    EXPECT_EQ(RtWindowOuterWidth(c.id, RtSizeUnit::ScreenPixels), c.pixelWidth);
    EXPECT_EQ(RtWindowOuterHeight(c.id, RtSizeUnit::ScreenPixels), c.pixelHeight);
    EXPECT_EQ(RtWindowOuterWidth(c.id), c.width);
    EXPECT_EQ(RtWindowOuterHeight(c.id), c.height);
    EXPECT_EQ(RtWindowWidth(c.id), c.clientWidth);
    EXPECT_EQ(RtWindowHeight(c.id), c.clientHeight);
  }
  // The console's client area as the form describes it.
  Runtime fresh;
  // The windows above were resized, so a new runtime is needed to see the console's starting size.
  RuntimeScope freshScope{fresh};
  EXPECT_EQ(RtWindowWidth(RtWindowId::Main), 504);
  EXPECT_EQ(RtWindowHeight(RtWindowId::Main), 702);
}

TEST_F(WindowTest, DrawingOutsideAShrunkWindowComesBackWhenItGrows) {
  const RtWindowId nav = RtWindowId::Nav;
  // The picture is drawn while the window is at its largest, 10 pixels in from the right edge.
  RtMaximizeWindow(nav);
  const int far = rt::ClientPixelWidth(nav) - 10;
  RtLine(nav, rt::PixelsToUnits(nav, far), 0, rt::PixelsToUnits(nav, far + 5),
         rt::PixelsToUnits(nav, 5), 4, RtLineShape::FilledBox);
  // Restoring shrinks the client area past the drawing, which must survive outside the visible
  // part.
  RtRestoreWindow(nav);
  ASSERT_LT(rt::ClientPixelWidth(nav), far);
  RtMaximizeWindow(nav);
  // Once the window is large again, the pixels drawn beyond the smaller size are still there.
  EXPECT_EQ(Pixel(nav, far + 2, 2), rt::PaletteRgb(4));
}

TEST_F(WindowTest, MaximiseCoversTheScreenAndRestoreGoesBack) {
  const RtWindowId view = RtWindowId::View;
  RtSetWindowSize(view, 2540, 1270);
  RtMoveWindow(view, 254, 0);
  RtMaximizeWindow(view);
  // 1280 pixels in 0.1 mm come to 1280 * 254 / 96 ≈ 3386.7, given as 3387.
  EXPECT_EQ(RtWindowWidth(view), 3387);   // 1280 pixels
  EXPECT_EQ(RtWindowHeight(view), 2641);  // 998 pixels
  RtMaximizeWindow(RtWindowId::Nav);
  // The navigator at 0.01 inch: 1280 pixels are 1333.3 units and 998 are 1039.6, given as 1333 and
  // 1040.
  EXPECT_EQ(RtWindowWidth(RtWindowId::Nav), 1333);
  EXPECT_EQ(RtWindowHeight(RtWindowId::Nav), 1040);

  // A maximised window takes a new size and keeps its flag; restoring brings back
  // the size from before the maximise.
  RtSetWindowSize(view, 1000, 1000);
  // 1000 units of 0.1 mm are 377.95 pixels, given as 378: the size takes effect at once while the
  // window stays maximised.
  EXPECT_EQ(RtWindowOuterWidth(view, RtSizeUnit::ScreenPixels), 378);
  // Restoring brings back the size and place from before the maximise, not the size set just
  // above.
  RtRestoreWindow(view);
  EXPECT_EQ(RtWindowOuterWidth(view, RtSizeUnit::ScreenPixels), 960);
  EXPECT_NE(rt::WindowStateLine(view).find(" left=254 top=0 width=2540 "), std::string::npos);

  // Minimise and restore: the maximised state survives.
  RtMaximizeWindow(view);
  // Minimising does not undo the maximise: the client width stays 3387.
  RtMinimizeWindow(view);
  EXPECT_TRUE(RtIsMinimized(view));
  EXPECT_EQ(RtWindowWidth(view), 3387);
  // The first restore only ends the minimise, and the second ends the maximise.
  RtRestoreWindow(view);
  EXPECT_FALSE(RtIsMinimized(view));
  EXPECT_EQ(RtWindowWidth(view), 3387);
  RtRestoreWindow(view);
  EXPECT_EQ(RtWindowOuterWidth(view, RtSizeUnit::ScreenPixels), 960);
}

TEST_F(WindowTest, ResizingKeepsThePicture) {
  const RtWindowId nav = RtWindowId::Nav;
  RtSetScaleMode(nav, 1);
  RtSetWindowSize(nav, 200, 100);
  RtLine(nav, 10, 10, 20, 20, 12, RtLineShape::FilledBox);
  // The view keeps what was drawn and grows to the new client width, 600 - 8 = 592 pixels.
  RtSetWindowSize(nav, 600, 400);
  ASSERT_EQ(cairo_image_surface_get_width(Picture(nav)), 592);
  EXPECT_EQ(Pixel(nav, 15, 15), rt::PaletteRgb(12));
  EXPECT_EQ(Pixel(nav, 500, 300), kWhite);  // new area in the background colour
  // The width is raised to 9 pixels at least and the height lowered to 2048, so the client width
  // becomes 9 - 8 = 1.
  RtSetWindowSize(nav, -5, 1e6);            // kept within 9 x 35 and twice the screen
  EXPECT_EQ(RtWindowOuterWidth(nav, RtSizeUnit::ScreenPixels), 9);
  EXPECT_EQ(RtWindowOuterHeight(nav, RtSizeUnit::ScreenPixels), 2048);
  EXPECT_EQ(RtWindowWidth(nav), 1);
}

TEST_F(WindowTest, StateLineDescribesTheWindow) {
  const RtWindowId main = RtWindowId::Main;
  // A line feed, a carriage return and quotes in the title come out escaped as \n, \r and \" in
  // the state line.
  RtSetWindowTitle(main, "測量\n\r\"x\"");
  RtSetWindowSize(main, 512, 177);
  RtMoveWindow(main, 290, 0);
  RtSetWindowOrder(main, true);
  // The console's unit is the pixel, so its position and size come out unchanged.
  EXPECT_EQ(rt::WindowStateLine(main),
            reinterpret_cast<const char*>(
                u8"main caption=\"測量\\n\\r\\\"x\\\"\" left=290 top=0 width=512 height=177 "
                u8"shown=1 minimised=0 maximised=0 topmost=1"));
  RtShowWindow(RtWindowId::View);
  RtSetWindowTitle(RtWindowId::View, "ダイナミックビュー");
  // 1350 units of 0.1 mm are 510.2 pixels and held as 510, which is 1349.4 units, reported as
  // left=1349.
  RtMoveWindow(RtWindowId::View, 1350, 0);
  RtSetWindowSize(RtWindowId::View, 2540, 2540);
  EXPECT_EQ(rt::WindowStateLine(RtWindowId::View),
            reinterpret_cast<const char*>(
                u8"view caption=\"ダイナミックビュー\" left=1349 top=0 width=2540 height=2540 "
                u8"shown=1 minimised=0 maximised=0 topmost=0"));
}

TEST_F(WindowTest, BadWindowCallsAreErrors) {
  // The printer cannot be resized, a pointer number of 16 is out of range, and a NaN position
  // gives kErrOverflow.
  EXPECT_EQ(RaisedError([] { RtSetWindowSize(RtWindowId::Printer, 10, 10); }), kErrIllegalArgument);
  EXPECT_EQ(RaisedError([] { RtSetMouseCursor(RtWindowId::View, 16); }), kErrIllegalArgument);
  EXPECT_EQ(RaisedError([] { RtMoveWindow(RtWindowId::Nav, std::nan(""), 0); }), kErrOverflow);
  RtSetMouseCursor(RtWindowId::View, 3);
  // The pointer chosen for the view is held in entry 1 of the runtime's window table.
  EXPECT_EQ(CurrentRuntime().windows->windows[1].pointer, 3);
  RtActivateWindow(RtWindowId::Nav);
  EXPECT_EQ(CurrentRuntime().windows->active, RtWindowId::Nav);
}

}  // namespace
