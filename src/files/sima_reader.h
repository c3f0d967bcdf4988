// The reader of a SIMA file's text: its lines read once, in one stream, into
// the points of its A01, H01 and I02 records and the parcel lines that go to
// the parcel work file "K.D"; a file cut short is told by the shape of its last
// record against the file's own whole records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/point_list.h"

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
  int badError = 0;  // why badLine is refused: 54 a record cut short, 13 a
                     // coordinate that is no number, 6 one too wide, 5 a point
                     // name (badReason says what is wrong)
  std::string badReason;
  // The end records that the file's end left out after whole records: "A99",
  // "H99", "I99" of a head ("A00", "H00", "I00") whose records ran to the
  // end with no end of the points (nor a DC2) behind them, in that order, then
  // "D99" of a last parcel block that the file's end or a DC2 left open
  // (closed in parcelText). The read says each.
  std::vector<std::string> missingEnds;
};

// The code of a section file's title line ("Z00,/  縦断面  /"), which every
// writer leaves without a closing comma.
inline constexpr std::string_view kSimaTitleCode = "Z00";

// Whether a line, last of a file's data, is one that the read judges for a
// cut (ParseSimaText): a record, or nothing but a code's beginning ("B0").
// Any other line that holds data is text, never cut.
bool IsJudgedForACut(std::string_view line);

// Whether a line holds nothing a writer put there as data: blanks, the
// end-of-file mark (code 26) that older editors put behind the last line, or
// a DC2 (code 18) of its own.
bool HoldsNoSimaData(std::string_view line);

// The bytes of a SIMA file read whole, line by line as NextLine takes them,
// each line split into its comma fields once. Every point's name must be one
// the job's point-list file can give back (PointNameFault); the first that is
// not refuses the file at its line, and so does a coordinate that is no
// number or one too wide.
//
// Before "A99" or "I99" a DC2 field ends the data wherever it stands, among
// the points or in a parcel block: a DC2 first on its line ends it before that
// line; the fields before one behind them make a record that the DC2 cut on
// purpose, taken when it holds what its code needs (a point its coordinates,
// a parcel record its layout's fields) and otherwise not. A block that it
// leaves open is closed as one the file's end leaves open. Behind "A99" or
// "I99" every line is a parcel line, copied as it stands, DC2 included. The
// end-of-file marks glued at the end of the text (to its last line of data,
// to a DC2 or to one another, whatever lines of no data follow) are no part
// of it: they are taken off before the last record is judged and stored, and
// a line of marks alone is one mark.
//
// A line whose first field is a whole code (a capital letter and two digits) is
// a record; a line that is only a code's beginning ("B0", "D9") is a record cut
// in its code; any other line that holds data is text, which is never cut. Only
// the file's last line of data (or the last before a DC2 of its own that ends
// the data) may be cut, and only when it is a record (among the parcel lines,
// one that a block holds, or a head): a cut code, a last field that opens a
// quote the line's end leaves open, or, for a line that ends with the file (a
// cut leaves no line end), a record too short for the file's own whole records
// of its code. Its fields are counted as the comma fields of its line without
// the empty one behind a closing comma ("A01,1,P1,1,2,3," and "A01,1,P1,1,2,3"
// hold six). It is too short when it holds fewer than the fewest of the file's
// whole records of its code (without any, its layout: "A01" six, "H01" six,
// "I01" five, "I02" four, "G00" three, "D00" four, "B01" three, "E01" seven),
// counting an empty last field behind its last comma where the file's records
// of its code close without a comma. With a line end or without, it is cut when
// it lacks the closing comma that every whole record of its code holding as
// many fields bears (without any, for a triangle "E01" the corners of its
// block; without any, every whole record of a known layout holding all its
// fields; without any, the heads and ends but the title). A record whose code
// carries no field ("A00", "A99", "D99", "E00", "E99", "H00", "H99", "I00",
// "I99", the title "Z00") is whole with or without its comma. A record cut
// refuses the file at its line, naming it (error 54).
SimaRead ParseSimaText(std::string_view bytes);
// The same of lines without their line ends.
SimaRead ParseSimaLines(const std::vector<std::string>& lines);

}  // namespace files
