// The files the runtime refuses, whatever its permissions say: read-only
// files and folders, pipes and devices, another user's link in a folder others
// may write; and the program's own files, never reached through a link.
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/errors.h"
#include "runtime/file_layer.h"
#include "runtime/files.h"
#include "runtime/files_state.h"
#include "runtime/folders.h"
#include "runtime/runtime.h"
#include "runtime/text.h"

using rt::FolderOf;
using rt::IsOwnFile;
using rt::IsReadOnlyFolderHost;
using rt::IsReadOnlyHost;

namespace {

bool HasNoWriteBits(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// A folder that users other than its owner may write: sticky (a shared folder
// such as /tmp), or writable by its group or by others.
bool OthersMayWrite(const struct stat& folder) {
  return (folder.st_mode & (S_ISVTX | S_IWGRP | S_IWOTH)) != 0;
}

// The path made absolute from the current folder.
std::string AbsoluteHost(const std::string& host) {
  if (host.starts_with('/')) return host;
  char folder[PATH_MAX];
  if (getcwd(folder, sizeof folder) == nullptr) return host;
  return std::string(folder) + "/" + host;
}

// The names of a path's folders and file, the last first; "" between two
// slashes is left out.
std::vector<std::string> NamesOf(std::string_view path) {
  std::vector<std::string> names;
  while (!path.empty()) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!name.empty()) names.emplace_back(name);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
  }
  return names;
}

// A symbolic link that a writer must not follow: its (host) path and owner.
struct ForeignLink {
  std::string path;
  uid_t owner = 0;
};

// The first link that the way to `path`'s file passes through (in a folder of
// its path, in its name, or in one of those a link leads to) that lies in a
// folder other users may write and was made by neither this user nor that
// folder's owner; none when there is none. The way is followed as the system
// follows it: from the start folder, name by name, each link in its place.
std::optional<ForeignLink> ForeignLinkOf(const std::string& path) {
  constexpr int kMaxLinks = 40;  // as many as the system follows
  std::string folder = "/";
  std::vector<std::string> names = NamesOf(AbsoluteHost(path));  // the names still to go, the next last
  for (int links = 0; !names.empty();) {
    const std::string name = std::move(names.back());
    names.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      folder = FolderOf(folder);  // a folder reached through no link: its parent is the one named
      continue;
    }
    const std::string here = (folder == "/" ? "" : folder) + "/" + name;
    struct stat st {};
    if (lstat(here.c_str(), &st) != 0) return std::nullopt;  // nothing there: no link further on
    if (!S_ISLNK(st.st_mode)) {
      folder = here;
      continue;
    }
    struct stat dir {};
    if (stat(folder.c_str(), &dir) == 0 && OthersMayWrite(dir) && st.st_uid != geteuid() &&
        st.st_uid != dir.st_uid) {
      return ForeignLink{here, st.st_uid};
    }
    std::string to(PATH_MAX, '\0');
    const ssize_t length = readlink(here.c_str(), to.data(), to.size());
    if (length < 0 || ++links > kMaxLinks) return std::nullopt;
    to.resize(static_cast<std::size_t>(length));
    if (to.starts_with('/')) folder = "/";
    const std::vector<std::string> through = NamesOf(to);
    names.insert(names.end(), through.begin(), through.end());
  }
  return std::nullopt;
}

// The user name of `uid`, or its number when it has none.
std::string UserName(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
  return std::to_string(uid);
}

}  // namespace

namespace rt {

// A file that may not be written: no write permission bits at all, or this
// process may not write it. A file on a read-only file system is not read-only
// itself: its folder takes nothing (IsReadOnlyFolderHost), and says so.
bool IsReadOnlyHost(const std::string& host) {
  struct stat st {};
  if (stat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return HasNoWriteBits(st) || (access(host.c_str(), W_OK) != 0 && errno != EROFS);
}

// A folder that takes no new files: no write permission bits at all (read-only
// even for the administrator, as a file without them is), or this process may
// not write it (a folder on a read-only file system among them). `device`,
// where given, takes the folder's device as this look gave it.
bool IsReadOnlyFolderHost(const std::string& folder, std::optional<dev_t>* device) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (device != nullptr) *device = st.st_dev;
  return HasNoWriteBits(st) || access(folder.c_str(), W_OK | X_OK) != 0;
}

// A writer never writes through a link of another user's in a shared folder:
// refused before anything is made.
void RefuseForeignLink(const std::string& target) {
  if (ForeignLinkOf(target)) RtRaise(kErrAccessDenied);
}

// A pipe or a device in place of a file is refused at once: a writer that
// opened one would wait for a reader, or write without end.
void RefuseUnlessRegular(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) RtRaise(kErrAccessDenied);
}

// A scratch file is opened again and again while it is built; each open must
// find there as many bytes as this run wrote into it, or something outside the
// program cut or changed it meanwhile (rclone without its cache writing the
// empty file back over the head), and what it holds would be published short.
void RefuseUnlessAsWritten(OwnFiles& own, const std::string& host, const struct stat& st) {
  const HeldFile* scratch = own.ScratchAt(host);
  if (scratch != nullptr && st.st_size != scratch->written) RtRaise(kErrNotAsWritten);
}

