// The program shell's entries and routines: start-up, the main menu and its small
// commands, the error handler and the status header.
// Entries (Jump f(App&)) are reached by jumps and never return; routines
// (void f(App&)) are called and return.
#pragma once

#include "core/control.h"
#include "runtime/errors.h"

struct App;

// Start-up: runs once and never returns (it ends in the result menu or a reader).
Jump ProgramStart(App& app);

// Main menu and the jump targets beside it.
Jump MainMenu(App& app);
Jump RepeatLastCommand(App& app);
Jump EndProgram(App& app);
// Removes the work files that live only while the program runs.
void RemoveWorkFiles(App& app);
// Asked by command 11 and the main window's close request once the end is
// confirmed: true when nothing that no file holds would be lost, or the user
// ends without saving, or the job was saved as asked; false to go back where
// the user was. When nobody can answer (the input ended) it says on standard
// error which changes are dropped, and lets the program end.
bool MayEndProgram(App& app);
// Runs the program from start-up on and returns its exit status. An end that
// does not pass the end's question (the end of the script that no close
// request ended, a script error, an error no trap takes, any other failure)
// still closes the files, says on standard error which changes it drops and
// removes the work files, then goes on to the caller as it came.
int RunProgram(App& app);
Jump SearchPointArea(App& app);
Jump PlotAllPoints(App& app);
Jump NormalizeNamesThenPlot(App& app);
// The main error handler and arming it as the run-time error trap.
void MainErrorHandler(App& app, const RtError& error);
void ArmMainErrorHandler(App& app);
// The handler's report of an error that it does not pass over: the place, the
// number and its guide text, then a wait for Enter. An error raised while it
// waits (by a function key, a click, a close request) is reported in its turn.
// The caller decides where the program goes on.
void ReportRunTimeError(App& app, const RtError& error);

// What every pass of the main menu brings back to its starting point before the
// command chosen runs (a save among them): the first line vertex ends no
// segment, no new points are held, the CAD drawing and its printer are set up
// again.
void ResetPassState(App& app);

// Status header and run-state reset.
void ResetRunState(App& app);
void ShowStatusHeader(App& app);
// The main window's caption with the job's name, as the main menu gives it.
void CaptionMainWindowWithJob(App& app);

// Fills the slots of the program's routine table (core/routines.h) from every
// folder. Runs once, before the first App.
void InstallProgramRoutines();

