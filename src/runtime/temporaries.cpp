#include "runtime/temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

constexpr std::string_view kTemporaryMark = ".krn-";
constexpr std::size_t kTemporaryLetters = 6;
constexpr std::size_t kLongestNamePart = 200;
constexpr time_t kFreshTemporarySeconds = 10;

bool IsTemporaryOf(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + kTemporaryLetters || !entry.starts_with(prefix)) return false;
  for (char c : entry.substr(prefix.size())) {
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return false;
  }
  return true;
}

// The stale temporary `path`, opened as `fd`, is removed when nobody holds it
// and it is still the file that was opened.
void RemoveIfStale(const std::string& path, int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) return;
  if (time(nullptr) - st.st_mtime < kFreshTemporarySeconds) return;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return;  // a writer at work, or no locks here
  struct stat now {};
  if (lstat(path.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) return;
  unlink(path.c_str());
}

// The folder with its links and "." resolved, or as it stands when it cannot be.
std::string Resolved(const std::string& folder) {
  char* real = realpath(folder.c_str(), nullptr);
  if (!real) return folder;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

}  // namespace

namespace rt {

std::string TemporaryPrefix(const std::string& targetName) {
  if (targetName.empty()) return std::string(kTemporaryMark);
  return "." + targetName.substr(0, kLongestNamePart) + std::string(kTemporaryMark);
}

void SweepStaleTemporaries(const std::string& folder, const std::string& prefix) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryOf(entry->d_name, prefix)) continue;
    const std::string path = (folder == "/" ? "" : folder) + "/" + entry->d_name;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    RemoveIfStale(path, fd);
    close(fd);
  }
  closedir(dir);
}

bool IsFullFolder(const std::string& folder) {
  const char* full = std::getenv("KRN_FULL_DISK");
  if (full == nullptr || *full == '\0') return false;
  // Its subfolders lie on the same full disk.
  const std::string disk = Resolved(full);
  const std::string resolved = Resolved(folder);
  return resolved == disk || resolved.starts_with(disk == "/" ? disk : disk + "/");
}

}  // namespace rt
