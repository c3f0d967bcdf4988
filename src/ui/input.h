// The one input routine behind every question. The caller prints its prompt,
// sets GuideNumber and calls an entry; the answer comes back in Answer,
// AnswerValue, AnswerCopy and RawAnswer.
#pragma once

#include <string_view>

#include "ui/picks.h"

struct App;

void InputText(App& app);
void InputPointName(App& app);
void InputMenuChoice(App& app);
void InputDistance(App& app);
void InputDirection(App& app);
void InputDirectionH(App& app);
void InputWithMarker(App& app);
void InputCoordinatePick(App& app);
// Prints " メニューに戻ります" and waits for Enter (the answer is ignored), so that
// the lines printed before are read before a menu clears the screen.
void WaitBeforeTheMenu(App& app);
// A yes-or-no question: prints `prompt` (its choices and default, such as
// "メモリーをクリアします[Y,N]Y ") without a line end, sets GuideNumber and
// reads the answer with InputPointName. "Y" or "N" in either case, blanks
// around it ignored, decides; Enter alone takes the default (`defaultYes`).
// Any other answer is said to be neither and the question is asked again, so
// that a typing slip never answers a question that throws work away.
bool AskYesNo(App& app, std::string_view prompt, int guideNumber, bool defaultYes);
// The prompt and the value in hand after it (in the number form of the
// console); an answer replaces the value with its number, Enter keeps it.
void AskKeepingValue(App& app, std::string_view prompt, double& value, int guide);
// The same for a height: the value in hand is shown rounded as heights are.
void AskKeepingHeight(App& app, std::string_view prompt, double& value, int guide);
// The options of the coming question at `column` of the cursor's row, then the
// cursor to `promptColumn` of that row, where the prompt follows.
void PrintOptionsAside(int column, std::string_view options, int promptColumn);
// Asks "f=" (the target height of a sight) when the field book records transit
// observations and the instrument height and vertical answer are known.
void InputTargetHeightIfNeeded(App& app);

// A word the user must see (what a save left out, why a file was refused):
// printed now in `colour`, and printed again in it above the menu or question
// of the next question when the main window was cleared in between, as the menu
// shown after a command clears it (above the prompt's row when the screen has
// no room for it there). Any command may keep one; the next question forgets it
// either way. A long word takes more rows, never splitting a double-byte
// character.
void KeepInSight(App& app, const std::string& line, int colour = 7);
// A word the user must see once the program is under way (where a start put
// its work folder): printed above the prompt of the next question, once.
void SayAtTheNextQuestion(App& app, const std::string& line);

// The rows of the console's text area for the main window's height: as many as
// it shows, at least 1 and at most the console's 39.
int MainWindowTextAreaRows();

// AnswerValue from Answer.
void NormalizeNumberText(App& app);

namespace ui {
// Whether the answer was "%", with which the user abandons the step in hand.
bool Abandoned(const App& app);
}  // namespace ui

// The left-button handler that the mode flags choose: the default one, replaced
// by the handler of each flag that is set, in binding order, so the last wins.
// Each flag but the coordinate pick's also sets DefaultPickState to 0.
PickHandler ChooseLeftButtonHandler(App& app);
