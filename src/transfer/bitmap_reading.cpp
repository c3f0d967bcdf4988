#include "transfer/bitmap_reading.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/app.h"
#include "core/routines.h"
#include "files/file_dialogs.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/graphics.h"
#include "runtime/windows.h"
#include "transfer/link.h"
#include "transfer/point_reading.h"
#include "transfer/start_number.h"
#include "ui/input.h"
#include "ui/redraw.h"

namespace transfer {

double BackgroundPictureFit(double areaWidth, double areaHeight, double width, double height) {
  return height / width < areaHeight / areaWidth ? areaWidth / width : areaHeight / height;
}

}  // namespace transfer

namespace {

constexpr RtWindowId kView = RtWindowId::View;
// The part of the view's outer size the picture may fill.
constexpr double kFrameWidth = 30;
constexpr double kFrameHeight = 100;

// Fits the loaded picture into the view's outer size less its frame and draws
// the view with it at once: a redraw left pending would be withdrawn by the
// first key of the name typed ahead, and the picture would not be there to
// click on.
void FitBackgroundPicture(App& app) {
  ui::ViewState& v = app.view;
  // A window shrunk below the frame still gives the picture a size.
  const double areaWidth = std::max(RtWindowOuterWidth(kView) - kFrameWidth, 1.0);
  const double areaHeight = std::max(RtWindowOuterHeight(kView) - kFrameHeight, 1.0);
  v.BackgroundPictureScale =
      transfer::BackgroundPictureFit(areaWidth, areaHeight, RtBitmapWidth(v.BitmapPicture, kView),
                                     RtBitmapHeight(v.BitmapPicture, kView));
  v.BackgroundPictureLoaded = 1;
  RedrawView(app);
}

// Why the chosen file gives no picture, and a wait for Enter so that it is read
// before the menu comes back.
void ReportNoPicture(App& app, std::initializer_list<std::string> lines) {
  RtColor(2);
  for (const std::string& line : lines) RtPrintStr(line, true);
  RtColor(7);
  WaitBeforeTheMenu(app);
}

// The file's name as the messages show it, without its folder.
std::string NameOfFile(const std::string& path) {
  const files::JobPath parts = files::SplitJobPath(path);
  return parts.name + parts.extension;
}

// The picture of the file chosen in the open dialog; false when cancelled, or
// when the file is gone, holds no picture the runtime reads, is larger than the
// program will hold, or may not be read (each said with a wait for Enter).
bool LoadBackgroundPicture(App& app) {
  ui::ViewState& v = app.view;
  v.BitmapPicture = RtBitmap();
  v.BackgroundPictureLoaded = 0;
  app.input.ViewRedrawPending = 1;
  const std::string path = ChooseSideFile(app, ShowOpenFileDialog, ".BMP");
  if (path.empty()) return false;
  try {
    if (RtLoadPicture(v.BitmapPicture, path)) return true;
    ReportNoPicture(app, {" 画像ファイルがありません"});
  } catch (const RtError& error) {
    if (error.number() == kErrIllegalArgument) {
      ReportNoPicture(app, {" " + NameOfFile(path) + " は、このプログラムで読める画像ではありません。",
                            " BMP・PNG・SVG の画像を選んでください。"});
    } else if (error.number() == kErrAccessDenied) {
      ReportNoPicture(app, {" " + NameOfFile(path) + " を読む権限がありません。"});
    } else if (error.number() == kErrOutOfMemory) {
      ReportNoPicture(app, {" " + NameOfFile(path) + " は大きすぎて読めません。",
                            " 画素数を減らした画像を選んでください。"});
    } else {
      throw;
    }
  }
  v.BitmapPicture = RtBitmap();
  return false;
}

// Stores a point at each click until an answer that is no click.
void PickPoints(App& app, std::string& name) {
  ui::InputState& in = app.input;
  for (;;) {
    if (!transfer::RoomForReadPoint(app)) JumpTo(EntryOf(Routines().ShowResultMenu));
    RtPrintUsingNum("##### &              &", {app.transfer.RegistrationNumber, name}, true);
    RtPrintStr(" 読取り ＯＫ", false);
    in.GuideNumber = 245;
    InputCoordinatePick(app);
    if (in.Answer != "F") return;
    app.points.WorkPointX = in.PointerX;
    app.points.WorkPointY = in.PointerY;
    transfer::StoreReadPoint(app, name);
    name = transfer::NameAfter(app, name);
  }
}

}  // namespace

Jump BitmapPointReading(App& app) {
  if (!LoadBackgroundPicture(app)) return {EntryOf(Routines().RepeatLastCommand)};
  FitBackgroundPicture(app);
  for (;;) {
    app.points.CoordinateLabelX = "X=";
    app.points.CoordinateLabelY = "Y=";
    std::string name;
    if (!transfer::AskReadingName(app, "読取り自動点名[Q]= ", name)) {
      return {EntryOf(Routines().ShowResultMenu)};
    }
    AskRegistrationStartNumber(app);
    PickPoints(app, name);
  }
}
