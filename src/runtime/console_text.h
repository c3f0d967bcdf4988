// Text in the console's cells, as the console draws its characters and the
// desktop draws the text being composed in the input method: the console font
// laid out alike on every target, placed in its row by one baseline. Inline,
// so that the desktop module carries its own copy and takes no symbol of the
// program.
#pragma once

#include <pango/pangocairo.h>

#include <string_view>

#include "runtime/console.h"

namespace rt {

class ConsoleText {
 public:
  // A layout for drawing into `cr`.
  explicit ConsoleText(cairo_t* cr) : layout_(pango_cairo_create_layout(cr)) {
    SetFontOptions();
    PangoFontDescription* font = pango_font_description_from_string("IPAGothic, monospace");
    pango_font_description_set_absolute_size(font, 16 * PANGO_SCALE);
    pango_layout_set_font_description(layout_, font);
    pango_layout_set_single_paragraph_mode(layout_, TRUE);
    baseline_ = kCellHeight - FontDescent(font);
    pango_font_description_free(font);
  }
  ~ConsoleText() { g_object_unref(layout_); }
  ConsoleText(const ConsoleText&) = delete;
  ConsoleText& operator=(const ConsoleText&) = delete;

  // Lays out `utf8`; its width in pixels.
  int Lay(std::string_view utf8) {
    pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
    int width = 0;
    pango_layout_get_pixel_size(layout_, &width, nullptr);
    return width;
  }

  // Draws what was laid out last from `x` on, in the row of cells whose top is
  // at `top`, in the source colour of `cr`.
  void Show(cairo_t* cr, double x, double top) const {
    cairo_move_to(cr, x, top + baseline_);
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout_, 0));
  }

 private:
  // The target's own font options are not taken: a window on an X server
  // without font settings hints fully, which leaves the underscore of the
  // console font no pixel at all, and other screens round the metrics and
  // snap the strokes in ways of their own. Grey smoothing, slight hinting and
  // metrics in whole pixels draw the characters alike everywhere, each inside
  // its cell, as the headless picture draws them.
  void SetFontOptions() {
    PangoContext* context = pango_layout_get_context(layout_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout_);
  }

  // The font's descent in whole pixels: the baseline stands that far above
  // the cell's bottom, so that the descenders and the underscore end inside
  // the cell and the rest of the font's height (its ascent) fits above.
  int FontDescent(const PangoFontDescription* font) const {
    PangoFontMetrics* metrics =
        pango_context_get_metrics(pango_layout_get_context(layout_), font, nullptr);
    const int descent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    return descent;
  }

  PangoLayout* layout_;
  int baseline_ = 0;  // below the row's top
};

}  // namespace rt
