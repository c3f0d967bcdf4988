#include "core/point_names.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "core/app.h"
#include "runtime/console.h"
#include "runtime/numtext.h"
#include "runtime/text.h"

namespace {

// How many characters of a name the split looks at, from its start.
constexpr int kScannedLength = 16;
constexpr std::string_view kFullWidthBlank = "\x81\x40";

// The digits, and ":" and ";" (codes 48 to 59), count as digits of a trailing number.
bool CountsAsDigit(char c) { return c >= 48 && c <= 59; }

}  // namespace

std::string DefaultPointName(int number) {
  char text[16] = {' '};  // the blank, then the digits of any int
  return std::string(text, std::to_chars(text + 1, text + sizeof text, number).ptr);
}

bool IsFreePoint(const App& app, int number) {
  return app.points.PointX(number) == 0 && app.points.PointName(number) == DefaultPointName(number);
}

namespace {

// Where `text` ends without its trailing blanks, half- and full-width. The
// characters are walked from the start, so that a trail byte is never taken for
// a blank; text whose last byte ends no blank (neither " " nor the 0x40 that
// ends "　") has none to lose, and most names are such.
size_t EndWithoutTrailingBlanks(std::string_view text) {
  if (text.empty() || (text.back() != ' ' && text.back() != kFullWidthBlank.back())) return text.size();
  size_t end = 0;
  size_t i = 0;
  while (i < text.size()) {
    // A stray lead byte is a character of its own: the blank after it stays a blank.
    const bool doubleByte = rt::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                            rt::IsTrailByte(static_cast<unsigned char>(text[i + 1]));
    const size_t width = doubleByte ? 2 : 1;
    const std::string_view character = text.substr(i, width);
    i += width;
    if (character != " " && character != kFullWidthBlank) end = i;
  }
  return end;
}

// Whether the normalised text reads as a number other than 0. Its first
// character is no blank and no 0: one that cannot begin a number gives 0 at once.
bool ReadsAsNonZeroNumber(std::string_view text) {
  if (text.empty()) return false;
  const char first = text[0];
  if (first != '+' && first != '-' && first != '.' && !rt::IsDigit(first)) return false;
  return RtVal(text) != 0;
}

}  // namespace

std::string NormalizedPointName(const std::string& name) {
  const std::string_view whole = name;
  const size_t start = std::min(whole.find_first_not_of(" 0"), whole.size());
  std::string_view text = whole.substr(start);
  text = text.substr(0, EndWithoutTrailingBlanks(text));
  // A name of zeros alone keeps one: taking them all would leave a point
  // without a name, which no file of the job can give back.
  if (text.empty() && whole.find('0') != std::string_view::npos) return "0";
  return (ReadsAsNonZeroNumber(text) ? " " : "") + std::string(text);
}

namespace {

// Why the files could not give back `name` in this very form.
std::string FaultOfForm(std::string_view name) {
  const std::string_view text = rt::TrimmedView(name);
  if (text.empty()) return "点名がありません";
  if (text.size() > static_cast<size_t>(kLongestPointName)) {
    return "点名が長すぎます(" + std::to_string(kLongestPointName) + "バイトまで)";
  }
  // The name begins its line of the file: a line that begins with a control
  // character is passed over. A SIMA field that begins with a quote runs to the
  // next quote.
  if (static_cast<unsigned char>(text[0]) < 0x20) return "点名の先頭に制御文字は使えません";
  if (text[0] == '"') return "点名の先頭に \" は使えません";
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (rt::IsLeadByte(c) && i + 1 < text.size() && rt::IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
      ++i;  // a double-byte character: its trail byte is never a blank or a separator
    } else if (c == ' ') {
      return "点名に空白は使えません";
    } else if (c == ',' || c == '\t') {
      return "点名にカンマ・タブは使えません";
    } else if (c == '\r' || c == '\n') {
      return "点名に改行は使えません";
    }
  }
  return "";
}

}  // namespace

