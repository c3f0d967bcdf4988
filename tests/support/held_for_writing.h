// What the kernel reports of a program's file calls (strace -y, one thread:
// each descriptor given with the path of its file), read for the renames onto
// a name whose file the program held open for writing at that moment, through
// any copy of the descriptor. rclone without its cache of files writes a file
// back to its source when a descriptor opened for writing on it closes, so such
// a file comes back over what was renamed onto its name.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace held_for_writing {

// The calls to trace (strace -e trace=...).
inline constexpr const char* kCalls =
    "open,openat,creat,close,dup,dup2,dup3,fcntl,rename,renameat,renameat2,unlink,unlinkat,chdir";

namespace detail {

// The quoted arguments of a call, as strace prints them, and the paths of the
// descriptors it names ("3</tmp/x>"), each in its order.
struct Call {
  std::string name;
  std::vector<std::string> quoted;
  std::vector<std::string> descriptorPaths;
  std::vector<long> descriptors;
  std::string flags;  // what stands after the paths (open modes, F_DUPFD)
  long result = -1;
  std::string resultPath;
};

inline Call Parse(std::string_view line) {
  Call call;
  std::size_t at = line.find_first_not_of("0123456789 ");  // the process id
  const std::size_t open = line.find('(', at);
  if (at == std::string_view::npos || open == std::string_view::npos) return call;
  call.name = std::string(line.substr(at, open - at));
  const std::size_t equals = line.rfind(") = ");
  if (equals == std::string_view::npos) return call;
  const std::string_view args = line.substr(open + 1, equals - open - 1);
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] == '"') {
      std::string text;
      for (++i; i < args.size() && args[i] != '"'; ++i) {
        if (args[i] == '\\' && i + 1 < args.size()) ++i;
        text += args[i];
      }
      call.quoted.push_back(text);
      ++i;
    } else if (args[i] == '<') {
      const std::size_t end = args.find('>', i);
      std::size_t digits = i;
      while (digits > 0 && args[digits - 1] >= '0' && args[digits - 1] <= '9') --digits;
      call.descriptors.push_back(digits < i ? std::stol(std::string(args.substr(digits, i - digits))) : -100);
      call.descriptorPaths.push_back(std::string(args.substr(i + 1, end - i - 1)));
      i = end == std::string_view::npos ? args.size() : end + 1;
    } else {
      call.flags += args[i++];
    }
  }
  const std::string_view result = line.substr(equals + 4);
  if (!result.empty() && (result[0] == '-' || (result[0] >= '0' && result[0] <= '9'))) {
    call.result = std::stol(std::string(result));
    const std::size_t path = result.find('<');
    if (path != std::string_view::npos) {
      call.resultPath = std::string(result.substr(path + 1, result.find('>', path) - path - 1));
    }
  }
  return call;
}

inline std::string Resolved(const std::string& path, const std::string& folder) {
  return path.starts_with('/') ? path : folder + "/" + path;
}

}  // namespace detail

// The renames in `trace` (strace -y -e trace=kCalls of the program's one
// thread; `start`: the folder it started in) onto a name whose file a
// descriptor open for writing held then: each as "NAME (descriptor N)".
inline std::vector<std::string> RenamesOntoFilesHeldForWriting(const std::string& trace, std::string start) {
  struct Held {
    std::string path;  // "" once its name went
    bool writing = false;
  };
  std::map<long, Held> held;
  std::vector<std::string> found;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const detail::Call call = detail::Parse(line);
    const std::string& name = call.name;
    // A close that failed closed its descriptor all the same.
    if (name == "close" && !call.descriptors.empty()) held.erase(call.descriptors[0]);
    if (call.result < 0) continue;
    if (name == "open" || name == "openat" || name == "creat") {
      const bool writing = name == "creat" || call.flags.find("O_WRONLY") != std::string::npos ||
                           call.flags.find("O_RDWR") != std::string::npos;
      held[call.result] = {call.resultPath, writing};
    } else if ((name == "fcntl" && call.flags.find("F_DUPFD") != std::string::npos) || name.starts_with("dup")) {
      if (!call.descriptors.empty() && held.contains(call.descriptors[0])) held[call.result] = held[call.descriptors[0]];
    } else if (name == "chdir" && !call.quoted.empty()) {
      start = detail::Resolved(call.quoted[0], start);
    } else if (name.starts_with("rename") && call.quoted.size() == 2) {
      // renameat and renameat2 name their folders; rename the current one.
      const bool inFolders = name != "rename" && call.descriptorPaths.size() == 2;
      const std::string from = detail::Resolved(call.quoted[0], inFolders ? call.descriptorPaths[0] : start);
      const std::string to = detail::Resolved(call.quoted[1], inFolders ? call.descriptorPaths[1] : start);
      for (auto& [fd, file] : held) {
        if (file.path == to && file.writing) found.push_back(to + " (descriptor " + std::to_string(fd) + ")");
      }
      for (auto& [fd, file] : held) {
        if (file.path == to) file.path.clear();
        else if (file.path == from) file.path = to;
      }
    } else if (name.starts_with("unlink") && !call.quoted.empty()) {
      const std::string gone = detail::Resolved(call.quoted[0], call.descriptorPaths.empty() ? start : call.descriptorPaths[0]);
      for (auto& [fd, file] : held) {
        if (file.path == gone) file.path.clear();
      }
    }
  }
  return found;
}

}  // namespace held_for_writing
