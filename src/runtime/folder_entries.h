// Inside the runtime: the entries of a folder as the temporary files' sweep
// (temporaries.cpp) and the group journals' completion (group_journal.cpp)
// look at them: by name, each opened without following a link.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// "FOLDER/NAME", without a second "/" after the root.
inline std::string Join(const std::string& folder, std::string_view name) {
  return (folder == "/" ? "" : folder) + "/" + std::string(name);
}

// True for `prefix` followed by six letters or digits (what mkstemp puts for
// "XXXXXX"): a temporary file or journal of that prefix.
bool IsTemporaryOf(std::string_view entry, std::string_view prefix);

// Made within the last seconds: a writer may not have taken its lock yet.
bool IsFresh(const struct stat& st);

// The names of the folder's entries that `wanted` takes.
template <class Wanted>
std::vector<std::string> EntriesOf(const std::string& folder, Wanted wanted) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    if (wanted(std::string_view(entry->d_name))) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

// An entry of a folder opened without following a link, closed when it goes.
class FolderEntry {
 public:
  explicit FolderEntry(const std::string& path)
      : path_(path), fd_(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) {}
  ~FolderEntry() {
    if (fd_ >= 0) close(fd_);
  }
  FolderEntry(const FolderEntry&) = delete;
  FolderEntry& operator=(const FolderEntry&) = delete;

  const std::string& path() const { return path_; }
  int fd() const { return fd_; }

  // A regular file of this user's; `st` gets how it stands.
  bool IsOurs(struct stat& st) const {
    return fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
  }
  // Takes its lock while it is open: false when a run holds it (or the folder
  // has no locks), or when its path names another file by now.
  bool TakeLock(const struct stat& st) const {
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) return false;
    struct stat now {};
    return lstat(path_.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
  }
  // Removes it: its descriptor (and the lock it took) goes first, as before
  // every removal of a file the program holds open (a file system may bring
  // back at the close a name removed while the file was open). False, with
  // errno set, when its name could not be removed.
  bool Remove() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return unlink(path_.c_str()) == 0;
  }
  // Its bytes, up to `largest` of them.
  std::string Bytes(std::size_t largest) const {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; bytes.size() < largest && (n = read(fd_, buffer, sizeof buffer)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }

 private:
  std::string path_;
  int fd_;
};

}  // namespace rt
