// The transfer link: the serial port the exchanges share, its opening with the
// speed question, the failure report after a read that timed out, and the store
// of received points into the table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "points/point.h"

struct App;

namespace transfer {

// The port of the link while an exchange runs.
inline constexpr int kTransferPort = 1;
// The device string of the link after "COM<n>".
inline constexpr std::string_view kLinkOptions = ":(F8N1X8,RB4096,RD15000)";
// Once a receive has had its first record, this long without a byte ends it as
// complete: a peer that sends no end mark is done when it falls quiet.
inline constexpr int kQuietPeriodMs = 2000;

// "COM" + (COX - 1) + kLinkOptions.
std::string LinkDeviceString(double cox);

// The number of a received text as the input routine reads an answer: blanks
// (half- and full-width) trimmed, then "000000" appended when it holds a point
// and ".000000" when it does not; a text that is no number gives 0.
double FieldNumber(std::string_view text);

// True when the X, Y and H texts of a received record read as its coordinates
// (blanks, half- and full-width, at either end aside): X and Y each a number
// and nothing else, H a number or empty (0). A name with a comma in it, or one
// longer than its field, shifts text into them, and the record is no point.
bool ReadsAsCoordinates(std::string_view x, std::string_view y, std::string_view z);

// Names as the end of a receive leaves them: leading blanks and zeros off,
// trailing blanks off, one leading blank before a name that reads as a number
// other than 0; a name made of zeros keeps one "0".
std::string ReceivedPointName(const std::string& name);

}  // namespace transfer

// A side file (a program text, a picture, a drawing to import) chosen with
// `dialog` (the open or the save dialog) proposing `extension`: the job keeps
// its name, folder and extension, which the dialogs would take from the chosen
// file (the DXF output would otherwise propose to overwrite an imported
// drawing), and the working folder stays. "" when cancelled.
std::string ChooseSideFile(App& app, void (*dialog)(App&), std::string_view extension);

// Asks the speed ("ｽﾋﾟ-ﾄﾞ [300,600,1200,2400,4800,9600]", 9600 by default) and
// "OK=[Y,N]Y "; "N" jumps to the transfer menu. Otherwise clears
// CommFailureFlag and opens the link as file 1 at that speed (a speed the port
// has no setting for is error 5, a COX outside 1 to 5 error 5 before anything
// is opened).
void OpenTransferPort(App& app);

// The line `ready` ("ｼﾞｭｼﾝOK", "ｼﾞｭﾝﾋﾞ OK") after which the sender starts, and the
// receive guide (213).
void AnnounceReceive(App& app, std::string_view ready);

// Right after a read on the link: returns when CommFailureFlag is not 1; else
// reports "  通信に失敗しました" with its sounds and a 2-second pause, closes the
// link, clears the flag, arms the main error handler and jumps to
// RepeatLastCommand.
void CheckCommFailure(App& app);

// One line from the link (up to CR, LF dropped); a read that timed out sets
// CommFailureFlag and leaves `line` as it was. CheckCommFailure follows.
void ReadLinkLine(App& app, std::string& line);

// One input field from the link: a line read as above, from its first non-blank
// character up to its first comma or colon (the rest of the line is dropped),
// or, with neither, to its end without trailing blanks. A time-out as above.
void ReadLinkField(App& app, std::string& field);

// True when a byte comes on the link within the quiet period; for a receive of
// `lines` LF bytes do not count (a line read drops them).
bool LinkHasMore(bool lines = true);

// A point as a received line gives it; `numeric` false when its coordinates
// did not read (ReadsAsCoordinates).
struct ReceivedPoint : points::Point {
  bool numeric = true;
  bool operator==(const ReceivedPoint&) const = default;
};

// Received points, stored from RegistrationNumber on.
class PointReceiver {
 public:
  explicit PointReceiver(App& app);
  // Room for one more point: false after telling that the table ends at 9999.
  bool Room();
  // Stores the point under RegistrationNumber (rounded), raises PointCount to
  // it, and RegistrationNumber by one; true when stored. Room() must have said
  // yes. A point whose name the job's file could not give back
  // (PointNameFault), whose coordinates did not read as numbers, or with a
  // coordinate the file could not hold (PointListHolds), is said ("この点は
  // 飛ばします") and not stored: it takes no number.
  bool Store(const ReceivedPoint& point);
  // Closes the link, normalises the names stored (only those), plays
  // "chimes.wav", splits the last point's name and jumps to the plot of all
  // points, which ends in the result menu.
  [[noreturn]] void Finish();

 private:
  App& app_;
  int first_ = 0;
  int last_ = -1;
};

// A receive of points: asks the first number, opens the link and announces
// `ready`; then shows each line `read` gives, ends at a line `ends` marks, and
// stores the point `pointOf` makes of a line (none: the line is passed over).
// Once a point is stored, a quiet link ends the receive too; so does a full
// table. Ends as PointReceiver::Finish.
[[noreturn]] void ReceivePoints(App& app, std::string_view ready, void (*read)(App&, std::string&),
                                bool (*ends)(const std::string&),
                                std::optional<ReceivedPoint> (*pointOf)(const std::string&));
