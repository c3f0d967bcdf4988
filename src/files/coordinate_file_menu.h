// The coordinate-file menu and the job loading: a job is saved as a point-list
// file with its connection-line file (.SEN) beside it and opened again from them.
#pragma once

#include <string>
#include <string_view>

#include "core/control.h"

struct App;
class RtError;

// " ﾌｧｲﾙ 1:ｶｷｺﾐ  2:1ﾌﾞｶｷｺﾐ  3:ﾖﾐｺﾐ  4:ﾂｲｶﾖﾐｺﾐ  5:ｴﾃﾞｨﾀ ": write all points with
// the connection-line file, write a block, read in place of the job, read after
// the last point, edit a file. Sets FirstPointToSave, FirstVertexToSave and
// FileExtension ".PRN"; FileMenuChoice and SubmenuChoice take the answer.
Jump CoordinateFileMenu(App& app);

// Save dialog, the points (all, or a block for SubmenuChoice 2) to the chosen
// file, the connection-line file for choice 1, then the result menu. The two
// files replace the old ones together, once both are written. A save that
// cannot be made leaves both files and the job as they were and returns to the
// menu with the reason: a read-only point or connection-line file and a folder
// that takes no new file are refused in the dialog, which comes again; a full
// disk, a coordinate too wide for the file and other refused writes are told
// after the fact. Before it overwrites a job file whose read was refused, the
// save asks (default N).
Jump WriteCoordinateFile(App& app);

// SelectionList := every point 1 to PointCount (none in an empty job), or a
// chosen block when SubmenuChoice is exactly 2; then OpenOutputFileFresh.
void ChoosePointsAndOpenOutput(App& app);
// The block selection, then OpenOutputFileFresh; nothing chosen goes to the
// result menu instead of returning.
void SelectBlockAndOpenOutput(App& app);

// Open dialog, then the file's points replace the job (OpenCoordinateFile) or
// follow its last point (AppendCoordinateFile, which keeps the parcel work file).
Jump OpenCoordinateFile(App& app);
Jump AppendCoordinateFile(App& app);

// Loads JobFolder + ZA + FileExtension: the parcel work file "K.D" is emptied,
// the points are stored from 1 on (FileMenuChoice 3) or after PointCount, the
// loading message is shown, the connection-line file is read unless appending,
// and the names are normalised and plotted on the way to the result menu.
// A file that is missing or cannot be read is reported with its name (and the
// line) and changes nothing: it is read whole before the job is touched.
Jump LoadCoordinateFile(App& app);

// Empties the point, line and route tables for a new job: every point gets its
// default name, LineVertexCount 0. PointCount, the selection, RouteLabel, the
// settings and the files are not touched.
void ClearAllData(App& app);

namespace files {

// The save dialog of WriteCoordinateFile, until a file is chosen that can be
// saved with its connection-line file (each refused choice dropped,
// files::DropRefusedSave); false when it was cancelled.
bool ChoosePointFileToSave(App& app);
// WriteCoordinateFile after its dialog, for the file in hand (JobFolder + ZA +
// FileExtension): true when written. A save that was refused has been told
// (and waited for), and the save in hand dropped (files::DropRefusedSave: the
// job's path as it was before its dialog); other run-time errors are raised,
// the save in hand dropped as well.
bool WriteJobPointFiles(App& app);

// Opens the job file in hand (JobFolder + ZA + FileExtension) as file 1 for
// reading, or says why it cannot be read (missing, a folder, not readable) with
// its name and throws JobReadRefused (point_list.h); nothing was changed.
void OpenJobFileToRead(App& app);

// A job file that cannot be read: said once in the main window, " " + the
// file's name + `reason` and that the job was left as it was; throws
// JobReadRefused (point_list.h).
[[noreturn]] void RefuseJobFile(const App& app, std::string_view reason);

// Ends a job read that was refused and told: the job path as it was before
// the file was named (DropUnlandedRead), a wait for Enter, then the result menu.
[[noreturn]] void EndRefusedRead(App& app);

// Errors of a save that the system refused (a full disk or file size limit, a
// medium that failed, no permission, a missing folder, a bad name, a coordinate too wide for the
// file, another program saving into the folder), or that the user stopped (a file changed since it was read, kept):
// the files stay as they were and the job in memory is kept, so the user hears
// why and goes on.
bool IsRefusedSave(int errorNumber);
// Says which file could not be written and why (a coordinate too wide for the
// file was named where it was found), that the save stopped and what it left
// (SayWhatTheStoppedSaveLeft), and waits for Enter; a save the user stopped is
// only said to have stopped. The file named is the one whose rename failed,
// when a group's did (`error`'s stopped group), else the one being written
// (`writing`), or, when another program saving into the folder refused the
// whole save, the file the user saved (`saved`).
void ReportRefusedSave(App& app, const RtError& error, const std::string& writing, const std::string& saved);
// The lines that end the report of a save that `error` stopped, after what
// failed: " " + `stopped` + "ファイルは元のままです。" when none of its files
// changed; after a group's rename that failed once others of the group had
// landed, `stopped`, the files saved, and the files left as they were, each
// on a line of its own, never that the files are as they were. Then, when the
// group's stop could be neither marked nor noted, that a later start may
// complete it.
void SayWhatTheStoppedSaveLeft(const RtError& error, std::string_view stopped);

// The parcels of the previous job are gone: the parcel work file "K.D" is made
// anew, empty. A file that cannot be replaced (read-only, a full disk) is an
// error of that file and keeps what it held.
void EmptyParcelWorkFile(App& app);
}  // namespace files
