/*
 * Draws the section's frame on paper: the datum line with its level, the table of item rows with
 * their names, the height scale, the scale triangle and the flags of points whose profile code is
 * "2". FrameWriter works out the frame's edges once from the chainage window and margins, then
 * Write draws each part in a fixed order. Every line and text goes through the SectionPlot's
 * shared fields (line ends, text position, text, size and angle) before the frame writer is
 * called, so a field set for one part carries into the next until it is set again.
 */
#include "profile/section_frame.h"

#include <cmath>

#include "core/app.h"
#include "core/numeric.h"
#include "profile/dxf_writers.h"
#include "profile/single_precision.h"
#include "runtime/numtext.h"
#include "runtime/text.h"

namespace profile {

namespace {

// The height scale stops after this many one-metre passes: a typed top far
// above the datum would otherwise draw for ever (and beyond 2^53 h + 1 is h).
constexpr int kMostTickPasses = 10000;
// The start of the previous flag's position before the first flag.
constexpr double kNoFlag = 9999999;

// The number of characters of a CP932 text, a double-byte one counting one.
int CharacterCount(std::string_view s) {
  // A lead byte followed by a trail byte counts as one character; a lead byte at the very end
  // counts alone, so "A" plus one double-byte character gives 2.
  int n = 0;
  for (size_t at = 0; at < s.size(); ++n) {
    const bool pair = rt::IsLeadByte(static_cast<unsigned char>(s[at])) && at + 1 < s.size() &&
                      rt::IsTrailByte(static_cast<unsigned char>(s[at + 1]));
    at += pair ? 2 : 1;
  }
  return n;
}

// The frame's edges on paper (mm): the table's left and right, the row-name
// column's right (the height scale's axis), the value band's left, the datum.
struct FrameEdges {
  double xL, xE, xN, xV, yD;
};

class FrameWriter {
 public:
  // The row-name column is 30 mm wide, ending one row spacing short of it. For example, with xL =
  // 100 and spacing 2, xN = 128 and xV = 130, and the value band starts after that gap.
  explicit FrameWriter(SectionPlot& plot) : plot_(plot), s_(plot.app.profile) {
    e_.xL = SectionPaperX(plot, s_.ProfileStartChainage) - s_.ProfileStartMargin - 30;
    e_.xE = SectionPaperX(plot, s_.ProfileEndChainage) + s_.ProfileEndMargin;
    e_.xN = e_.xL + 30 - s_.ProfileRowSpacing;
    e_.xV = e_.xN + s_.ProfileRowSpacing;
    e_.yD = s_.ProfileDatumY;
  }

  void Write() {
    // The angle is reset first because Text draws at whatever angle the plot still holds.
    plot_.ProfileTextAngle = 0;
    Line(e_.xL, e_.yD, e_.xE, e_.yD);
    TextSize(SinglePrecision(2.8f), SinglePrecision(0.7f));
    Text(e_.xL, e_.yD, "DL=" + Decimals(s_.ProfileDatumLevel, 4, 10));
    ItemTable();
    HeightScale();
    ScaleTriangle();
    Flags();
  }

 private:
  // Each call overwrites the plot's line fields, so they hold only the latest line.
  void Line(double x1, double y1, double x2, double y2) {
    plot_.ProfileLineX1 = x1;
    plot_.ProfileLineY1 = y1;
    plot_.ProfileLineX2 = x2;
    plot_.LineEndY = y2;
    WriteProfileFrameLine(plot_);
  }
  void Text(double x, double y, const std::string& text) {
    plot_.StationPaperX = x;
    plot_.LineStartY = y;
    plot_.RowValueText = text;
    WriteProfileFrameText(plot_);
  }
  void TextSize(double height, double width) {
    plot_.ProfileTextHeight = height;
    plot_.ProfileTextWidth = width;
  }
  std::string Decimals(double value, int item, double width) const {
    return RtTrim(FormatDecimalsRight(value, s_.ProfileItemDigits(item), width));
  }