std::string PointNameFault(std::string_view name) {
  if (std::string fault = FaultOfForm(name); !fault.empty()) return fault;
  // With blanks alone before it, the normalised name shows FaultOfForm nothing new.
  const std::string_view lead = name.substr(0, std::min(name.find_first_not_of(" 0"), name.size()));
  if (lead.find('0') == std::string_view::npos) return "";
  return FaultOfForm(NormalizedPointName(std::string(name)));
}

std::string EnteredPointName(const std::string& name) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos || name[first] != '0') return name;
  return NormalizedPointName(name);
}

bool RefusePointName(std::string& name) {
  const std::string fault = PointNameFault(name);
  if (fault.empty()) {
    name = EnteredPointName(name);
    return false;
  }
  RtColor(2);
  RtPrintStr(" " + fault + " (" + name + ")", true);
  RtColor(7);
  return true;
}

void NormalizePointNames(App& app) {
  points::Store& p = app.points;
  const int capacity = RtWhole(p.PointCapacity);
  // Most names are normal already (a read of a saved job normalises its names
  // twice): those are left untouched, which changes nothing a write of the same
  // name would, and costs no copy.
  for (int i = 1; i <= capacity; ++i) {
    const std::string& name = p.PointName(i);
    if (std::string normal = NormalizedPointName(name); normal != name) p.SetName(i, std::move(normal));
  }
}

void CaretToSpaceInAnswer(App& app) {
  std::string& answer = app.input.Answer;
  if (answer.empty() || answer[0] != '^') return;
  answer[0] = ' ';
}

void StripLastCharOfAnswer(App& app) {
  std::string& answer = app.input.Answer;
  if (!answer.empty()) answer.pop_back();
  app.area.LastStrippedAnswer = answer;
}

std::string TrimTrailingBlanks(std::string_view text) {
  return std::string(text.substr(0, EndWithoutTrailingBlanks(text)));
}

void SplitPointName(App& app) {
  ui::InputState& in = app.input;
  if (!in.Answer.empty() && in.Answer[0] >= '1' && in.Answer[0] <= '9') {
    app.shell.PointNamePrefix = " ";
    // The number the name begins with, read from the name itself: a caller that
    // sets Answer without asking leaves AnswerValue belonging to another answer.
    app.shell.PointNameNumber = RtVal(in.Answer);
    in.Answer.insert(0, " ");
  }
  SplitPointNameTail(app);
}

void SplitPointNameTail(App& app) {
  std::string& answer = app.input.Answer;
  answer = TrimTrailingBlanks(answer);
  if (answer.empty() || !rt::IsDigit(answer.back())) return;
  // Padded with "8"s, a name shorter than the scan is scanned from its last character.
  const std::string padded = answer + std::string(kScannedLength, '8');
  for (int p = kScannedLength; p >= 1; --p) {
    if (!CountsAsDigit(padded[p - 1])) {
      app.shell.PointNamePrefix = answer.substr(0, p);
      app.shell.PointNameNumber = RtVal(RtMid(answer, p + 1, kScannedLength));
      return;
    }
  }
  // Sixteen digits and more: the series goes on as it was.
}

void NextPointName(App& app) {
  const shell::ShellState& s = app.shell;
  // The number text without its sign position, at most eight characters.
  app.input.Answer = s.PointNamePrefix + RtMid(RtStr(s.PointNameNumber + 1), 2, 8);
}

bool AttributeNeedsApostrophe(std::string_view attribute) {
  // A save asks this of every attribute: one that begins with no blank (" ", or
  // "　" whose first byte is 0x81) and no apostrophe is told at its first byte.
  if (attribute.empty() || (attribute[0] != ' ' && attribute[0] != '\x81' && attribute[0] != '\'')) return false;
  return rt::LeadingBlanksSkipped(attribute).size() != attribute.size() || attribute.starts_with('\'');
}

std::string QuotedAttributeKept(std::string_view attribute) {
  return TrimTrailingBlanks(rt::CutBytes(attribute, kQuotedAttributeLength));
}

std::string AttributeAsSaved(std::string_view attribute) {
  return AttributeNeedsApostrophe(attribute) ? QuotedAttributeKept(attribute) : TrimTrailingBlanks(attribute);
}
