// The coordinate grid as the drawing output and the printed plan both lay it
// out: its values, the angle a label reads at, and where a label stands along
// its line. Paper millimetres, y upward, on the turned sheet.
#pragma once

#include <utility>
#include <vector>

namespace cad {

// Grid lines tried at most in each direction, whatever the interval.
inline constexpr int kMostGridLines = 100000;

// The grid values of one direction: first the multiple of the interval above
// `from`, then first + k x interval up to `to`; each rounded to the decimals
// of the interval, so that no sum of steps leaves digits behind
// (760.10000000149 stays 760.1). Empty for an interval of 0 or below.
std::vector<double> GridValuesOf(double from, double to, double interval);

// A text angle turned so that the text reads upright: (90, 270) turned by a
// half turn, then one step into 0-360: a negative angle plus 360, one above
// 360 less 360. 360 itself stays 360 (an unturned drawing's X labels carry it)
// and a rotation of more than a turn keeps the rest, as the drawings written
// so far have them; that is why this is no NormalizeDegrees.
double NormalizeTextAngle(double angle);

// The angle of a grid label (as NormalizeTextAngle takes it; the label reads
// at minus this angle): upright as NormalizeTextAngle turns it, except that a
// label in the minute of arc before reading straight down (the upright angle
// from 89°59' up to 90°) reads up instead, as the unturned sheet's Y labels
// do. Where that minute ends, a minute past a quarter turn of the sheet, a
// label turns over. An angle NormalizeTextAngle leaves outside 0-360 (a
// rotation of more than a turn) is brought into it.
double GridLabelAngle(double angle);

struct SheetPoint {
  double x = 0, y = 0;
};

// Where a label reading along (dx, dy) (its length) begins when it stands at
// the line end `at` whose other end is `other`: there when it reads towards
// the other end, and so that it ends there otherwise, so that it lies along
// the line on the sheet whichever way the sheet is turned. On a line too short
// to hold it (across a corner of the sheet) it begins at the end it reads from.
SheetPoint GridLabelStart(SheetPoint at, SheetPoint other, double dx, double dy);

// A label's box: `corner` is where the text's top line begins (its top-left
// corner as the text reads), `along` the unit direction it reads in; the box
// runs `length` along it and `height` down from it (to the right of `along`).
struct GridLabelBox {
  SheetPoint corner;
  SheetPoint along;
  double length = 0, height = 0;
};

// Whether two boxes share more than an edge.
bool Overlap(const GridLabelBox& a, const GridLabelBox& b);

// The boxes of the labels of one sheet, each placed whole on the sheet and
// clear of those placed before it and of the upright boxes kept clear.
class GridLabelLayout {
 public:
  GridLabelLayout(double widthMm, double heightMm) : width_(widthMm), height_(heightMm) {}

  // A box that no label may meet, not even with the upright box around it: a
  // text printed beside the grid (upright: the upright box around it is its
  // own), whose glyphs a label's turned glyphs must not reach.
  void KeepClearOf(const GridLabelBox& box);

  // The box of a label `length` x `height` reading at `degrees` (anticlockwise
  // on the sheet) at the end `at` of the line to `other`: where GridLabelStart
  // puts it, its text standing on the line or hanging from it, moved along the
  // line towards the other end as little as it takes to lie whole on the sheet
  // and clear of the boxes placed before and of those kept clear, within the
  // line's half at `at`.
  // False, and nothing placed, where no such place is.
  bool Place(SheetPoint at, SheetPoint other, double degrees, double length, double height, GridLabelBox& box);

  const std::vector<GridLabelBox>& Placed() const { return placed_; }

 private:
  bool OnSheet(const GridLabelBox& box) const;
  bool Clear(const GridLabelBox& box) const;

  double width_, height_;
  std::vector<GridLabelBox> placed_;
  // The boxes kept clear, as the upright boxes around them: lower-left and
  // upper-right corners.
  std::vector<std::pair<SheetPoint, SheetPoint>> keptClear_;
};

}  // namespace cad
