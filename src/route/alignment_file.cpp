/*
 * Offers the route's alignment file as a three-item menu: write it, read it, or open it in the
 * editor, all with the .RSN extension. The menu saves the settings' job name ZA before asking.
 * Every item puts ZA back before leaving. The editor item then returns to this menu, and the other
 * two return to the route menu.
 */
#include "route/alignment_file.h"

#include <array>
#include <cmath>
#include <string>

#include "core/app.h"
#include "files/coordinate_management.h"
#include "files/file_dialogs.h"
#include "files/line_file.h"
#include "route/route_menu.h"
#include "runtime/console.h"
#include "ui/input.h"

namespace {

// The job name the menu found is put back by every item: neither dialog
// renames the job.
Jump BackToRouteMenu(App& app) {
  app.settings.ZA = app.route.SavedJobName;
  return {RouteMenu};
}

constexpr std::array<Entry, 3> kChoices = {WriteRouteFile, ReadRouteFile, EditRouteFile};

}  // namespace

Jump AlignmentFileMenu(App& app) {
  app.job.FileExtension = ".RSN";
  app.route.SavedJobName = app.settings.ZA;
  RtPrintStr(" 線形ﾌｧｲﾙ 1:ｶｷｺﾐ  2:ﾖﾐｺﾐ  3:ｴﾃﾞｨﾀ ", false);
  app.input.GuideNumber = 282;
  InputMenuChoice(app);
  app.job.FileMenuChoice = app.input.AnswerValue;
  const double rounded = std::round(app.job.FileMenuChoice);
  // The answer is rounded first, so 1.4 picks item 1 and 2.6 picks item 3. Anything outside 1 to
  // 3, including 0, goes back to the route menu.
  if (rounded >= 1 && rounded <= static_cast<double>(kChoices.size())) {
    return {kChoices[static_cast<std::size_t>(rounded) - 1]};
  }
  return BackToRouteMenu(app);
}

Jump WriteRouteFile(App& app) {
  ShowSaveFileDialog(app);
  // An empty path means the save dialog gave no file, so nothing is opened or written.
  if (!app.job.ChosenFilePath.empty()) {
    OpenOutputFileFresh(app);
    WriteRouteAndProfileRecords(app);
  }
  return BackToRouteMenu(app);
}

Jump ReadRouteFile(App& app) {
  if (files::ChooseFileToRead(app)) {
    files::EndRead(app, LoadRouteFile(app, app.shell.JobFolder + app.settings.ZA + ".RSN"));
  }
  return BackToRouteMenu(app);
}

Jump EditRouteFile(App& app) {
  OpenFileInEditor(app);
  app.settings.ZA = app.route.SavedJobName;
  return {AlignmentFileMenu};
}
