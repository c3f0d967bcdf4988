/*
 * Splits the bytes into pairs of a group-code line and a value line and tracks which section,
 * table and entity each pair belongs to. From these it collects the LAYER table's names and each
 * entity's kind, numbers, paper-space mark and raw layer and line-type texts. The whole drawing is
 * refused when a code line is no integer, a number the import reads is no number, or EOF never
 * comes. After reading, the coding is chosen from $ACADVER and $DWGCODEPAGE, and every raw text is
 * decoded to CP932 through Decoder, which counts the characters that became "?".
 */
#include "transfer/dxf_import_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "runtime/text.h"

namespace transfer {

namespace {

constexpr std::string_view kUtf8 = "UTF-8";
constexpr std::string_view kCp932 = "CP932";
// The first version whose texts are UTF-8.
constexpr int kFirstUtf8Version = 1021;

// Only spaces and tabs are trimmed; a CR is removed by Lines. All blanks give an empty view.
std::string_view TrimBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// The lines of a drawing, CR LF or LF at their ends.
class Lines {
 public:
  explicit Lines(std::string_view bytes) : bytes_(bytes) {
    // The UTF-8 byte order mark is dropped so that the first code line still parses as a group
    // code.
    if (bytes_.starts_with("\xEF\xBB\xBF")) bytes_.remove_prefix(3);
  }
  bool Next(std::string_view& line) {
    if (pos_ >= bytes_.size()) return false;
    const std::size_t end = bytes_.find('\n', pos_);
    // A last line with no LF runs to the end of the bytes; pos_ then passes the size, and the next
    // call returns false.
    const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    line = bytes_.substr(pos_, stop - pos_);
    if (line.ends_with('\r')) line.remove_suffix(1);
    pos_ = stop + 1;
    // The 1-based number of the line just read, quoted in refusal texts.
    ++number_;
    return true;
  }
  int Number() const { return number_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int number_ = 0;
};

bool GroupCode(std::string_view line, int& code) {
  line = TrimBlanks(line);
  if (line.empty()) return false;
  // from_chars takes no blanks or "+", so the trimmed text must be the whole integer: "  8" gives
  // 8, while "8a" is no group code.
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), code);
  return ec == std::errc() && end == line.data() + line.size();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The code point of a "\U+XXXX" escape at `at`, or -1.
long EscapeAt(std::string_view text, std::size_t at) {
  // The caller keeps at below the size, so the unsigned difference cannot wrap; seven characters
  // are needed, a backslash, "U+" and four hex digits.
  if (text.size() - at < 7 || text.substr(at, 3) != "\\U+") return -1;
  long cp = 0;
  for (std::size_t i = at + 3; i < at + 7; ++i) {
    const int h = HexValue(text[i]);
    if (h < 0) return -1;
    cp = cp * 16 + h;
  }
  return cp;
}

// Four hex digits give at most 0xFFFF, so three bytes always suffice; for example 0xE9 becomes
// 0xC3 0xA9.
std::string Utf8Of(long cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

long CountOf(std::string_view s, char c) { return std::count(s.begin(), s.end(), c); }

// UTF-8 text (escapes already resolved) as CP932, counting what became "?".
std::string Utf8ToCp932Counted(std::string_view utf8, int& replaced) {
  std::string out = rt::Utf8ToCp932(utf8);
  // Only new "?" count as replaced: question marks already in the input are subtracted, and the
  // max keeps the count from going down.
  replaced += static_cast<int>(std::max(0L, CountOf(out, '?') - CountOf(utf8, '?')));
  return out;
}

std::string ResolveEscapesUtf8(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long cp = text[i] == '\\' ? EscapeAt(text, i) : -1;
    if (cp < 0) {
      out += text[i];
    } else {
      out += Utf8Of(cp);
      // Together with the loop's ++, this skips all seven characters of the escape.
      i += 6;
    }
  }
  return out;
}

std::string Cp932WithEscapes(std::string_view text, int& replaced) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A lead byte is copied with its trail byte, so a trail byte of 0x5C is never taken as the
    // start of an escape.
    if (rt::IsLeadByte(c) && i + 1 < text.size()) {
      out.append(text.substr(i, 2));
      ++i;
      continue;
    }
    const long cp = c == '\\' ? EscapeAt(text, i) : -1;
    if (cp < 0) {
      out += text[i];
    } else {
      out += Utf8ToCp932Counted(Utf8Of(cp), replaced);
      i += 6;
    }
  }
  return out;
}

