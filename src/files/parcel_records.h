// The parcel work file "K.D", stated once: its block layout, the one reader
// that turns its lines into parcels, the one writer of its records and of the
// file, and the removal of a block. The parcel commands, the deletion and the
// SIMA file's save and read all go through these.
//
// A block is "D00," number, land number, kind; its "B01," point number, point
// name records in boundary order; optionally "E00,", one "E01," per triangle
// (three number-name pairs) and "E99,"; and "D99,". Every field, the last
// included, is followed by a comma; numbers stand in their print form (" 12 ").
// A field is read as the comma-field reader reads it (blanks around it dropped,
// a quoted field without its quotes), so a SIMA file's quoted land number
// ("12-3", or one holding a comma) is the same land number to every reader; a
// text field that would not read back as it stands is written in quotes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct App;

namespace area {

// A vertex as the file stores it: the point number then and its name without
// leading blanks.
struct StoredVertex {
  double number = 0;
  std::string name;
};

// Where a field stands in the file: its line and its place on the line (both
// from 0).
struct FieldPlace {
  size_t line = 0;
  size_t field = 0;
};

struct StoredParcel {
  std::string lot;   // as listed: an empty stored land number is "*" + position
  std::string kind;  // "1" closed, "2" open
  std::vector<StoredVertex> boundary;
  bool hasTriangleBlock = false;         // an "E00" was read
  std::vector<StoredVertex> triangles;   // three per "E01"
  bool closed = false;                   // ended by its "D99"
  FieldPlace head;  // its "D00"
  FieldPlace last;  // its "D99", or its last field before the next "D00" or the end
};

// ---- Reading ----

// The parcels of the file's lines, the fields of each as the comma-field
// reader gives them, read as one stream. Fields that are not the tag expected
// are passed over, a record's fields are taken by count so extra fields and
// other records are skipped. A block that another "D00" or the end of the file
// interrupts ends there (it is a parcel of its own, never merged with the next
// one).
std::vector<StoredParcel> ParseParcelLines(const std::vector<std::string>& lines);

// The first parcel listed under `lot` (an empty stored land number as "*" and
// its position); null when there is none.
const StoredParcel* FindParcel(const std::vector<StoredParcel>& parcels, std::string_view lot);

// The lines of "K.D" in the work folder (none when it is missing); file number
// 4 is closed first, so a block still open for appending is flushed.
std::vector<std::string> ReadParcelFileLines(const App& app);
// Its parcels (ParseParcelLines).
std::vector<StoredParcel> ReadParcels(const App& app);

// ---- Writing ----

// A text field as written: in quotes when the comma-field reader would not
// give it back as it stands (a comma inside, blanks at an end). Every text that
// reader gives can be written so; one with a quote first and one with both a
// quote and a comma cannot.
std::string ParcelTextField(std::string_view text);
// Fields written back as a record line: each text field (ParcelTextField)
// followed by a comma but the last (an empty last field gives the closing
// comma).
std::string FieldsRecord(const std::vector<std::string>& fields, size_t from = 0);

// The stored land number: at most 20 bytes, never splitting a double-byte
// character.
std::string StoredLotNumber(std::string_view lot);
// A point name as stored: without its leading blanks.
std::string StoredPointName(std::string_view pointName);

// The records as written, without the line end.
std::string ParcelHeadRecord(double parcelNumber, std::string_view lot, std::string_view kind);
std::string BoundaryPointRecord(double pointNumber, std::string_view storedName);
std::string TriangleRecord(const std::array<StoredVertex, 3>& corners);
inline constexpr std::string_view kTriangleBlockRecord = "E00,";
inline constexpr std::string_view kTriangleBlockEndRecord = "E99,";
inline constexpr std::string_view kParcelEndRecord = "D99,";

// The file's lines without the block of `parcel` (as ParseParcelLines placed
// it): the lines wholly inside it go; a line it shares with other records
// keeps them, written again (FieldsRecord); every other line stays as it was.
std::vector<std::string> WithoutParcelBlock(const std::vector<std::string>& lines, const StoredParcel& parcel);

enum class ParcelFileWrite { kReplace, kAppend };
// The one write of "K.D" in the work folder: `lines`, each ended by CR LF, in
// place of the file (through the ordinary commit: a file that cannot be
// written keeps what it held) or appended to it in one write (a failed append
// cuts it back to what it held).
void WriteParcelFile(App& app, const std::vector<std::string>& lines, ParcelFileWrite how);

}  // namespace area
