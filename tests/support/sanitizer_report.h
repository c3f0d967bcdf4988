// The program a session test starts runs with the sanitizers' own symbolizer
// off (scripted::SessionEnvironment): at each exit the leak checker matches the
// allocations fontconfig keeps for the life of the process against their
// suppression, and the symbolizer it calls for that reads the debug information
// of every loaded module first, which cost about a third of a short session's
// processor time. The checks are the same without it; only the frames of a
// report come as module and offset. Here they get their function, file and line
// again (addr2line), the way the sanitizer would have written them, so that a
// failing test shows the report as readable as before.
#pragma once

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace sanitizer_report {

// A frame as the sanitizers write it unsymbolized: "    #3 0x4f2de3  (/path/krn+0x4f2de3)".
inline const std::regex& RawFrame() {
  static const std::regex frame(R"(^(\s*#\d+ 0x[0-9a-f]+)\s+\((.+)\+(0x[0-9a-f]+)\)$)");
  return frame;
}

// addr2line's "function\nfile:line" pairs (more than one for inlined calls)
// for each offset of one module, in the order asked.
inline std::vector<std::vector<std::string>> Locations(const std::string& module,
                                                       const std::vector<std::string>& offsets) {
  std::string command = "addr2line -a -f -i -C -e '" + module + "'";
  for (const std::string& offset : offsets) command += " " + offset;
  std::vector<std::vector<std::string>> locations;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return locations;
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  std::istringstream lines(out);
  std::vector<std::string> pending;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("0x")) {  // -a: each offset's answer starts with the offset
      locations.emplace_back();
    } else if (!locations.empty()) {
      pending.push_back(line);
      if (pending.size() == 2) {
        locations.back().push_back(pending[0] + " " + pending[1]);
        pending.clear();
      }
    }
  }
  return locations;
}

// `errors` with each unsymbolized frame written "#N 0xPC in function file:line"
// (an inlined call adds a line of its own); unchanged when it holds none.
inline std::string Symbolized(const std::string& errors) {
  std::vector<std::string> lines;
  std::map<std::string, std::vector<std::string>> offsetsOf;  // module -> offsets asked
  std::istringstream in(errors);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, RawFrame())) offsetsOf[m[2]].push_back(m[3]);
    lines.push_back(line);
  }
  if (offsetsOf.empty()) return errors;
  std::map<std::string, std::vector<std::vector<std::string>>> found;
  for (const auto& [module, offsets] : offsetsOf) found[module] = Locations(module, offsets);
  std::map<std::string, size_t> used;
  std::string result;
  for (const std::string& line : lines) {
    std::smatch m;
    if (!std::regex_match(line, m, RawFrame())) {
      result += line + "\n";
      continue;
    }
    const std::vector<std::vector<std::string>>& answers = found[m[2]];
    const size_t at = used[m[2]]++;
    if (at >= answers.size() || answers[at].empty() || answers[at][0].starts_with("?? ")) {
      result += line + "\n";
      continue;
    }
    for (const std::string& location : answers[at]) {
      result += m[1].str() + " in " + location + "  (" + m[2].str() + "+" + m[3].str() + ")\n";
    }
  }
  if (!errors.ends_with('\n') && !result.empty()) result.pop_back();
  return result;
}

}  // namespace sanitizer_report
