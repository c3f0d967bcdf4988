// The reader of a SIMA file's text: its lines read once, in one stream, into
// the points of its A01, H01 and I02 records and the parcel lines that go to
// the parcel work file "K.D". What each record cannot do without is stated
// once, in kSimaRecordNeeds; a file cut short is told by its last record,
// against that table and the file's own whole records. ParseSimaText states
// the whole rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/point_list.h"
#include "files/sima_point_record.h"

namespace files {

// What a SIMA file holds, read record by record.
struct SimaRead {
  PointListRead points;  // A01, H01, I02 points with their line numbers
  // The parcel lines, each followed by CR LF (a line holds neither): every
  // line after "A99" or "I99", behind the parcel blocks that stand before it
  // (from a "D00" line to its "D99", in a file without "A99"). A last block
  // that the file's end left without its "D99" has one behind its last line of
  // data, so that it stays a parcel of its own whatever "K.D" takes behind it.
  // One text, so that a line costs its bytes and no more.
  std::string parcelText;
  int badLine = 0;   // the line that refuses the file; 0 when it is read
  int badError = 0;  // why badLine is refused: 54 a record cut short or a
                     // line broken in two, 13 a coordinate that is no number,
                     // 6 one too wide, 5 a point name (badReason says what is
                     // wrong)
  std::string badReason;
  // The line whose DC2 ended the data before the file's end, the lines behind
  // it unread; 0 when none did.
  int endOfDataLine = 0;
  // The end records that the file's end left out after whole records: "A99",
  // "H99", "I99" of a head ("A00", "H00", "I00") whose records ran to the
  // end with no end of the points (nor a DC2) behind them, in that order, then
  // "D99" of a last parcel block that the file's end or a DC2 left open
  // (closed in parcelText). The read says each.
  std::vector<std::string> missingEnds;
};

// ---- What a record cannot do without ----

// The values a record of a code needs, as the count of its fields up to the
// last of them, its code the first. A record lacks a value when it ends before
// it, counted without the one empty field behind its last comma (a closing
// comma's, or the one that a cut or a value lost right after a comma leaves;
// never more than one): a point record ("A01", "H01", "I02") wherever it
// stands, any other record when it is the file's last, which a cut may have
// ended (the parcel records in the middle are copied as they stand). The
// fields before a DC2 on their line count as they stand, the DC2 in the
// closing field's place. Any other empty field is no lack: an empty coordinate
// is 0 ("A01,2,BM1,,,12.345,", "I02,P1,-2340.002,," and "D00,2,,," hold what
// they need). So in a file without closing commas a point whose last needed
// value is written empty right behind its last comma ("I02,P1,-2340.002,")
// lacks it: it cannot be told from one that lost that value.
struct SimaRecordNeed {
  std::string_view code;
  size_t fields;
};
inline constexpr SimaRecordNeed kSimaRecordNeeds[] = {
    {kSimaPointTag, 1 + kSimaY + 1},  // number, name, X, Y: no Z, or an empty one, is height 0
    {"H01", 5},                       // name, Y, X, Z (an empty Z, a field behind it)
    {"I01", 4},                       // name, Y, X
    {"I02", 4},                       // name, Y, X
    {"D00", 3},                       // parcel number, land number; the kind may be left out
    {"B01", 3},                       // vertex number, name
    {"E01", 7},                       // three vertex numbers, each with its name
};

// The fields a record of `code` cannot do without, its code among them; 1, the
// code alone, for a code the table does not hold.
constexpr size_t SimaFieldsNeeded(std::string_view code) {
  for (const SimaRecordNeed& need : kSimaRecordNeeds) {
    if (need.code == code) return need.fields;
  }
  return 1;
}

// The code of a section file's title line ("Z00,/  縦断面  /"), which every
// writer leaves without a closing comma.
inline constexpr std::string_view kSimaTitleCode = "Z00";

// Whether a line, last of a file's data, is one that the read judges for a
// cut (ParseSimaText): a record, or nothing but a code's beginning ("B0").
// Any other line that holds data is text, never cut.
bool IsJudgedForACut(std::string_view line);

// Whether a line holds nothing a writer put there as data: blanks, the
// end-of-file mark (code 26) that older editors put behind the last line, or a
// DC2 (code 18) of its own. NUL padding (IsSimaPadding) is passed over before
// a line is asked.
bool HoldsNoSimaData(std::string_view line);

// Whether a line is the padding that a transfer leaves: a NUL byte, and
// otherwise nothing but blanks and end-of-file marks. Wherever it stands, the
// read takes the file as without it, and a save writes none.
bool IsSimaPadding(std::string_view line);

// The bytes of a SIMA file read whole, line by line as NextLine takes them,
// each line split into its comma fields once.
//
// The lines. A line whose first field is a whole code (a capital letter and
// two digits) is a record; a line that is only a code's beginning ("B0",
// "D9", or a quote opened and left open) is a record cut in its code; a line
// of blanks, a lone end-of-file mark or a lone DC2 holds no data
// (HoldsNoSimaData); any other line is text, which is never cut but as the
// half of a broken line. A line of NUL padding (IsSimaPadding) is passed over
// wherever it stands, its number counted: it is no parcel line, no line of
// data behind a refused record, no last record to judge.
//
// The padding at the end. The file's tail that holds nothing but NULs,
// end-of-file marks, blanks and line ends is padding from its first NUL on
// (a download into a file made its full size at once, a stick pulled out
// before its last blocks were written). Where that NUL's line holds nothing
// but blanks and marks before it, the line is padding and the file reads as
// ended at its beginning; where it holds data, the file reads as ended right
// before the NUL, that line without its line end, judged as a last line is
// (below): a cut code or a record that lacks a value is refused at its line,
// a whole record is read, an end mark glued to it is taken off. Nothing from
// that NUL on is copied. A NUL with data behind it on its line is data.
//
// The points. Before "A99" or "I99", an "A01" record is a point (number, name,
// X, Y, Z) and so are "H01" and "I02" (name, Y, X, Z: Y before X; an "I02"
// carries no Z). A point record that lacks a value of kSimaRecordNeeds, counted
// as the table says, refuses the file at its line as cut (error 54), wherever
// it stands: "A01,2,P2,110.000," lost its Y, and so did the first half of a
// point line that an editor broke after its X. So does a point record whose
// last field opens a quote that its line's end leaves open (the first half of
// a quoted line broken inside a field). The refusal says the record cut where
// a line of data follows it before the data's end, else the file. A missing
// or empty height is 0. Every point's name must be one the job's
// point-list file can give back (PointNameFault, error 5), and a coordinate
// that is no number (13) or one too wide (6) refuses the file at its line.
//
// The broken lines. No record begins with a number: a line of text among the
// points (before "A99" or "I99", outside the lines gathered with a parcel
// block) whose first field holding more than blanks is a number, as a
// coordinate's text is scanned, a quote around it or a stray one at either
// end taken off (so 0.002" and "12" are numbers), is the second half of a
// line broken in two, and refuses the file at its line (error 54). A first
// half that lacks a value or ends inside a quote is refused first, at its own
// line, and so is a line there that is only a quoted code left open (a lone
// quote, or a quote and A0), a record cut in its code, as a point record that
// lacks a value is.
//
// The parcels. Every line after "A99" or "I99" is a parcel line, copied as it
// stands (a DC2 among them). A DC2 in any field behind such an end's code
// ("A99," DC2, "A99,END,," DC2, blanks around it or not) is a field of that
// end, no end of the data: the file reads as without it, but that lines of no
// data alone behind it (blanks, end-of-file marks, a DC2 of its own) are no
// parcel lines (its writer ended the data there). A parcel block before them
// (a file without "A99") runs from its "D00" to its "D99", or, left open, to
// the next record of the points; the lines behind its "D99" are read again as
// lines of the points. There a line opens a block by its first field on the
// line's own bytes, as the parcel lines' walk judges a record inside a block
// (area::ParcelHeadFieldEnd): up to its comma, the half-width blanks around it
// off, `D00` or `"D00"` (`"D00"x,9,JOB,1,` and `D00 の注記,` open none), a
// line that a DC2 ends too; behind a block's "D99", as every parcel line, by
// the walk's test of a line (area::ParcelHeadTagEnd).
//
// The DC2. Before "A99" or "I99" a DC2 field ends the data wherever it stands,
// but as a field of that end; the read names its line
// (SimaRead::endOfDataLine), the lines behind it unread. First on its line, it
// ends the data before that line. Behind fields on its line, those make a
// record that the DC2 cut on purpose: taken when it holds the values of
// kSimaRecordNeeds (a point, a parcel record, a head wherever it stands, which
// opens a block), left out otherwise. A block that the DC2 leaves open is
// closed as one the file's end leaves open.
//
// The end marks. The end-of-file marks (code 26) glued at the end of the text
// (to its last line of data, to a DC2 or to one another, whatever lines of no
// data follow) are no part of it: they are taken off before the last record is
// judged and stored, and a line of marks alone is one mark.
//
// The last record. Besides a point record that lacks a value, refused wherever
// it stands, and a broken line's second half, only the file's last line of
// data (or the last before a DC2 first on its line that ends the data) is
// judged for a cut, and only when it is a record: among the parcel lines, one
// that a block holds, or a head (a line behind a block's "D99" that no head
// holds is text to the parcels: `"D00","2"` there is a head cut, `"D00" メモ,`
// text). A head is a line that area::ParcelHeadTagEnd judges one, or one whose
// code the comma-field reader reads as "D00" through a quote that the line
// leaves open (`"D00`, ` "D00`, a line end or NUL padding behind it or not: a
// head of a writer that quotes every field, cut right behind its code), which
// is cut wherever it stands last: behind a block or inside one, among the
// points of a file without "A99". Any other line whose code reads as "D00" is
// text, to the judgement of a cut as to the parcels (`"D00" メモ,`,
// `"D00"x,9,JOB,1`): its shape tells nothing of how the file's heads end.
// Other lines left open in their code's quote are read as the
// records they are (`"D99`, `"A99` carry no field) or as text (`"メモ`); not
// last, `"D00` is a line of text, inside a block a line of the block, which
// the SIMA save writes as it stands, with no comma put inside its quote. The
// refusal of a last record says the file cut. A record
// whose code carries no field ("A00", "A99", "D99", "E00", "E99", "H00",
// "H99", "I00", "I99", the title "Z00") is whole with or without its comma.
// Any other is cut when
//   - it is a cut code;
//   - its last field opens a quote that the line's end leaves open;
//   - it lacks a value of kSimaRecordNeeds, counted without the one empty
//     field behind its last comma, with a line end or without;
//   - it ends with the file (a cut leaves no line end) and holds fewer fields
//     than the fewest of the file's whole records of its code (without any,
//     its layout: "A01" six, "H01" six, "I01" five, "I02" four, "G00" three,
//     "D00" four, "B01" three, "E01" seven), counting an empty last field
//     behind its last comma where the file's records of its code close
//     without a comma (a record's fields are counted without the empty one
//     behind a closing comma: "A01,1,P1,1,2,3," and "A01,1,P1,1,2,3" hold six);
//   - it lacks the closing comma that every whole record of its code holding
//     as many fields bears. Without any such record: for a triangle "E01",
//     the corners of its block; for a corner "B01" where the file holds no
//     whole corner, its block's head when that holds its kind and ends in a
//     comma; then every whole record of a known layout that holds all its
//     fields; then the heads and ends but the title.
// A last parcel line whose record runs into a DC2 field (behind "A99") is
// judged by kSimaRecordNeeds alone, on its fields before the DC2. A record cut
// refuses the file at its line, naming it (error 54).
//
// The missing ends. The end records that the file's end leaves out after whole
// records ("A99", "H99", "I99" of a head whose records ran to the end with no
// end of the points nor a DC2 behind them, then "D99" of a last block that the
// end or a DC2 left open) are listed in missingEnds, and the block gets its
// "D99" in parcelText. A head glued to a DC2 keeps its block with no corner.
SimaRead ParseSimaText(std::string_view bytes);
// The same of lines without their line ends.
SimaRead ParseSimaLines(const std::vector<std::string>& lines);

}  // namespace files
