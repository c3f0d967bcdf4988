// The command line, read before anything of the program starts.
#include "shell/arguments.h"

#include "runtime/text.h"

namespace shell {

Arguments ParseArguments(const std::vector<std::string>& words) {
  Arguments arguments;
  bool fileGiven = false;
  for (const std::string& word : words) {
    // Once an error is set the remaining words are not examined, so only the first problem is
    // reported: for the words "a.prn" and "b.prn" the file is "a.prn" and the error names "b.prn".
    if (!arguments.error.empty()) break;
    if (word == "--headless") {
      arguments.headless = true;
    } else if (word == "--help") {
      arguments.help = true;
    } else if (word == "--version") {
      arguments.version = true;
    } else if (word.size() > 1 && word.front() == '-') {
      arguments.error = "unknown option: " + word;
    } else if (fileGiven) {
      arguments.error = "one file at most can be opened at start: " + word;
    } else {
      fileGiven = true;
      // The file is recorded even when its name then proves unusable, so the caller sees both the
      // name and the error.
      arguments.file = word;
      const std::string problem = FileNameProblem(word);
      if (!problem.empty()) arguments.error = word + ": " + problem;
    }
  }
  return arguments;
}

std::string FileNameProblem(std::string_view utf8Name) {
  // An empty word reaches this check, since the loop treats it as a file name.
  if (utf8Name.empty()) return "the name is empty";
  return rt::WholeNameProblem(
      utf8Name, "the name has a character outside Shift-JIS (CP932), which the program cannot use");
}

std::string_view UsageText() {
  // The text is a string literal, so the returned view stays valid for the whole run.
  return "usage: krn [FILE]                      the program in its windows (at the terminal\n"
         "                                       when there is no display)\n"
         "       krn --headless [FILE] < SCRIPT  the program on a script, the transcript on\n"
         "                                       standard output (docs/scripting.md)\n"
         "       krn --help                      this text\n"
         "       krn --version                   the program's version\n"
         "FILE, a point-list file (.PRN and other point lists) or a SIMA file (.SIM),\n"
         "is opened at start.\n";
}

}  // namespace shell
