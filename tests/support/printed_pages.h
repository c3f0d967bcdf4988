// Test helpers for printed reports: a sample report that runs over a page end,
// the text of printed pages made comparable (read back with a command such as
// pdftotext, split at form feeds, blanks squeezed), and the words of printed
// pages with their boxes.
#pragma once

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// What a command prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// A line with its runs of blanks made one blank and no blanks at its ends.
inline std::string Squeezed(const std::string& line) {
  std::istringstream words(line);
  std::string word, result;
  while (words >> word) result += (result.empty() ? "" : " ") + word;
  return result;
}

// The text of each page: its non-empty lines, squeezed. Pages end at form feeds.
inline std::vector<std::vector<std::string>> PagesOf(const std::string& utf8Text) {
  std::vector<std::vector<std::string>> pages(1);
  std::istringstream in(utf8Text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (size_t feed; (feed = line.find('\f')) != std::string::npos;) {
      if (const std::string before = Squeezed(line.substr(0, feed)); !before.empty()) {
        pages.back().push_back(before);
      }
      pages.emplace_back();
      line.erase(0, feed + 1);
    }
    if (const std::string text = Squeezed(line); !text.empty()) pages.back().push_back(text);
  }
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

// A word of a printed page as pdftotext -bbox reads it: its text (UTF-8) and
// its upright box in points from the page's top-left corner. Turned text comes
// in pieces of a character or two, each with its own box.
struct PrintedWord {
  int page = 0;
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The words of every page of a PDF, in pdftotext's order.
inline std::vector<PrintedWord> PrintedWordsOf(const std::string& pdf) {
  const std::string html = CommandOutput("pdftotext -bbox '" + pdf + "' - 2>&1");
  auto attribute = [](const std::string& tag, const std::string& name) {
    const size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? 0.0 : std::stod(tag.substr(at + name.size() + 3));
  };
  auto unescaped = [](std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
      for (size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), plain);
    }
    return text;
  };
  std::vector<PrintedWord> words;
  int page = -1;
  for (size_t at = 0; (at = html.find('<', at)) != std::string::npos;) {
    const size_t end = html.find('>', at);
    if (end == std::string::npos) break;
    const std::string tag = html.substr(at, end - at);
    if (tag.starts_with("<page ")) ++page;
    if (tag.starts_with("<word ")) {
      const size_t close = html.find("</word>", end);
      if (close == std::string::npos) break;
      words.push_back({page, unescaped(html.substr(end + 1, close - end - 1)), attribute(tag, "xMin"),
                       attribute(tag, "yMin"), attribute(tag, "xMax"), attribute(tag, "yMax")});
    }
    at = end + 1;
  }
  return words;
}

// A report (CP932) of a table that runs over a page end.
inline std::string TwoPageReport() {
  std::string report = "  開放トラバース計算\r\n_\r\n";
  for (int i = 1; i <= 80; ++i) {
    report += "  T." + std::to_string(i) + "   X= " + std::to_string(1000 + i) + ".125   Y= " +
              std::to_string(2000 + 2 * i) + ".500\r\n";
  }
  return report;
}
