// The DXF menu and the life of its drawing: the drawing chosen and made with
// its head, passes appended to its open ENTITIES section, the finish with the
// title, and the CAD program shown the finished drawing between passes.
#pragma once

#include <string>
#include <string_view>

#include "core/control.h"

struct App;

// CAD-menu choice 6: the drawing chosen in the save dialog and made with its
// head, then the DXF menu. A cancelled dialog goes back to the last command's
// menu. The drawing's name does not become the job's: the job keeps its name,
// folder and extension. The open drawing is built in a scratch file beside the
// drawing (dxf::State::ScratchPath); the drawing itself is written whole when
// it is finished or closed, so on disk it is always a complete drawing, or the
// file that was there before. The name is looked at as the dialog left it (free,
// or the file taken there): wherever the drawing is written over it later, a
// file that another program put there meanwhile is asked about first, and
// Cancel keeps it (files::MayReplaceChangedDrawing).
Jump ShowDxfMenu(App& app);
// " 1:初期設定  2:ﾌﾟﾛｯﾄ追加  3:線追加  4:CAD起動 "; Enter, 0, anything outside
// 1-4 (negative answers included) finish the drawing and leave.
Jump ReturnToDxfMenu(App& app);
// Choice 4: the finished drawing shown in the CAD program, then the drawing
// open again for more passes, in its scratch file (ShowDxfMenu's), which holds
// the open drawing meanwhile. A finish that kept another program's file at the
// drawing's name starts no CAD program: the menu again, the drawing open.
Jump LaunchCad(App& app);
// The way out: the drawing finished (unless it stands finished), its scratch
// file removed, the result menu.
Jump ExitDxfMenu(App& app);

// The open drawing made anew with the head only (file 6 closed before and after).
void CreateDxfFile(App& app);
// Choice 1: the open drawing made anew as CreateDxfFile makes it; where it is
// built in a scratch file, in a new one, the old one removed.
void MakeDxfFileAnew(App& app);
// File 6 open for append on the open drawing.
void ReopenDxfForAppend(App& app);
// The default plot when nothing was plotted since the CAD menu, then the
// drawing written as the open drawing with the title, "ENDSEC" and "EOF"; file
// 6 closed. False when the drawing was not written: a file that another
// program put at its name since the program last looked there was asked about
// and kept (files::MayReplaceChangedDrawing).
bool FinishDxfFile(App& app);
// The plot with the plan defaults, when nothing was plotted since the CAD
// menu was shown.
void PlotDxfWithDefaults(App& app);

namespace dxf {

// Runs a step of the DXF menu: when a jump leaves it, the drawing is closed
// with the end of its ENTITIES section and "EOF" (without a title) before the
// jump's target goes on, so that no drawing is left on disk that a DXF reader
// refuses. When a run-time error leaves it (a full disk on the way, say), what
// was built is cut short: it is dropped and the drawing stays byte for byte as
// it was. When the program ends meanwhile (the main window closed, the end of
// the script), the drawing is finished as the menu's exit finishes it
// (FinishDrawingAtProgramEnd).
Jump WhileDrawing(App& app, Jump (*step)(App&));
// The program ends inside the DXF menu: an unfinished drawing gets its title,
// "ENDSEC" and "EOF", as at the menu's exit. No default plot is made, since no
// question can be asked on the way out. File 6 is closed; a failure leaves the
// drawing as far as it was written.
void FinishDrawingAtProgramEnd(App& app);
// An error cut the drawing in the making short: file 6 is closed and the scratch
// file goes, so that the drawing stays as it was. A drawing written in place
// (no scratch file) is closed as CloseUnfinishedDrawing closes it.
void AbandonUnfinishedDrawing(App& app);
// Ends an unfinished drawing with "ENDSEC" and "EOF" and closes file 6; a
// drawing already finished, or missing, is left as it is. The DXF output is
// being left: its scratch file goes.
void CloseUnfinishedDrawing(App& app);

// The DXF menu's choice of an answer: rounded half away from zero; 0 for every
// answer that leaves (0, negative, above 4, not a number).
int MenuChoiceOf(double answer);

// The title of a drawing: the date "yy/mm/dd", the job name and the scale in
// full-width characters, then the origin and the rotation (FormatAngle's text).
// The scale is the one the drawing is made at, a fraction included ("S=1/
// 10.9"), in the number form with its leading blank.
std::string TitleTextOf(std::string_view date, std::string_view jobName, double scale,
                        double originX, double originY, std::string_view formattedAngle);

// The program that shows a drawing: the CAD program of KRN_CAD, else VX when it
// is a program of this host, else "librecad" when installed; empty when none
// can be started.
std::string CadProgramFor(const std::string& vx);

// The name under which a drawing changed in the CAD program is kept: the
// drawing's name with "_CAD" before its extension.
std::string CadCopyPath(std::string_view drawingPath);

// Copies the drawing (the CAD program's edits in it) beside it at CadCopyPath,
// or, where that name is taken (an earlier session's copy), at the first free
// "NAME_CAD-1.DXF", "NAME_CAD-2.DXF", ...: a new file, never over one that
// stands there or that another program puts there meanwhile
// (rt::CopyToFreeName, the rule of the kept files), written whole with the
// termination signals held. Returns the path of the copy, in the folder as
// given. A copy that cannot be made is raised as a write's error, by the
// name CadCopyPath gives.
std::string KeepCadCopy(const std::string& drawingPath);

}  // namespace dxf