// One of the files the program names for itself (rt::MarkOwnFiles).
bool IsOwnFile(const std::string& host) {
  const std::string path = AbsoluteHost(host);
  for (const std::string& own : CurrentRuntime().files->own.paths) {
    if (path == own) return true;
    if (own.ends_with('/') && path.starts_with(own) && path.find('/', own.size()) == std::string::npos) return true;
  }
  return false;
}

}  // namespace rt

RtRefusal RtRefusalOf(std::string_view path, bool writing) {
  const std::string host = rt::HostPath(path);
  if (writing && !IsOwnFile(host)) {
    if (const std::optional<ForeignLink> link = ForeignLinkOf(host)) {
      return {RtRefusal::kForeignLink, rt::Utf8ToCp932(link->path), rt::Utf8ToCp932(UserName(link->owner))};
    }
  }
  struct stat st {};
  if (stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    return {RtRefusal::kNotRegularFile, {}, {}};
  }
  return {};
}

bool RtIsReadOnly(std::string_view path) { return IsReadOnlyHost(rt::HostPath(path)); }

bool RtIsReadOnlyFolder(std::string_view path) {
  const std::string host = rt::HostPath(path);
  return IsReadOnlyFolderHost(host.empty() ? "." : host);
}

namespace rt {

void MarkOwnFiles(std::string_view path) {
  std::vector<std::string>& own = CurrentRuntime().files->own.paths;
  std::string host = AbsoluteHost(rt::HostPath(path));
  if (std::find(own.begin(), own.end(), host) == own.end()) own.push_back(std::move(host));
}

void UnmarkOwnFiles(std::string_view path) {
  std::vector<std::string>& own = CurrentRuntime().files->own.paths;
  std::erase(own, AbsoluteHost(rt::HostPath(path)));
}

namespace {

// Whether a file system refused to make a file opened for reading alone, as
// rclone does (EIO), rather than the name or the folder.
bool RefusesToMakeForReading(int error) {
  return error == EIO || error == EINVAL || error == EOPNOTSUPP || error == EPERM;
}

// A new file made exclusively, held for reading (MakeHeldForReading), or the
// file there opened for reading without following a link; -1 when neither.
int OpenOrMakeOwn(const std::string& host) {
  const int made = MakeHeldForReading(host, NewFileMode());
  if (made >= 0 || errno != EEXIST) return made;
  return open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

// A file the run holds only to keep its name (a lock, a reservation) is held
// by a descriptor open for reading alone: rclone without its file cache writes
// a file back to its source when a descriptor opened for writing on it closes,
// so a file that holds such a descriptor would come back over whatever the
// run renamed onto its name meanwhile. The kernel tells the file system of a
// close only after close() returned, so closing that descriptor right before
// the rename is not enough; the open for reading that follows the close waits
// there until the file written back is whole.
int HoldForReading(const std::string& host, int writing) {
  struct stat made {};
  const bool known = fstat(writing, &made) == 0;
  if (close(writing) != 0 || !known) return -1;
  const int fd = open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_dev != made.st_dev || st.st_ino != made.st_ino)) {
    close(fd);
    errno = EEXIST;  // another file took the name meanwhile
    return -1;
  }
  return fd;
}

int MakeHeldForReading(const std::string& host, mode_t mode) {
  const int made = open(host.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (made >= 0 || !RefusesToMakeForReading(errno)) return made;
  const int writing = open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  return writing < 0 ? -1 : HoldForReading(host, writing);
}

}  // namespace rt

OwnFiles::~OwnFiles() {
  for (const HeldFile& file : scratch) rt::RemoveHeld(file);
  for (const HeldFile& file : claimed) rt::Release(file);
}

HeldFile* OwnFiles::Kept(const std::string& path) {
  for (std::vector<HeldFile>* files : {&scratch, &claimed}) {
    for (HeldFile& file : *files) {
      if (file.temp == path) return &file;
    }
  }
  return nullptr;
}

HeldFile* OwnFiles::ScratchAt(const std::string& path) {
  const auto it = std::find_if(scratch.begin(), scratch.end(), [&](const HeldFile& f) { return f.temp == path; });
  return it == scratch.end() ? nullptr : &*it;
}

void OwnFiles::AdoptLock(HeldFile& placed) {
  HeldFile* file = Kept(placed.target);
  if (file == nullptr) return;
  if (file->lock >= 0) close(file->lock);
  file->lock = placed.lock;
  file->written = placed.written;
  placed.lock = -1;
}

namespace rt {

bool ClaimOwnFile(std::string_view path) {
  const std::string host = AbsoluteHost(rt::HostPath(path));
  const std::string target = ResolvedPath(host);  // as a writer's temporary names its target
  OwnFiles& own = CurrentRuntime().files->own;
  for (const HeldFile& file : own.claimed) {
    if (file.target == target) return true;
  }
  const int fd = OpenOrMakeOwn(target);
  if (fd < 0) return false;
  struct stat st {};
  // Another user's file of that name is none of this run's, however it may be written.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  own.claimed.push_back({target, target, -1, fd, {}, false, std::nullopt});
  own.paths.push_back(host);
  own.paths.push_back(target);
  return true;
}

}  // namespace rt