  void ItemTable() {
    // Rows stack downward from the datum minus the gap, with one row spacing between them.
    double top = e_.yD - s_.ProfileDatumGap;
    plot_.ProfileTextHeight = 5;
    const int last = static_cast<int>(s_.ProfileLastRow);
    for (int r = 0; r <= last; ++r) {
      const double height = s_.ProfileRowHeight(r);
      const double bottom = top - height;
      for (const double y : {top, bottom}) {
        // Horizontal lines skip the span from xN to xV, leaving the spacing gap open between the
        // name column and the value band.
        Line(e_.xL, y, e_.xN, y);
        Line(e_.xV, y, e_.xE, y);
      }
      for (const double x : {e_.xL, e_.xN, e_.xV, e_.xE}) Line(x, bottom, x, top);
      const std::string& name = s_.ProfileItemName(s_.ProfileRowItem(r));
      // A row without a name gets no text.
      if (!name.empty()) {
        // The name is squeezed to fill 5 mm. For example, 4 characters with factor 1 give a width
        // of 1.25.
        plot_.ProfileTextWidth = RowNameWidthOf(name, plot_.TextWidthFactor);
        Text(e_.xL + 2, bottom + height / 2 - 2.5, name);
      }
      top = bottom - s_.ProfileRowSpacing;
    }
  }

  void HeightScale() {
    const App& app = plot_.app;
    TextSize(SinglePrecision(2.8f), SinglePrecision(0.7f));
    const double f = TickFactorOf(app.lines.ScaleDenominator * app.view.VerticalRatio);
    // The factor is kept in the profile state.
    plot_.app.profile.ProfileTickFactor = f;
    const std::vector<ScaleTick> ticks = ScaleTicksOf(app, s_.ProfileDatumLevel, s_.ProfileScaleTop, f);
    for (const ScaleTick& t : ticks) {
      const double y = SectionPaperY(plot_, t.height);
      Line(e_.xN, y, e_.xN - (t.tick == Tick::Long ? 15 : 5), y);
      if (t.tick == Tick::Long) Text(e_.xN - 15, y, Decimals(t.height, 4, 10));
    }
    // The axis runs from the datum up to the highest tick; with no ticks there is no axis.
    if (!ticks.empty()) Line(e_.xN, e_.yD, e_.xN, SectionPaperY(plot_, ticks.back().height));
  }

  void ScaleTriangle() {
    const App& app = plot_.app;
    const double xL = e_.xL, yD = e_.yD;
    Line(xL - 5, yD + 10, xL + 10, yD + 10);
    TextSize(SinglePrecision(2.5f), SinglePrecision(0.7f));
    const double scale = app.lines.ScaleDenominator;
    Text(xL - 2, yD + 6.5, "1:" + RtTrim(RtStr(std::floor(scale + 0.5))));
    Line(xL + 10, yD + 30, xL + 10, yD + 10);
    plot_.ProfileTextAngle = 90;
    Text(xL + 13, yD + 13, "1:" + RtTrim(RtStr(std::floor(scale * app.view.VerticalRatio + 0.5))));
    // The vertical ratio's text stands at 90 degrees; the angle returns to 0 afterwards.
    plot_.ProfileTextAngle = 0;
    Line(xL + 10, yD + 30, xL - 5, yD + 10);
  }

