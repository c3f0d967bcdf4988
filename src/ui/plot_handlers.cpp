/*
 * Pans and zooms the plot browser's view from the mouse by changing PlotScale and the plot
 * origins, and finds the mark symbol of the point being drawn. The handlers only change the
 * transform and set ViewRedrawPending, and the browser's next polling round redraws. Which origin
 * is vertical follows PlotOrientation.
 */
#include "ui/plot_handlers.h"

#include "core/app.h"
#include "runtime/console.h"
#include "runtime/text.h"
#include "runtime/windows.h"
#include "ui/picks.h"
#include "ui/plot_geometry.h"
#include "ui/view.h"

namespace {

// The vertical and horizontal origins of the plot: which of PlotOriginX and
// PlotOriginY holds each role depends on the orientation.
double& VerticalOrigin(ui::ViewState& v) {
  // With the normal orientation (-1) PlotOriginX is the vertical origin, as LineViewY uses it.
  return v.PlotOrientation == -1 ? v.PlotOriginX : v.PlotOriginY;
}
double& HorizontalOrigin(ui::ViewState& v) {
  return v.PlotOrientation == -1 ? v.PlotOriginY : v.PlotOriginX;
}

}  // namespace

void GetPointMarkSymbol(App& app) {
  ui::ViewState& v = app.view;
  v.PointMarkText = RtMid(app.points.PointAttribute(v.PlotPoint), 2, 1);
  MarkCodeToSymbol(app);
}

void StartPanDrag(App& app) { StartDrag(app, app.input.PickAnswered); }

void EndPanDrag(App& app) {
  ui::InputState& in = app.input;
  ui::ViewState& v = app.view;
  // Only a release after a recorded press pans.
  if (in.PickAnswered == 1) {
    in.ViewRedrawPending = 1;
    RtCls(RtWindowId::View);
    // With DragStartX 100 and PointerX 80 the vertical origin grows by 20, bringing the ground
    // under the press to the release.
    VerticalOrigin(v) += in.DragStartX - in.PointerX;
    HorizontalOrigin(v) += in.DragStartY - in.PointerY;
  }
  v.PlotResumeIndex = v.PlotIndex;
  RtActivateWindow(RtWindowId::Main);
}

void ZoomInAtMouse(App& app) {
  ui::InputState& in = app.input;
  ui::ViewState& v = app.view;
  v.PlaneHorizontal = in.PointerY;
  v.PlaneVertical = in.PointerX;
  // Drawing divides by PlotScale, so 0.6 enlarges the plot around the pointer's ground point.
  v.PlotScale *= 0.6;
  RecentreOnPlanePoint(app);
  in.ViewRedrawPending = 1;
  RtActivateWindow(RtWindowId::Main);
}

void ZoomOutAtMouse(App& app) {
  ui::InputState& in = app.input;
  ui::ViewState& v = app.view;
  double& vertical = VerticalOrigin(v);
  double& horizontal = HorizontalOrigin(v);
  // Each origin moves away from the pointer by half its offset: origin 100 and pointer 140 give
  // 80.
  vertical -= (in.PointerX - vertical) / 2;
  horizontal -= (in.PointerY - horizontal) / 2;
  v.PlotScale *= 1.5;
  v.PlotResumeIndex = v.PlotIndex;
  RtCls(RtWindowId::View);
  in.ViewRedrawPending = 1;
  RtActivateWindow(RtWindowId::Main);
}
