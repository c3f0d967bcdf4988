// Which file a path names and how it stands: whether something is there, its
// identity and stamp, the stamps this run remembers of the files it read or
// put in place, and the question before a file changed since is replaced.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "runtime/file_layer.h"
#include "runtime/file_look.h"
#include "runtime/files.h"
#include "runtime/files_state.h"
#include "runtime/folders.h"
#include "runtime/runtime.h"
#include "runtime/temporaries.h"

using rt::FolderOf;
using rt::NameOf;

namespace {

RtFileStamp StampOf(const struct stat& st) {
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
          static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
          static_cast<long long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_ctim.tv_sec),
          static_cast<long long>(st.st_ctim.tv_nsec)};
}

// How a file that is not there is remembered: no file there has device and
// inode 0.
constexpr RtFileStamp kMissing{};

// What of a file that stood as `was` holds moved by `now`.
enum class Moved {
  // Nothing: the whole stamp is the same; on a remote or FUSE folder
  // (`renumbered`), its size and times, whatever inode it shows now.
  kNothing,
  // There, its times alone: its bytes decide.
  kTimes,
  // More.
  kMore,
};

Moved MovedSince(const RtFileStanding& was, const RtFileStamp& now) {
  const RtFileStamp& then = was.stamp;
  if (!was.renumbered) return then == now ? Moved::kNothing : Moved::kMore;
  if (then.size != now.size) return Moved::kMore;
  const bool timesSame = then.seconds == now.seconds && then.nanoseconds == now.nanoseconds &&
                         then.changeSeconds == now.changeSeconds && then.changeNanoseconds == now.changeNanoseconds;
  return timesSame ? Moved::kNothing : Moved::kTimes;
}