  void Flags() {
    const points::Store& p = plot_.app.points;
    double previousX = kNoFlag, previousTop = kNoFlag, previousLength = 0;
    // Flags are walked from the highest point number down, each compared with the one drawn just
    // before it.
    for (int j = static_cast<int>(p.PointCount()); j >= 1; --j) {
      const std::string& attribute = p.PointAttribute(j);
      if (attribute.size() < 2 || attribute[1] != '2') continue;
      const double x = SectionPaperX(plot_, p.PointY(j));
      const double foot = SectionPaperY(plot_, p.PointX(j)) + 50;
      // A flag within the previous text's length of the previous flag is lifted 5 mm above that
      // flag's top. The first flag never is, since the previous length starts at 0.
      const double top = FlagRaised(previousX, x, previousLength) ? previousTop + 5 : foot + 50;
      Line(x, foot, x, top);
      const std::string text = FlagTextOf(p.PointY(j), attribute, plot_.StationInterval,
                                          s_.ProfileFlagNumbers == 1, s_.ProfileItemDigits(3));
      const double length =
          FlagLengthOf(text, plot_.ProfileTextHeight, plot_.ProfileTextWidth, plot_.TextWidthFactor);
      Line(x + length * CosDegrees(20), top + length * SinDegrees(20), x, top);
      // The angle stays at 20 after Write returns.
      plot_.ProfileTextAngle = 20;
      Text(x, top, text);
      previousX = x;
      previousTop = top;
      previousLength = length;
    }
  }

  SectionPlot& plot_;
  const profile::State& s_;
  FrameEdges e_{};
};

}  // namespace

double TickFactorOf(double scaleTimesRatio) {
  return scaleTimesRatio >= 400 ? SinglePrecision(0.1f) : SinglePrecision(0.2f);
}

Tick TickOf(const App& app, double h, double f) {
  // The tick is Long when h × f, once rounded by RoundHeight, is a whole number. With f = 0.2, h =
  // 15 gives 3.0 (Long) and h = 16 gives 3.2 (Short). With f = 0.1, only every tenth metre is
  // ticked.
  if (RoundHeight(app, h * f - std::floor(h * f + 0.1)) == 0) return Tick::Long;
  return f == SinglePrecision(0.1f) ? Tick::None : Tick::Short;
}

std::vector<ScaleTick> ScaleTicksOf(const App& app, double datumLevel, double top, double f) {
  std::vector<ScaleTick> ticks;
  double h = datumLevel;
  int passes = 0;
  // The scale starts one metre above the datum. It stops once h reaches top, or after
  // kMostTickPasses passes.
  do {
    h += 1;
    const Tick tick = TickOf(app, h, f);
    if (tick != Tick::None) ticks.push_back({h, tick});
  } while (h < top && ++passes < kMostTickPasses);
  return ticks;
}

std::string FlagTextOf(double chainage, std::string_view attribute, double interval, bool numbers,
                       double plusDecimals) {
  std::string text;
  if (numbers) {
    // For example, chainage 125 with interval 20 gives station 6 and plus 5, so the text is
    // "NO.6+" followed by 5 in plusDecimals and two spaces. A plus of 0 adds nothing after the
    // station number.
    const double station = std::floor(chainage / interval);
    text = "NO." + RtTrim(RtStr(station));
    const double plus = chainage - station * interval;
    if (plus != 0) text += "+" + RtTrim(FormatDecimalsRight(plus, plusDecimals, 8)) + "  ";
  }
  // At most 100 bytes of the attribute, from its third byte on, follow the number.
  if (attribute.size() > 2) text += attribute.substr(2, 100);
  return text;
}

double FlagLengthOf(std::string_view text, double height, double width, double textWidthFactor) {
  // The length counts bytes, not characters, and adds 5 mm. For example, 10 bytes × 2.5 × 0.7 × 1
  // + 5 = 22.5.
  return static_cast<double>(text.size()) * height * width * textWidthFactor + 5;
}

bool FlagRaised(double previousX, double x, double previousLength) {
  return std::fabs(previousX - x) < previousLength;
}

double RowNameWidthOf(std::string_view name, double textWidthFactor) {
  const int n = CharacterCount(name);
  return n == 0 ? 0 : 5.0 / n * textWidthFactor;
}

void WriteSectionFrame(SectionPlot& plot) { FrameWriter(plot).Write(); }

}  // namespace profile
