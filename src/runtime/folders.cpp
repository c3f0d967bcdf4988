#include "runtime/folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/folder_entries.h"
#include "runtime/folders_state.h"
#include "runtime/runtime.h"
#include "runtime/text.h"

// Where the installed copy of the shipped files lies from the program's own
// folder; the build sets it from its install folders.
#ifndef KRN_SHIPPED_FILES_FROM_PROGRAM
#define KRN_SHIPPED_FILES_FROM_PROGRAM "../share/krn"
#endif

namespace {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string WithOneTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.back() != '/') path += '/';
  return path;
}

// An entry of that name is there (a link counts as itself).
bool Exists(const std::string& host) {
  struct stat st {};
  return lstat(host.c_str(), &st) == 0;
}

void RememberStartFolder() {
  FolderState& state = *CurrentRuntime().folders;
  if (state.startFolder < 0) state.startFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

FolderState::~FolderState() {
  if (startFolder < 0) return;
  [[maybe_unused]] int ignored = fchdir(startFolder);
  close(startFolder);
}

namespace rt {

std::string ProgramFileFolder() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return {};
  path.resize(static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

std::string InstalledFilesFolder() {
  const std::string program = ProgramFileFolder();
  if (program.empty()) return {};
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::weakly_canonical(program + KRN_SHIPPED_FILES_FROM_PROGRAM, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) return {};
  return Utf8ToCp932(WithOneTrailingSlash(folder.string()));
}

std::string FindShippedFile(std::string_view folder, std::string_view name) {
  std::string own = std::string(folder) + std::string(name);
  if (Exists(HostPath(own))) return own;
  const std::string installed = InstalledFilesFolder();
  if (installed.empty() || !RtFileExists(installed + std::string(name))) return {};
  return installed + std::string(name);
}

std::string HomeFolder() {
  std::string home = EnvironmentValue("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return ".";
}

std::string ReachableCurrentFolder() {
  std::error_code ec;
  // A removed folder has no name; one behind a mount whose server went away
  // keeps its name, and only a look at it by that name tells.
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec || folder.empty() || !std::filesystem::is_directory(folder, ec)) return {};
  return folder.string();
}

std::string ConfigurationFolder() {
  if (std::string dir = EnvironmentValue("KRN_WINDOWS_DIR"); !dir.empty()) return dir;
  // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
  if (std::string xdg = EnvironmentValue("XDG_CONFIG_HOME"); !xdg.empty() && xdg.front() == '/') {
    return xdg + "/krn";
  }
  return HomeFolder() + "/.config/krn";
}

std::string CacheFolder() {
  if (std::string xdg = EnvironmentValue("XDG_CACHE_HOME"); !xdg.empty() && xdg.front() == '/') {
    return xdg + "/krn";
  }
  return HomeFolder() + "/.cache/krn";
}

namespace {

// The entry of the host folder `folder` ("" for the current one) whose name
// CP932 holds as `cp932Part`, spelt with a letter CP932 takes one way; ""
// where none is. A "\" is a letter of the entry's name here.
std::string TwinEntry(const std::string& folder, std::string_view cp932Part) {
  std::vector<std::string> twins = EntriesOf(folder.empty() ? "." : folder, [&](std::string_view name) {
    if (Utf8ToCp932(name) != cp932Part) return false;
    const NameFit fit = FitOfName(name);
    return fit == NameFit::Taken || fit == NameFit::Backslash;
  });
  if (twins.empty()) return {};
  return *std::ranges::min_element(twins);
}

// The kept look-ups of the current runtime; none without one.
FolderState* KeptState() {
  Runtime* runtime = InstalledRuntime();
  return runtime ? runtime->folders.get() : nullptr;
}

// The host name of the part `cp932Part`, which holds a letter CP932 takes one
// way, in the host folder `folder` ("" or ending in "/"): the entry found for
// it before while that is still there, else CP932's spelling where the folder
// has it, else the entry of the same CP932 form that the folder lists, which
// is kept. Empty where none is.
std::string FoundPart(const std::string& folder, std::string_view cp932Part) {
  FolderState* state = KeptState();
  const std::string key = folder + std::string(cp932Part);
  if (state) {
    if (const auto kept = state->keptEntries.find(key); kept != state->keptEntries.end()) {
      if (Exists(folder + kept->second)) return kept->second;
      state->keptEntries.erase(kept);  // renamed or removed: looked for again
    }
  }
  std::string host = Cp932ToUtf8(cp932Part);
  if (Exists(folder + host)) return host;
  host = TwinEntry(folder, cp932Part);
  if (state && !host.empty()) state->keptEntries.emplace(key, host);
  return host;
}

}  // namespace

std::string HostName(std::string_view cp932Path) {
  if (!HoldsOneWayCode(cp932Path)) return Cp932ToUtf8(cp932Path);
  std::string found;
  bool lost = false;  // a part was not found: nothing after it can be
  for (std::size_t start = 0;;) {
    const std::size_t slash = cp932Path.find('/', start);
    const std::string_view part = cp932Path.substr(start, slash - start);
    std::string host;
    if (!lost && HoldsOneWayCode(part)) {
      host = FoundPart(found, part);
      lost = host.empty();
    }
    if (host.empty()) host = Cp932ToUtf8(part);
    found += host;
    if (slash == std::string_view::npos) return found;
    found += '/';
    start = slash + 1;
  }
}

std::string HostPath(std::string_view cp932Path) {
  std::string path(cp932Path);
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(path[i]))) {
      ++i;  // the trail byte may be 0x5C, which is no separator
    } else if (path[i] == '\\') {
      path[i] = '/';
    }
  }
  return HostName(path);
}

}  // namespace rt

std::string RtWindowsFolder(std::source_location where) {
  std::error_code ec;
  // Absolute, so that it still holds after the current folder changes.
  std::string dir = std::filesystem::absolute(rt::ConfigurationFolder(), ec).string();
  std::filesystem::create_directories(dir, ec);
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) RtRaise(kErrPathNotFound, where);
  return rt::Utf8ToCp932(WithOneTrailingSlash(dir));
}

std::string RtCurDir() {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  if (dir.empty()) dir = ".";  // the current folder was removed
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return rt::Utf8ToCp932(dir);
}

bool RtChdir(std::string_view path, std::source_location where) {
  RememberStartFolder();
  if (chdir(rt::HostPath(path).c_str()) != 0) {
    RtRaiseOnFile(errno == EACCES ? kErrAccessDenied : kErrPathNotFound, path, where);
  }
  // What was found from the folder left holds for that folder alone.
  std::erase_if(CurrentRuntime().folders->keptEntries,
                [](const auto& kept) { return !kept.first.starts_with('/'); });
  return true;
}

bool RtMkDir(std::string_view path, std::source_location where) {
  const std::string host = rt::HostPath(path);
  if (mkdir(host.c_str(), 0777) == 0) return true;
  const int error = errno;
  struct stat st {};
  if (error == EEXIST && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  RtRaiseOnFile(error == ENOENT || error == ENOTDIR ? kErrPathNotFound : kErrAccessDenied, path, where);
}
