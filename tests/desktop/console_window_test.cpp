// The console window as its draw handler draws it, on targets with the font
// options a desktop's window may carry: every character keeps its pixels in
// its own cells.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/console.h"
#include "runtime/desktop_internal.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "support/u8.h"

namespace {

constexpr int kInk = 15;  // white
constexpr int kPaper = 0;  // on black
constexpr uint32_t kPaperRgb = 0x000000;

// A character printed on the console: its first cell and how many it takes.
struct PrintedCharacter {
  std::string utf8;
  int column;
  int row;
  int cells;
};

// Prints the printable ASCII characters and a few kanji from row 1 on, each
// with a blank cell after it and a blank row under its row, so that a pixel
// a glyph sets outside its cells falls in a blank one.
std::vector<PrintedCharacter> PrintEveryCharacter() {
  std::vector<std::string> characters;
  for (char c = 0x21; c <= 0x7E; ++c) characters.emplace_back(1, c);
  for (const char8_t* kanji : {u8"仕", u8"事", u8"名", u8"点", u8"境"}) {
    characters.push_back(U8(kanji));
  }
  RtColor(kInk, kPaper);
  std::vector<PrintedCharacter> printed;
  int column = 1;
  int row = 1;
  for (const std::string& utf8 : characters) {
    const std::string cp932 = rt::Utf8ToCp932(utf8);
    const int cells = static_cast<int>(cp932.size());
    if (column + cells >= rt::kConsoleColumns) {
      column = 1;
      row += 2;
    }
    RtLocate(column, row);
    RtPrintStr(cp932, false);
    printed.push_back({utf8, column, row, cells});
    column += cells + 1;
  }
  RtLocate(0, rt::kConsoleRows - 1);  // the text cursor's bar away from them
  return printed;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The font options a window's surface may carry, given to the drawing's
// context, which a layout made for it takes alike.
struct TargetFonts {
  const char* what;
  cairo_antialias_t antialias;
  cairo_hint_style_t hinting;
  cairo_hint_metrics_t metrics;
};

Surface DrawnConsoleWindow(const TargetFonts& fonts) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                             rt::kConsoleColumns * rt::kCellWidth,
                                             rt::kConsoleRows * rt::kCellHeight),
                  cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, fonts.antialias);
  cairo_font_options_set_hint_style(options, fonts.hinting);
  cairo_font_options_set_hint_metrics(options, fonts.metrics);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  rt::DrawConsoleWindow(cr, *CurrentRuntime().console, "");
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  return surface;
}

// Pixels of ink (not the paper's colour) of the cells around a character,
// counted inside its own cells and outside them.
struct InkCount {
  int inside = 0;
  int outside = 0;
};

InkCount InkAround(cairo_surface_t* surface, const PrintedCharacter& c) {
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int left = c.column * rt::kCellWidth;
  const int right = (c.column + c.cells) * rt::kCellWidth;
  const int top = c.row * rt::kCellHeight;
  const int bottom = top + rt::kCellHeight;
  InkCount count;
  for (int y = top - rt::kCellHeight; y < bottom + rt::kCellHeight; ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = left - rt::kCellWidth; x < right + rt::kCellWidth; ++x) {
      if ((line[x] & 0xFFFFFF) == kPaperRgb) continue;
      const bool inside = x >= left && x < right && y >= top && y < bottom;
      ++(inside ? count.inside : count.outside);
    }
  }
  return count;
}

TEST(ConsoleWindow, EveryCharacterIsDrawnInsideItsCellsWhateverTheTargetsFontOptions) {
  Runtime runtime;
  RuntimeScope scope{runtime};
  const std::vector<PrintedCharacter> printed = PrintEveryCharacter();
  const TargetFonts targets[] = {
      {"a window on an X server without font settings", CAIRO_ANTIALIAS_GRAY,
       CAIRO_HINT_STYLE_FULL, CAIRO_HINT_METRICS_ON},
      {"GTK's settings on such a server", CAIRO_ANTIALIAS_GRAY, CAIRO_HINT_STYLE_MEDIUM,
       CAIRO_HINT_METRICS_ON},
      {"slight hinting on a screen of coloured subpixels", CAIRO_ANTIALIAS_SUBPIXEL,
       CAIRO_HINT_STYLE_SLIGHT, CAIRO_HINT_METRICS_ON},
      {"no hinting, metrics unrounded", CAIRO_ANTIALIAS_DEFAULT, CAIRO_HINT_STYLE_NONE,
       CAIRO_HINT_METRICS_OFF},
  };
  for (const TargetFonts& fonts : targets) {
    const Surface surface = DrawnConsoleWindow(fonts);
    for (const PrintedCharacter& c : printed) {
      const InkCount ink = InkAround(surface.get(), c);
      EXPECT_GT(ink.inside, 0) << "\"" << c.utf8 << "\" has no pixel, on " << fonts.what;
      EXPECT_EQ(ink.outside, 0) << "\"" << c.utf8 << "\" leaves its cells, on " << fonts.what;
    }
  }
}

}  // namespace