// The digest of the (host) file's bytes as its name gives them now; none
// when the file cannot be read whole. The one read of a file whose times
// alone moved.
std::optional<std::uint64_t> DigestOfFile(const std::string& host) {
  const rt::Fd fd(open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  rt::Digest digest;
  char block[1 << 14];
  ssize_t n = 0;
  while ((n = read(fd.get(), block, sizeof block)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    digest.Add(block, static_cast<std::size_t>(n));
  }
  return digest.Value();
}

// The one rule by which the (host) file, now of stamp `now`, stands as `was`
// holds it: nothing moved, or, on a remote or FUSE folder, its times alone
// while it holds the bytes whose digest `was` keeps (the file read once;
// `was` then holds it as it stands now).
bool StandsAs(RtFileStanding& was, const std::string& host, const RtFileStamp& now) {
  const Moved moved = MovedSince(was, now);
  if (moved != Moved::kTimes) return moved == Moved::kNothing;
  if (!was.digest || DigestOfFile(host) != was.digest) return false;
  was.stamp = now;
  return true;
}

}  // namespace

std::optional<FileStamps::DigestDue> FileStamps::Remember(const std::string& host, const struct stat& st,
                                                          std::optional<std::uint64_t> digest) {
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  std::string resolved = rt::RealPath(host);
  const bool renumbered = rt::IsRemoteFolder(FolderOf(resolved), st.st_dev);
  renumbered_[st.st_dev] = renumbered;
  stamps_[resolved] = {StampOf(st), renumbered, renumbered ? digest : std::nullopt};
  if (!renumbered || digest) return std::nullopt;
  return DigestDue{std::move(resolved), StampOf(st)};
}

void FileStamps::KeepDigest(const DigestDue& due, std::uint64_t digest) {
  const auto known = stamps_.find(due.key);
  if (known != stamps_.end() && known->second.renumbered && known->second.stamp == due.stamp) {
    known->second.digest = digest;
  }
}

// Kept by the path with its folder resolved: the path a regular file made
// there later resolves to.
void FileStamps::RememberMissing(const std::string& host) { stamps_[ResolvedPath(host)] = {kMissing, false, std::nullopt}; }

bool FileStamps::RememberPlaced(const HeldFile& placed) {
  // The placed file's lock is a descriptor of the very file now in place.
  struct stat st {};
  if (placed.lock >= 0 ? fstat(placed.lock, &st) == 0 : stat(placed.target.c_str(), &st) == 0) {
    if (rt::IsRemoteFolder(FolderOf(placed.target), st.st_dev)) return false;
    RememberPlacedAs(placed.target, st, placed.digest);
  } else {
    ++placed_;
  }
  return true;
}

void FileStamps::RememberPlacedAs(const std::string& target, const struct stat& st,
                                  std::optional<std::uint64_t> digest) {
  ++placed_;
  Remember(target, st, digest);
}

bool FileStamps::StandsAsLeft(const std::string& host, const struct stat& st) const {
  const auto known = stamps_.find(rt::RealPath(host));
  return known != stamps_.end() && MovedSince(known->second, StampOf(st)) == Moved::kNothing;
}

RtFileStanding FileStamps::StandingOf(const std::string& host, const struct stat& st) {
  RtFileStanding standing{StampOf(st), false, std::nullopt};
  const auto device = renumbered_.find(st.st_dev);
  if (device == renumbered_.end() || !device->second) return standing;
  standing.renumbered = true;
  const auto known = stamps_.find(rt::RealPath(host));
  if (known != stamps_.end() && StandsAs(known->second, known->first, standing.stamp)) {
    standing.digest = known->second.digest;
  }
  return standing;
}

bool FileStamps::StillStands(const std::string& host, RtFileStanding& was, const RtFileStamp& now) {
  const Moved moved = MovedSince(was, now);
  if (moved != Moved::kTimes) return moved == Moved::kNothing;
  // Its times alone moved on a remote or FUSE folder. Where this run still
  // knows the file by the same bytes, that knowledge is judged, so that the
  // file is read once for both (a save's change check finds it read).
  const auto known = was.digest ? stamps_.find(rt::RealPath(host)) : stamps_.end();
  const bool shared = known != stamps_.end() && known->second.digest == was.digest;
  if (!StandsAs(shared ? known->second : was, host, now)) return false;
  was.stamp = now;
  return true;
}

std::vector<FileStamps::Change> FileStamps::ChangedTargets(const std::vector<Target>& targets,
                                                           const Allowed& allowed) {
  std::vector<Change> changed;
  for (const Target& target : targets) {
    // Past a remote or FUSE folder's cache: a change made on the server a
    // moment ago is a change.
    struct stat st {};
    if (!rt::StatNow(target.host, st)) {
      if (rt::IsMissing(errno)) RememberMissing(target.host);
      continue;
    }
    const auto known = stamps_.find(rt::RealPath(target.host));
    if (known == stamps_.end() || StandsAs(known->second, known->first, StampOf(st))) continue;
    const auto asAllowed = allowed.find(target.host);
    const bool allowedSo =
        asAllowed != allowed.end() &&
        MovedSince({asAllowed->second, known->second.renumbered, std::nullopt}, StampOf(st)) == Moved::kNothing;
    if (!allowedSo) changed.push_back({&target, StampOf(st)});
  }
  return changed;
}

bool FileStamps::MayReplace(const std::vector<std::string>& changed, bool again) const {
  return changed.empty() || !question_ || question_(changed, again);
}

bool RtFileExists(std::string_view path) {
  struct stat st {};
  return stat(rt::HostPath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool RtIsEmptyFile(std::string_view path) {
  struct stat st {};
  return stat(rt::HostPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

bool RtFileWouldBeTaken(std::string_view path) {
  const std::string host = rt::HostPath(path);
  struct stat st {};
  if (stat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  const bool ownEmpty = S_ISREG(st.st_mode) && st.st_size == 0 &&
                        CurrentRuntime().files->stamps.StandsAsLeft(host, st);
  return !ownEmpty;
}

bool RtHoldsAsLeft(std::string_view path, std::string_view bytes) {
  const std::string host = rt::HostPath(path);
  const int fd = open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
              static_cast<size_t>(st.st_size) == bytes.size() && CurrentRuntime().files->stamps.StandsAsLeft(host, st);
  char block[1 << 14];
  for (size_t done = 0; same && done < bytes.size();) {
    const ssize_t n = read(fd, block, std::min(sizeof block, bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    same = n > 0 && bytes.compare(done, static_cast<size_t>(n), block, static_cast<size_t>(n)) == 0;
    done += n > 0 ? static_cast<size_t>(n) : 0;
  }
  close(fd);
  return same;
}

std::string rt::LookAtFile(std::string_view path) {
  const std::string host = rt::HostPath(path);
  const int fd = open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat st {};
  std::string bytes;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char block[1 << 14];
    for (;;) {
      const ssize_t n = read(fd, block, sizeof block);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n < 0) bytes.clear();
        break;
      }
      bytes.append(block, static_cast<size_t>(n));
    }
  }
  close(fd);
  return bytes;
}

bool RtFolderExists(std::string_view path) {
  struct stat st {};
  return stat(rt::HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

RtFileIdentity RtIdentityOf(std::string_view path) {
  struct stat st {};
  if (stat(rt::HostPath(path).c_str(), &st) != 0) return {};
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

unsigned long RtFilesPlaced() { return CurrentRuntime().files->stamps.Placed(); }

RtFileStamp RtStampOf(std::string_view path) {
  struct stat st {};
  if (path.empty() || stat(rt::HostPath(path).c_str(), &st) != 0) return {};
  return StampOf(st);
}

RtFileStanding RtStandingOf(std::string_view path) {
  const std::string host = rt::HostPath(path);
  struct stat st {};
  if (path.empty() || stat(host.c_str(), &st) != 0) return {};
  return CurrentRuntime().files->stamps.StandingOf(host, st);
}

bool RtStillStands(std::string_view path, RtFileStanding& was) {
  const std::string host = rt::HostPath(path);
  struct stat st {};
  if (path.empty() || stat(host.c_str(), &st) != 0) return was == RtFileStanding{};
  return was != RtFileStanding{} && CurrentRuntime().files->stamps.StillStands(host, was, StampOf(st));
}

void RtLookAfresh(std::string_view path, RtLook look) {
  const std::string host = rt::HostPath(path);
  if (host.empty()) return;
  FileStamps& stamps = CurrentRuntime().files->stamps;
  struct stat st {};
  if (!rt::StatNow(host, st)) {
    if (rt::IsMissing(errno)) stamps.RememberMissing(host);
    return;
  }
  const std::optional<FileStamps::DigestDue> due = stamps.Remember(host, st);
  if (!due || look == RtLook::kBeforeARead) return;
  if (const std::optional<std::uint64_t> digest = DigestOfFile(host)) stamps.KeepDigest(*due, *digest);
}

void RtOnChangedFile(RtChangedFileQuestion question) {
  CurrentRuntime().files->stamps.Ask(std::move(question));
}

// The path with its folder resolved (links, "..", a relative start), or the
// path as it stands when its folder cannot be resolved.
std::string ResolvedPath(const std::string& host) {
  char* folder = realpath(FolderOf(host).c_str(), nullptr);
  if (!folder) return host;
  const std::string resolved = std::string(folder) + "/" + NameOf(host);
  std::free(folder);
  return resolved;
}

bool RtSameFile(std::string_view a, std::string_view b) {
  const std::string first = rt::HostPath(a);
  const std::string second = rt::HostPath(b);
  struct stat one {};
  struct stat other {};
  if (stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 &&
      one.st_dev == other.st_dev && one.st_ino == other.st_ino) {
    return true;
  }
  return ResolvedPath(first) == ResolvedPath(second);
}
