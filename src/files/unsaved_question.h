// The question before changes that no file holds are dropped, at the end of the
// program or by a read of another job in place of this one, and the save of the
// job that it offers.
#pragma once

#include "files/unsaved.h"

struct App;

namespace files {

// Asks whether to drop `unsaved` (something must be in it): a box names it and
// asks to end (or read) without saving, with Cancel as its default button. OK
// gives true. Cancel offers the save of everything that has a file (SavePlan:
// the job to the file it was last saved to or read from, or to one chosen in
// the save dialog; with a SIMA job file the parcels and the land survey table;
// the field book to its own file), naming each file, OK its default. What has
// no file after that is named with where to save it, and gives false: no run of
// default answers drops a change. True only when nothing of `unsaved` is left
// unsaved; false, and the caller goes back where the user was, otherwise.
bool MayDropUnsaved(App& app, const UnsavedChanges& unsaved, DroppedBy by);

// Before a read replaces the job in memory: asks MayDropUnsaved about what the
// read would drop (the job's points and lines, the parcels, and the land survey
// table when `tableToo`), only when some of it is unsaved. True when the read
// may go on. The file menu's choices and the extension are as they were.
bool MayReplaceJob(App& app, bool tableToo);

}  // namespace files