// The coding of a drawing's texts from its header values.
std::string CodingOf(std::string_view version, std::string_view codePage) {
  int number = 0;
  // GroupCode serves as the integer parser here: "AC1021" gives 1021, which means UTF-8 whatever
  // the code page, while "AC1018" falls through to the code page.
  if (version.starts_with("AC") && GroupCode(version.substr(2), number) && number >= kFirstUtf8Version) {
    return std::string(kUtf8);
  }
  std::string page = RtUcase(codePage);
  // "ANSI_1252" becomes "CP1252"; an empty page, CP932 or DOS932 means CP932, and any other page
  // goes unchanged to rt::CodePageToUtf8.
  if (page.starts_with("ANSI_")) page = "CP" + page.substr(5);
  if (page.empty() || page == "CP932" || page == "DOS932") return std::string(kCp932);
  return page;
}

// Raw texts decoded once each, the replaced characters counted once per text.
class Decoder {
 public:
  Decoder(std::string coding, int& replaced) : coding_(std::move(coding)), replaced_(replaced) {}
  // Results are cached by raw text, so a layer name shared by many entities adds its replaced
  // characters once; std::map keeps the returned references valid across later inserts.
  const std::string& operator()(const std::string& raw) {
    auto found = done_.find(raw);
    if (found == done_.end()) found = done_.emplace(raw, DxfTextToCp932(raw, coding_, replaced_)).first;
    return found->second;
  }

 private:
  std::string coding_;
  int& replaced_;
  std::map<std::string, std::string> done_;
};

// The group of an entity's paper-layout mark, read for every entity.
constexpr int kPaperSpaceGroup = 67;

// Where an entity of a kind the import reads keeps the number of group
// `code`; nullptr for a group it does not read as a number. The extrusion is
// read where it moves the points: a CIRCLE's and an ARC's centre and angles
// are in the entity's own system, a LINE's and a POINT's in the drawing's.
std::optional<double>* NumberSlot(DxfEntity& e, int code) {
  if (e.kind == "CIRCLE" || e.kind == "ARC") {
    // The extrusion groups are checked before the switch and only for CIRCLE and ARC; for LINE and
    // POINT, groups 210 to 230 fall to nullptr and are skipped.
    if (code == 210) return &e.extrusionX;
    if (code == 220) return &e.extrusionY;
    if (code == 230) return &e.extrusionZ;
  }
  switch (code) {
    case 10: return &e.x1;
    case 20: return &e.y1;
    case 30: return &e.z1;
    case 11: return &e.x2;
    case 21: return &e.y2;
    case 31: return &e.z2;
    case 40: return &e.radius;
    case 50: return &e.startAngle;
    case 51: return &e.endAngle;
    default: return nullptr;
  }
}

// A drawing refused for `why`: nothing of it is kept.
DxfDrawing Refused(std::string why) {
  DxfDrawing d;
  d.refusal = std::move(why);
  return d;
}

std::string LineText(int lineNumber) { return "DXFファイルの " + std::to_string(lineNumber) + " 行目"; }

}  // namespace

std::string DxfTextToCp932(std::string_view text, const std::string& coding, int& replaced) {
  // Text that is all ASCII and holds no escape is returned unchanged whatever the coding.
  const bool plain = std::none_of(text.begin(), text.end(), [](char c) { return c & 0x80; }) &&
                     text.find("\\U+") == std::string_view::npos;
  if (plain) return std::string(text);
  if (coding == kCp932) return Cp932WithEscapes(text, replaced);
  if (coding == kUtf8) return Utf8ToCp932Counted(ResolveEscapesUtf8(text), replaced);
  const std::optional<std::string> utf8 = rt::CodePageToUtf8(text, coding);
  // When the code page cannot be converted, the text is treated as CP932.
  if (!utf8) return Cp932WithEscapes(text, replaced);
  return Utf8ToCp932Counted(ResolveEscapesUtf8(*utf8), replaced);
}

bool IsDxfReadKind(std::string_view kind) {
  return kind == "LINE" || kind == "POINT" || kind == "CIRCLE" || kind == "ARC";
}

std::optional<double> DxfNumber(std::string_view value) {
  value = TrimBlanks(value);
  // from_chars takes no "+": one is dropped, but not before another sign.
  const bool plus = value.starts_with('+');
  if (plus) value.remove_prefix(1);
  if (plus && value.starts_with('-')) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  if (ec == std::errc::invalid_argument || end != value.data() + value.size()) return std::nullopt;
  // from_chars leaves v untouched when out of range, so the sign is taken from the text: "1e-400"
  // gives 0, "1e400" gives +infinity, and "-1e400" gives -infinity.
  if (ec == std::errc::result_out_of_range) {
    const std::size_t e = value.find_first_of("eE");
    if (e != std::string_view::npos && value.substr(e + 1).starts_with('-')) return 0.0;
    return value.starts_with('-') ? -std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::infinity();
  }
  return v;
}

