// The check that keeps the source folders in their layer order: a folder
// includes code headers only from folders below it; any folder may read another
// subsystem's state through its state.h, and a state.h itself includes only the
// runtime and core. And the checks that keep the notes a map: their table of
// what includes what true to the sources, and no line longer than a map's. And
// the scan that keeps a class's data behind its operations (no public data
// member), which holds the point table to being written only through its owner.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace layers {

// The folder names of `order`, a blank-separated list from the lowest layer up.
inline std::vector<std::string> SplitOrder(const std::string& order) {
  std::istringstream words(order);
  std::vector<std::string> folders;
  for (std::string word; words >> word;) folders.push_back(word);
  return folders;
}

inline int RankOf(const std::vector<std::string>& order, const std::string& folder) {
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == folder) return static_cast<int>(i);
  }
  return -1;
}

// "file:line: what is wrong" for every include against the order, in the
// folders below `sourceRoot` (each folder one layer), in path order.
inline std::vector<std::string> CheckLayers(const std::filesystem::path& sourceRoot,
                                            const std::vector<std::string>& order) {
  namespace fs = std::filesystem;
  static const std::regex include(R"(^\s*#\s*include\s+"([^/"]+)/([^"]+)\")");
  std::vector<fs::path> files;
  std::vector<std::string> faults;
  for (const fs::directory_entry& folder : fs::directory_iterator(sourceRoot)) {
    if (!folder.is_directory()) continue;
    const std::string name = folder.path().filename().string();
    if (RankOf(order, name) < 0) {
      faults.push_back(folder.path().string() + ": the folder has no place in the layer order");
      continue;
    }
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder.path())) {
      const std::string extension = file.path().extension().string();
      if (file.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
        files.push_back(file.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string folder = fs::relative(file, sourceRoot).begin()->string();
    const bool isState = file.filename() == "state.h";
    std::ifstream in(file);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNumber;
      std::smatch m;
      if (line.find("include") == std::string::npos || !std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      const std::string header = m[2];
      if (target == folder || RankOf(order, target) < 0) continue;
      const std::string where = file.string() + ":" + std::to_string(lineNumber) + ": ";
      if (isState) {
        if (target != "runtime" && target != "core") {
          faults.push_back(where + "a state header includes " + target + "/" + header +
                           "; state headers include only runtime/ and core/");
        }
        continue;
      }
      if (header == "state.h") continue;
      if (RankOf(order, target) > RankOf(order, folder)) {
        faults.push_back(where + folder + "/ includes " + target + "/" + header +
                         ", which stands above it; call it through core/routines.h");
      }
    }
  }
  return faults;
}

// For each folder below `sourceRoot`, the other folders whose code headers its
// files include: the runtime and reads of a state.h left out.
inline std::map<std::string, std::set<std::string>> FolderIncludes(const std::filesystem::path& sourceRoot) {
  namespace fs = std::filesystem;
  static const std::regex include(R"(^\s*#\s*include\s+"([^/"]+)/([^"]+)\")");
  std::map<std::string, std::set<std::string>> includes;
  for (const fs::directory_entry& folder : fs::directory_iterator(sourceRoot)) {
    if (!folder.is_directory()) continue;
    const std::string name = folder.path().filename().string();
    std::set<std::string>& targets = includes[name];
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder.path())) {
      const std::string extension = file.path().extension().string();
      if (!file.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      std::ifstream in(file.path());
      for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (line.find("include") == std::string::npos || !std::regex_search(line, m, include)) continue;
        if (m[1] != name && m[1] != "runtime" && m[2] != "state.h") targets.insert(m[1]);
      }
    }
  }
  return includes;
}

// "None" in a row of the include table: an em dash, in the notes' UTF-8.
inline constexpr const char* kNoFolder = "\xE2\x80\x94";

// The table "| Folder | Includes code headers of |" of the notes at `markdown`:
// one row per folder, "`folder` | `a`, `b`, ..." or an em dash for none; a
// remark in parentheses after the list is passed over.
struct IncludeTable {
  std::map<std::string, std::set<std::string>> rows;
  std::vector<std::string> faults;  // rows that cannot be read, a missing table
};

inline IncludeTable ReadIncludeTable(const std::filesystem::path& markdown) {
  static const std::regex heading(R"(^\|\s*Folder\s*\|\s*Includes code headers of\s*\|\s*$)");
  static const std::regex row(R"(^\|\s*`([a-z_]+)`\s*\|(.*)\|\s*$)");
  static const std::regex name(R"(^\s*`([a-z_]+)`\s*$)");
  IncludeTable table;
  std::ifstream in(markdown);
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (!inTable) {
      inTable = std::regex_match(line, heading);
      continue;
    }
    if (line.starts_with("|---")) continue;
    if (!line.starts_with("|")) break;
    std::smatch m;
    if (!std::regex_match(line, m, row)) {
      table.faults.push_back("a row that names no folder: " + line);
      continue;
    }
    const std::string folder = m[1];
    if (table.rows.contains(folder)) table.faults.push_back("a second row for " + folder);
    std::string list = m[2];
    list = list.substr(0, list.find(" ("));
    std::set<std::string>& targets = table.rows[folder];
    const std::size_t first = list.find_first_not_of(' ');
    const std::size_t last = list.find_last_not_of(' ');
    if (first != std::string::npos && list.substr(first, last - first + 1) == kNoFolder) continue;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
      std::smatch n;
      if (std::regex_match(item, n, name)) {
        targets.insert(n[1]);
      } else {
        table.faults.push_back("row " + folder + ": \"" + item + "\" is no `folder`");
      }
    }
  }
  if (!inTable) table.faults.push_back(markdown.string() + " has no include table");
  return table;
}

