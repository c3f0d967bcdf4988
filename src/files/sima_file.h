// The SIMA file (.SIM): the job's points and, behind them, the parcels of the
// parcel work file "K.D", in the survey offices' exchange format (CP932, CR LF,
// one record a line, every line ending in a comma). The land survey table
// "K.csv" travels beside it as JobFolder + ZA + ".csv".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/control.h"
#include "files/point_list.h"
#include "files/sima_reader.h"

namespace points {
class Table;
}  // namespace points

struct App;

// " 1:座標+画地ｶｷｺﾐ  1.1:座標ｶｷｺﾐ  2:1ﾌﾞｶｷｺﾐ  3:ﾖﾐｺﾐ  4:ﾂｲｶﾖﾐｺﾐ" / " 5:ｴﾃﾞｨﾀ ":
// write points and parcels, points only, a block; read in place of the job,
// read after the last point; edit a file. FileMenuChoice and SubmenuChoice take
// the answer; any other answer goes back to the coordinate management menu.
Jump SimaFileMenu(App& app);

// The save dialog, then the points (all, or a block for choice 2) and for
// choice 1 the parcels of "K.D" as a SIMA file, the connection-line file beside
// it for choices 1 and 1.1, and the copy of "K.csv" beside it. The parcels are
// checked before anything is written: a "D00" line that cannot be cut is
// reported and every file stays as it was. A refused save (that line, a
// coordinate too wide for its field, a full disk) is told once, leaves no new
// file and keeps the job's name. Ends in the coordinate management menu with
// every file closed and the print buffer open for appending again.
Jump WriteSimaFile(App& app);
// WriteSimaFile after its dialog: the files of JobFolder + ZA (a refused save
// drops the save in hand, files::DropRefusedSave; without one the path stays
// as it stands).
Jump WriteSimaJobFiles(App& app);

namespace files {
// WriteSimaJobFiles without its jump: true when the files were written. A
// refused save has been told (and waited for), and the save in hand dropped
// (files::DropRefusedSave: the job's path as it was before its dialog);
// run-time errors are raised, the save in hand dropped as well.
bool WriteSimaJob(App& app);
}  // namespace files

// The open dialog (job name kept for an appending read), then ReadSimaFile; a
// cancelled dialog changes nothing and goes back to the menu.
Jump ChooseAndReadSimaFile(App& app);

// Reads JobFolder + ZA + FileExtension. The menu's choice, rounded, gives the
// mode: 3 replaces the job (tables, "K.D", "K.csv"), 4 appends after PointCount
// (the job keeps its name, its "K.csv" and its connection lines); anything else
// is the plain read of the start-up, from ListPointNumber on. The file is read
// whole first: a missing, unreadable or cut file (a point record without a
// value it needs, or its last record, of the points or of the parcels, cut
// short: ParseSimaText), a coordinate that is no number or that the point-list
// file could not hold, and points past the table's end, are reported once with
// the file and line, and so is a file without point records read as the job (in
// place of it, or at start); the job then stays as it was, its name included
// (the path as it was before the file was named: files::BeginRead). Whole
// records that end with the file without the end record of their head ("A99",
// "H99", "I99") or of their parcel block ("D99", also of one a DC2 left open)
// are read and each missing end record is said (kept in sight), then where the
// read ended: at the file's end, or at the line whose DC2 ended the data. Ends
// in the plot of all points.
Jump ReadSimaFile(App& app);

namespace files {

// ---- Records, as pure functions ----

// "G00,1," + job name + ",".
std::string SimaJobRecord(std::string_view jobName);

// The A01 record (kSimaFilePoint) of a point at its 1-based position in the
// written list: the name without leading blanks padded to 16 bytes (a longer
// one written whole), X and Y with 6 decimals in 15 places, Z with 4 in 12.
// Empty when a coordinate is too wide for its field (it would not read back).
std::string SimaPointRecord(int sequence, std::string_view name, double x, double y, double z);

// A vertex of "K.D" left out of the SIMA file: the parcel's kept D00 text and
// the vertex name (a repeated vertex, or a name no point bears).
struct SimaVertexWarning {
  std::string parcelText;
  std::string name;
  bool operator==(const SimaVertexWarning&) const = default;
};

struct SimaParcelSection {
  std::vector<std::string> lines;  // without line ends
  std::vector<SimaVertexWarning> warnings;
  int badLine = 0;  // the line of "K.D" whose "D00" cannot be cut; 0 when none
};

// The parcel section rewritten from the lines of "K.D": parcels renumbered from
// 1, boundary and triangle vertices numbered by the first point (in number
// order) that bears the name, a boundary vertex that repeats the previous, the
// one before it or the first dropped. The points are those of `points`, 1 to
// its PointCount(), their names compared without blanks at either end. Every
// written line is a whole record: a record line without its closing comma is
// ended, a triangle with a vertex no point bears is left out whole, a parcel
// that another "D00" or the file's end interrupts is closed with "D99,".
SimaParcelSection SimaParcelSectionOf(const std::vector<std::string>& parcelFileLines, const points::Table& points);

// A line of a SIMA file's parcel section as "K.D" takes it: the point names of
// a boundary record ("B01,", number, name) and of a triangle record ("E01,",
// three number-name pairs) normalised as the job's names are after a read
// (NormalizedPointName, without its leading blank: "0ー7" becomes "ー7", "007"
// becomes "7"); every other line, and every other field, as it is.
std::string ParcelLineWithNormalizedNames(std::string_view line);
// The same appended to `out`; `views` is room for the line's fields, used again
// by a caller of many lines.
void AppendParcelLineWithNormalizedNames(std::string& out, std::string_view line,
                                         std::vector<std::string_view>& views);

// A vertex name of a parcel line as a read of the SIMA file keeps it: the
// name normalised (NormalizedPointName) without blanks at either end
// ("007" becomes "7", "0ー7" "ー7"; " K4" "K4").
std::string KeptVertexName(std::string_view name);

}  // namespace files