DxfDrawing ReadDxfDrawing(std::string_view bytes) {
  // A file with nothing but CR and LF inside its trimmed ends is refused as empty rather than as
  // lacking EOF.
  if (TrimBlanks(bytes).find_first_not_of("\r\n") == std::string_view::npos) return Refused("DXFファイルが空です");
  DxfDrawing d;
  Lines lines(bytes);
  std::string version, codePage, section, variable;
  bool sectionName = false, tableName = false, layerTable = false, layerEntry = false;
  bool inEntity = false, readKind = false, ended = false;
  std::vector<std::string> rawLayers;
  // Raw layer and line-type texts of the entities, decoded at the end.
  std::vector<std::optional<std::string>> rawEntityLayers, rawEntityTypes;
  std::string_view codeLine, value;
  while (lines.Next(codeLine)) {
    const int lineNumber = lines.Number();
    int code = 0;
    if (!GroupCode(codeLine, code)) return Refused(LineText(lineNumber) + "がグループコードではありません");
    // A code line with no value line stops reading, and the missing EOF then refuses the drawing.
    if (!lines.Next(value)) break;
    value = TrimBlanks(value);
    // Each group 0 starts a new record, so the entity, layer-entry and name flags of the previous
    // one are cleared.
    if (code == 0) {
      inEntity = false;
      layerEntry = false;
      sectionName = tableName = false;
      if (value == "EOF") {
        ended = true;
        break;
      }
      if (value == "SECTION") {
        sectionName = true;
      } else if (value == "ENDSEC") {
        section.clear();
        layerTable = false;
      } else if (section == "TABLES") {
        // TABLE arms tableName so that the next group 2 names the table, and LAYER records count
        // only inside the LAYER table.
        if (value == "TABLE") tableName = true;
        if (value == "ENDTAB") layerTable = false;
        layerEntry = layerTable && value == "LAYER";
      } else if (section == "ENTITIES") {
        // An entry is made for every kind, even kinds that are not read, so the importer can count
        // them; the two raw vectors stay parallel to the entities by index.
        d.entities.emplace_back().kind = std::string(value);
        rawEntityLayers.emplace_back();
        rawEntityTypes.emplace_back();
        inEntity = true;
        readKind = IsDxfReadKind(value);
      }
      continue;
    }
    // The name states come first, so a group 2 that names a section, table or layer never reaches
    // the header or entity branches.
    if (sectionName && code == 2) {
      section = value;
      sectionName = false;
    } else if (tableName && code == 2) {
      layerTable = value == "LAYER";
      tableName = false;
    } else if (layerEntry && code == 2) {
      rawLayers.emplace_back(value);
      layerEntry = false;
    } else if (section == "HEADER") {
      // Group 9 names the header variable, and the group 1 or 3 that follows holds its value.
      if (code == 9) variable = value;
      if (code == 1 && variable == "$ACADVER") version = value;
      if (code == 3 && variable == "$DWGCODEPAGE") codePage = value;
    } else if (inEntity) {
      DxfEntity& e = d.entities.back();
      if (code == 8) rawEntityLayers.back() = std::string(value);
      if (code == 6) rawEntityTypes.back() = std::string(value);
      // Only the numbers the import takes are read, each whole or the drawing
      // is refused: "0,1" is no 0, nor "1,234.5" 1.
      std::optional<double>* const slot = readKind ? NumberSlot(e, code) : nullptr;
      // Entities of kinds that are not read still have group 67 parsed, so their paper-space mark
      // is known.
      if (slot == nullptr && code != kPaperSpaceGroup) continue;
      const std::optional<double> number = DxfNumber(value);
      // lines.Number() now points at the value line, one after the code line.
      if (!number) return Refused(LineText(lines.Number()) + ": 数値ではありません");
      if (slot != nullptr) {
        *slot = number;
      } else {
        // Any non-zero value of group 67 marks the entity as one of a paper layout.
        e.paperSpace = *number != 0;
      }
    }
  }
  if (!ended) return Refused("DXFファイルが途中で切れています(EOF がありません)");
  // Decoding waits until the end, so the coding from the header applies to every text whatever the
  // order of the sections.
  Decoder decode(CodingOf(version, codePage), d.replacedCharacters);
  for (const std::string& raw : rawLayers) d.layers.push_back(decode(raw));
  for (std::size_t i = 0; i < d.entities.size(); ++i) {
    if (rawEntityLayers[i]) d.entities[i].layer = decode(*rawEntityLayers[i]);
    if (rawEntityTypes[i]) d.entities[i].lineType = decode(*rawEntityTypes[i]);
  }
  return d;
}

}  // namespace transfer
