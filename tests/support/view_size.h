// A dynamic view of a fixed size for the tests of the view transform, whatever
// the view's window measures.
#pragma once

#include "ui/state.h"

namespace view_size {

// The view 1000 units wide and 2000 high.
inline void SetSize(ui::ViewState& v) {
  v.ViewHeight = 2000;
  v.ViewWidth = 1000;
  v.ViewHalfHeight = 1000;
  v.ViewHalfWidth = 500;
}

// The same at scale 1, its origin at ground (0, 0).
inline void SetUnitView(ui::ViewState& v) {
  SetSize(v);
  v.ViewScale = 1;
  v.ViewOriginX = 0;
  v.ViewOriginY = 0;
}

}  // namespace view_size