// What the include table gets wrong about `actual` (FolderIncludes), one line
// per folder and difference; the runtime has no row.
inline std::vector<std::string> IncludeTableFaults(const IncludeTable& table,
                                                   const std::map<std::string, std::set<std::string>>& actual) {
  std::vector<std::string> faults = table.faults;
  for (const auto& [folder, targets] : actual) {
    if (folder == "runtime") continue;
    const auto row = table.rows.find(folder);
    if (row == table.rows.end()) {
      faults.push_back(folder + " has no row");
      continue;
    }
    for (const std::string& target : targets) {
      if (!row->second.contains(target)) faults.push_back(folder + " includes " + target + ", which its row omits");
    }
    for (const std::string& target : row->second) {
      if (!targets.contains(target)) faults.push_back(folder + "'s row names " + target + ", which it does not include");
    }
  }
  for (const auto& [folder, targets] : table.rows) {
    if (!actual.contains(folder)) faults.push_back("the row " + folder + " names no folder of the sources");
  }
  return faults;
}

// "line N: M characters" for each line of the text file at `path` longer than
// `limit` characters (UTF-8 code points), or why the file cannot be read.
inline std::vector<std::string> LinesLongerThan(const std::filesystem::path& path, std::size_t limit) {
  std::ifstream in(path);
  if (!in) return {path.string() + " cannot be read"};
  std::vector<std::string> faults;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const auto characters = static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    if (characters > limit) {
      faults.push_back("line " + std::to_string(lineNumber) + ": " + std::to_string(characters) + " characters");
    }
  }
  return faults;
}

// A line without its `//` comment (a "//" inside a string literal is kept).
inline std::string WithoutLineComment(const std::string& line) {
  bool inString = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && inString) {
      ++i;
    } else if (line[i] == '"') {
      inString = !inString;
    } else if (!inString && line.compare(i, 2, "//") == 0) {
      return line.substr(0, i);
    }
  }
  return line;
}

// Whether one member declaration of a class body (its text outside braces,
// blanks folded) declares data that can be written: not a function, type,
// alias, friend or constant. No parser: a declaration whose first parenthesis
// comes before any "=" counts as a function.
inline bool DeclaresWritableData(const std::string& declaration) {
  static const std::regex notData(
      R"(^(using|typedef|friend|static_assert|template|class|struct|enum|union)\b|^static (inline )?const(expr)? |\boperator\b)");
  if (declaration.empty() || std::regex_search(declaration, notData)) return false;
  const std::size_t parenthesis = declaration.find('(');
  const std::size_t equals = declaration.find('=');
  return parenthesis == std::string::npos || (equals != std::string::npos && equals < parenthesis);
}

// "file:line: a public data member: text" for each data member that the class
// or struct `name` in `header` declares in a public section (a class that wants
// its invariants kept writes its data only through its operations), or why the
// class cannot be checked.
inline std::vector<std::string> PublicDataMembers(const std::filesystem::path& header, const std::string& name) {
  std::ifstream in(header);
  if (!in) return {header.string() + " cannot be read"};
  const std::regex opening("^\\s*(class|struct)\\s+" + name + "\\b(?!\\s*;)");  // not a declaration alone
  std::vector<std::string> faults;
  bool found = false;
  bool isPublic = false;
  int depth = 0;  // of braces, 1 inside the class body
  std::string declaration;
  int declarationLine = 0;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    line = WithoutLineComment(line);
    if (!found) {
      std::smatch m;
      if (!std::regex_search(line, m, opening)) continue;
      found = true;
      isPublic = m[1] == "struct";
    }
    char quote = 0;  // inside a string or character literal: its quote
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quote != 0) {
        if (c == '\\') ++i;
        if (c == quote) quote = 0;
        continue;
      }
      if (c == '"' || c == '\'') {
        quote = c;
        continue;
      }
      if (c == '{') {
        ++depth;
        continue;
      }
      if (c == '}') {
        if (--depth == 0) return faults;
        // The end of a function's body; a braced initializer goes on to its ";".
        if (depth == 1 && declaration.find('(') != std::string::npos) declaration.clear();
        continue;
      }
      if (depth != 1) continue;
      if (!declaration.empty() && declaration.back() == ' ' && (c == ';' || c == ':')) declaration.pop_back();
      if (c == ';') {
        if (isPublic && DeclaresWritableData(declaration)) {
          faults.push_back(header.string() + ":" + std::to_string(declarationLine) + ": a public data member: " + declaration);
        }
        declaration.clear();
        continue;
      }
      if (c == ':' && (declaration == "public" || declaration == "private" || declaration == "protected")) {
        isPublic = declaration == "public";
        declaration.clear();
        continue;
      }
      if (c == ' ' || c == '\t') {
        if (!declaration.empty() && declaration.back() != ' ') declaration += ' ';
        continue;
      }
      if (declaration.empty()) declarationLine = lineNumber;
      declaration += c;
    }
    if (!declaration.empty() && declaration.back() != ' ') declaration += ' ';
  }
  faults.push_back(header.string() + (found ? ": the class " + name + " does not end" : ": no class " + name));
  return faults;
}

}  // namespace layers
