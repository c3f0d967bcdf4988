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
// text field that would not read back as it stands is written in quotes. A
// SIMA file's parcel section is copied in whole, so the file also holds lines
// between the blocks and records of other kinds inside them, which the SIMA
// save writes back.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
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

// ---- The walk ----

// What the walk of the file hands out, in the file's order.
enum class ParcelItemKind {
  kText,     // a line between the blocks, as it stands
  kHead,     // a block's "D00" and every field behind it on its line
  kRecord,   // a record inside a block (an empty one holds no field)
  kEnd,      // the record that closes a block: its fields up to its "D99"
  kCut,      // the end of a block that the next head or the file's end interrupts
  kBadHead,  // a line that opens a block but holds no comma past its tag's own
};

// Its text and fields are views of the walk's own, valid while `take` has the
// item (a walk of every line of a job's parcels copies no field).
struct ParcelItem {
  ParcelItemKind kind = ParcelItemKind::kText;
  std::string_view text;                     // kText: the line
  std::span<const std::string_view> fields;  // kHead, kRecord, kEnd
  FieldPlace first;                          // where it begins (kCut: where the block was cut)
  FieldPlace last;                           // its last field, with a record's closing empty one
};

// The test of a block's head, one for every reader of the parcel lines, asked
// of a text's own bytes (never of fields that the comma-field reader has
// taken the quotes off) wherever it stands.
//
// A head's field: where the first field of `text` ends when, as it stands up
// to the first comma and with the half-width blanks around it taken off, it is
// `D00` or `"D00"`, as a writer that quotes every field or puts a blank before
// each writes its heads (`"D00","1","201","1",`, ` "D00" , "1" ,`,
// ` D00 , 1 , 201 , 1 ,`): at that comma, or at the text's end when none
// follows (a bad head, as `D00` alone is). npos for any other first field:
// text after a closing quote (`"D00"x,`, `"D00" メモ,`), blanks inside the
// quotes (`" D00",`, as a point code `" A01 "` is no code), a quoted note
// (`"D00 の注記",`), a TAB first.
size_t ParcelHeadFieldEnd(std::string_view text);

// A text that opens a block, as it stands: a line between the blocks, the last
// line of a SIMA file, what is glued behind a "D99" on its line, and a record
// inside a block or a line among the points of a SIMA file without "A99"
// whose code the comma-field reader reads as "D00" (only those are asked).
// Where the tag of the head ends: behind the text's first three characters
// when they are "D00" (`D00 の注記,` too, as it always was), else as
// ParcelHeadFieldEnd.
size_t ParcelHeadTagEnd(std::string_view line);
inline bool OpensParcelBlock(std::string_view line) { return ParcelHeadTagEnd(line) != std::string_view::npos; }

// Walks the file's lines. Between the blocks the file is read line by line: a
// line that opens a block (ParcelHeadTagEnd) and holds a comma past its tag's
// own is a block's head (and so is every field behind the tag on its line),
// any other a line of text. Inside a block it is read record by record: a
// record is the fields of a line up to the empty one behind its closing comma,
// and its first field is its code. A record that opens a block, its first
// field judged on its own bytes from where it begins on its line
// (ParcelHeadFieldEnd), cuts the block and is read as the head of the next
// one; a "D99" field closes the block in any record but a
// boundary ("B01") or triangle ("E01") record, whose fields are names; what
// follows a head or a "D99" on their line is read as a line between the
// blocks of its own, judged on its own bytes, and handed out as text as its
// fields joined by commas (its own bytes where those joined would open a
// block: `D99,"D00"x,3,203,1,` gives the text `"D00"x,3,203,1,`).
void WalkParcelLines(const std::vector<std::string>& lines, const std::function<void(const ParcelItem&)>& take);

struct StoredParcel {
  std::string lot;   // as listed: an empty stored land number is "*" + position
  std::string kind;  // "1" closed, "2" open
  std::vector<StoredVertex> boundary;
  bool hasTriangleBlock = false;         // an "E00" was read
  std::vector<StoredVertex> triangles;   // three per "E01"
  bool closed = false;                   // ended by its "D99"
  FieldPlace head;  // its "D00"
  FieldPlace last;  // its "D99", or its last field (a record's closing empty one with it) before
                    // the next "D00" or the end
};

// ---- Reading ----

// The parcels of the file's lines as the walk hands them out (WalkParcelLines).
// A record's fields are taken by count, so extra fields are passed over, and
// so are records of other codes, a boundary record inside the triangle block
// and a triangle record outside it. A block that another "D00" or the end of
// the file interrupts ends there (it is a parcel of its own, never merged
// with the next one).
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
// The same appended to `out`.
void AppendTextField(std::string& out, std::string_view text);
// Whether a field opens a quote that it never closes: only a code that the
// walk keeps as it stands can (`"D00`, a line inside a block whose end left
// its quote open), for the comma-field reader gives no field that begins with
// a quote. Nothing stands behind it on its line, and a writer puts nothing
// there: a comma behind it would stand inside its quote.
bool LeavesQuoteOpen(std::string_view field);
// Fields written back as a record line: each text field (ParcelTextField)
// followed by a comma but the last (an empty last field gives the closing
// comma).
std::string FieldsRecord(const std::vector<std::string>& fields, size_t from = 0);
std::string FieldsRecord(std::span<const std::string_view> fields, size_t from = 0);
// The same in at most `room` bytes: the field that does not fit is cut (never
// inside a double-byte character) to what fits with the quotes its cut text
// needs, and the fields after it are dropped, so that the record reads back as
// the fields it holds and is written again the same.
std::string FieldsRecordWithin(std::span<const std::string_view> fields, size_t from, size_t room);

// The stored land number: at most 20 bytes, never splitting a double-byte
// character, nor ending in a blank that the cut bared in a text holding a
// quote (a head could not write it back).
std::string StoredLotNumber(std::string_view lot);
// A point name as a parcel record holds it: without its leading blanks.
std::string ParcelRecordPointName(std::string_view pointName);

// The records as written, without the line end.
std::string ParcelHeadRecord(double parcelNumber, std::string_view lot, std::string_view kind);
std::string BoundaryPointRecord(double pointNumber, std::string_view storedName);
std::string TriangleRecord(const std::array<StoredVertex, 3>& corners);
inline constexpr std::string_view kTriangleBlockRecord = "E00,";
inline constexpr std::string_view kTriangleBlockEndRecord = "E99,";
inline constexpr std::string_view kParcelEndRecord = "D99,";

// The file's lines without the block of `parcel` (as ParseParcelLines placed
// it): the lines wholly inside it go; a line it shares with other records
// keeps them, written again (FieldsRecord) as the walk reads them (a "D00"
// field that opened no block as it stands, so that it opens none); every other
// line stays as it was.
std::vector<std::string> WithoutParcelBlock(const std::vector<std::string>& lines, const StoredParcel& parcel);

enum class ParcelFileWrite { kReplace, kAppend };
// The one write of "K.D" in the work folder: `lines`, each ended by CR LF, in
// place of the file (through the ordinary commit: a file that cannot be
// written keeps what it held) or appended to it in one write (a failed append
// cuts it back to what it held).
void WriteParcelFile(App& app, const std::vector<std::string>& lines, ParcelFileWrite how);
// The same of the file's whole text, its lines already ended.
void WriteParcelFileText(App& app, std::string_view text, ParcelFileWrite how);

}  // namespace area
