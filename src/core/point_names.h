// Point names shared by every subsystem: the default name of a number, the free
// numbers of the table, the name a typed "^" stands for, and the series of names
// proposed for the next point (after A12 comes A13).
#pragma once

#include <string>
#include <string_view>

struct App;

// The name a point number has until it is given one: the number with one leading
// blank (" 125").
std::string DefaultPointName(int number);
// A number is free when its PointX is 0 and it has its default name.
bool IsFreePoint(const App& app, int number);

// A point name of the default form begins with a blank, which a typed answer
// writes as "^": the "^" at the start of an Answer becomes that blank, the rest
// of the answer kept whole; any other answer stays as it is.
void CaretToSpaceInAnswer(App& app);
// Answer loses its last character (an option key typed after a number or name,
// or the "=" of a series request) and LastStrippedAnswer keeps what is left:
// 5 for 5-, ABC for ABC=. The name replacement offers it as the text to search
// for. Answer must not be empty.
void StripLastCharOfAnswer(App& app);

// Splits Answer into PointNamePrefix and PointNameNumber so that NextPointName
// can count on. A name that begins with a digit 1-9 first gets its leading blank.
void SplitPointName(App& app);
// The same without the leading-digit rule: the trailing number of Answer (its
// trailing blanks trimmed first) becomes PointNameNumber, the text before it
// PointNamePrefix.
void SplitPointNameTail(App& app);
// Answer := PointNamePrefix + the digits of PointNameNumber + 1 (at most eight).
void NextPointName(App& app);

// A name as the names of the job are cleaned: trailing blanks go, leading blanks
// and zeros go, and a name that reads as a number other than 0 gets one leading
// blank ("007 " becomes " 7"). A name of zeros alone becomes "0", not an empty
// name.
std::string NormalizedPointName(const std::string& name);
// Every name of the table, 1 to PointCapacity, normalised.
void NormalizePointNames(App& app);

// The longest name the point-list file writes whole (leading blanks not
// counted); its reader takes no longer one.
inline constexpr int kLongestPointName = 115;

// Why the job's files could not give `name` back as it is (CP932, for a
// message), or "" when they can. The name is judged as it is given and as the
// normalisation will keep it (NormalizedPointName: "0\"A" is kept as "\"A"),
// so that a name passed here stays savable whichever form the job holds. The point-list file's reader takes a name up
// to its first blank, splits commas and TABs off in a list separated by them,
// ends a line at a CR or LF and passes over a line that begins with a control
// character; its writer keeps 115 bytes of a name; the SIMA file's reader takes
// a field that begins with a double quote as quoted. Blanks at either end do
// not count (the writers and the normalisation drop them), so a name of blanks
// alone is no name.
std::string PointNameFault(std::string_view name);
// A name typed at an entry as the job will keep it. The next read of the job
// drops a name's leading zeros (NormalizedPointName), so a name that has any is
// taken as that read will keep it ("0000" as "0", "007" as " 7", "0A" as "A"):
// no point's name changes between its entry and a reopen, and two names that
// a reopen would make one are one from the start. Any other name is kept as it
// is typed (a typed "7" stays without the blank a reopen gives it).
std::string EnteredPointName(const std::string& name);
// Takes a typed `name` as the job will keep it (EnteredPointName) and says in
// the main window, naming it, why it cannot be a point name; true when it was
// refused so (`name` then as it was typed), false (nothing said) when it can be
// one.
bool RefusePointName(std::string& name);

// `text` without its trailing half-width and full-width blanks.
std::string TrimTrailingBlanks(std::string_view text);

// ---- A point's attribute as the job's point-list file keeps it ----

// The most bytes the point-list file's reader keeps of an attribute that
// stands behind an apostrophe.
inline constexpr int kQuotedAttributeLength = 50;
// Whether the point-list file writes `attribute` behind an apostrophe: one that
// begins with a blank (half- or full-width) or an apostrophe, which its reader
// would otherwise drop.
bool AttributeNeedsApostrophe(std::string_view attribute);
// What the point-list file's reader keeps of an attribute that stands behind
// an apostrophe: its first 50 bytes (never half a double-byte character),
// without the blanks they end in, which stand at the end of the line.
std::string QuotedAttributeKept(std::string_view attribute);
// `attribute` as a save and reopen of the job give it back: one written behind
// an apostrophe keeps at most its first 50 bytes (never half a double-byte
// character), and every one loses the blanks it ends in, which stand at the
// end of its line.
std::string AttributeAsSaved(std::string_view attribute);
