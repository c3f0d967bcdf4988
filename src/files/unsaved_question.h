// The question before changes that no file holds are dropped, at the end of the
// program or by a read of another job in place of this one, and the save of the
// job that it offers.
#pragma once

#include "files/unsaved.h"

struct App;

namespace files {

// Asks whether to drop `unsaved` (something must be in it): a box names it and
// asks to end (or read) without saving, with Cancel as its default button. OK
// gives true. Cancel, when the job's points and lines are among the changes,
// offers to save them to the file they were last saved to or read from (a SIMA
// file keeps the parcels too), or to a file chosen in the save dialog: true when
// they were saved. Otherwise false, and the caller goes back where the user was.
// Parcels, the land survey table and the field book are only named: they need
// their own files, which the user goes back to write.
bool MayDropUnsaved(App& app, const UnsavedChanges& unsaved, DroppedBy by);

// Before a read replaces the job in memory: asks MayDropUnsaved about what the
// read would drop (the job's points and lines, the parcels, and the land survey
// table when `tableToo`), only when some of it is unsaved. True when the read
// may go on. The file menu's choices and the extension are as they were.
bool MayReplaceJob(App& app, bool tableToo);

}  // namespace files
