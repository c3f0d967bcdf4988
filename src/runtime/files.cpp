#include "runtime/files.h"

#include "runtime/numtext.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "runtime/comma_field.h"
#include "runtime/errors.h"
#include "runtime/file_layer.h"
#include "runtime/files_state.h"
#include "runtime/folders.h"
#include "runtime/runtime.h"
#include "runtime/serial.h"
#include "runtime/group_journal.h"
#include "runtime/temporaries.h"
#include "runtime/termination.h"
#include "runtime/text.h"

using rt::Fd;
using rt::FolderOf;
using rt::IsMissing;
using rt::IsOwnFile;
using rt::IsReadOnlyFolderHost;
using rt::IsReadOnlyHost;
using rt::kBufferSize;
using rt::MakeTemporaryBeside;
using rt::OpenAppending;
using rt::OpenReplacing;
using rt::RefuseUnlessAsWritten;
using rt::RefuseUnlessRegular;
using rt::Temporary;

namespace rt {

bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace rt

namespace {

constexpr long kZoneWidth = 14;

// ---------------------------------------------------------------------------
// Channels.

class InputFile final : public RtChannel {
 public:
  explicit InputFile(int fd) : fd_(fd), buffer_(kBufferSize) {}

  // The digest of the bytes read goes to `stamps` as `due` says, once the
  // file was read to its end: at its close, the rest is read through the
  // same descriptor (FileStamps: a remote or FUSE folder).
  void HandDigestTo(FileStamps& stamps, FileStamps::DigestDue due) {
    digest_.emplace();
    stamps_ = &stamps;
    due_ = std::move(due);
  }

  int Peek() override { return Fill() ? static_cast<unsigned char>(buffer_[pos_]) : -1; }
  int Get() override { return Fill() ? static_cast<unsigned char>(buffer_[pos_++]) : -1; }
  bool AtEnd() override { return !Fill(); }
  void Write(std::string_view) override { RtRaise(kErrReadPastEnd); }  // open for reading
  long Length() override {
    struct stat st {};
    return fstat(fd_.get(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
  }
  void Close() override {
    if (digest_) {
      // A reader that stopped before the end: the rest through the same
      // descriptor, so that the digest is of the file it opened.
      ReadToTheEnd();
      if (digest_) stamps_->KeepDigest(due_, digest_->Value());
    }
    fd_.Reset();
  }

  std::string ReadLine() override {
    std::string line;
    ReadLineInto(line);
    return line;
  }

  // As RtChannel::ReadLine, the line end looked for in the buffer.
  void ReadLineInto(std::string& line) override {
    line.clear();
    while (Fill()) {
      const char* begin = buffer_.data() + pos_;
      const char* end = buffer_.data() + length_;
      const char* stop = begin;
      while (stop != end && *stop != '\r' && *stop != '\n') ++stop;
      line.append(begin, stop);
      pos_ += static_cast<std::size_t>(stop - begin);
      if (stop == end) continue;
      const bool cr = *stop == '\r';
      ++pos_;
      if (cr && Peek() == '\n') ++pos_;
      break;
    }
  }

  // The buffer's bytes, then the rest of the file read straight behind them.
  void ReadRestInto(std::string& bytes) override {
    if (pos_ < length_) bytes.append(buffer_.data() + pos_, length_ - pos_);
    pos_ = length_;
    if (ended_) return;
    struct stat st {};
    // Room for the whole file and a byte more, to find its end without growing.
    if (fstat(fd_.get(), &st) == 0 && st.st_size > 0) {
      bytes.reserve(bytes.size() + static_cast<std::size_t>(st.st_size) + 1);
    }
    for (;;) {
      const std::size_t done = bytes.size();
      bytes.resize(std::max(bytes.capacity(), done + 1));
      const ssize_t n = ReadSome(bytes.data() + done, bytes.size() - done);
      bytes.resize(done + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
      if (n < 0) RtRaise(kErrAccessDenied);
      if (n == 0) break;
    }
    ended_ = true;
  }

 private:
  // One read into `into`, its bytes taken into the digest where one is kept:
  // what it gave (0 at the end), or -1 when it failed.
  ssize_t ReadSome(char* into, std::size_t room) {
    ssize_t n;
    do {
      n = read(fd_.get(), into, room);
    } while (n < 0 && errno == EINTR);
    if (n > 0 && digest_) digest_->Add(into, static_cast<std::size_t>(n));
    return n;
  }

  // True when a byte is waiting at pos_.
  bool Fill() {
    if (pos_ < length_) return true;
    if (ended_) return false;
    const ssize_t n = ReadSome(buffer_.data(), buffer_.size());
    if (n < 0) RtRaise(kErrAccessDenied);
    pos_ = 0;
    length_ = static_cast<std::size_t>(n);
    ended_ = n == 0;
    return !ended_;
  }

  // Reads what the reader left, for the digest alone; a failed read leaves
  // the file without one.
  void ReadToTheEnd() {
    while (!ended_) {
      const ssize_t n = ReadSome(buffer_.data(), buffer_.size());
      if (n < 0) digest_.reset();
      ended_ = n <= 0;
    }
    pos_ = length_ = 0;
  }

  Fd fd_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t length_ = 0;
  bool ended_ = false;
  // Where the file lies on a remote or FUSE folder: the digest of the bytes
  // read so far, and where it goes.
  std::optional<rt::Digest> digest_;
  FileStamps* stamps_ = nullptr;
  FileStamps::DigestDue due_;
};

// A reader, or nullptr when the file is missing; one of the program's own
// files (`own`) that is a link is refused. How the file stood, or that it was
// missing (one of the program's own files aside), is remembered in `table` as
// read by this run.
std::unique_ptr<RtChannel> OpenReading(const std::string& target, FileTable& table, bool own = false) {
  rt::CompleteInterruptedGroups(FolderOf(target));
  // Opened without waiting: a pipe opened to read waits for a writer otherwise.
  int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (own ? O_NOFOLLOW : 0));
  if (fd < 0) {
    if (!IsMissing(errno)) RtRaise(kErrAccessDenied);
    if (!own) table.stamps.RememberMissing(target);
    return nullptr;
  }
  auto channel = std::make_unique<InputFile>(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) RtRaise(kErrAccessDenied);
  RefuseUnlessRegular(st);
  RefuseUnlessAsWritten(table.own, target, st);
  fcntl(fd, F_SETFL, O_RDONLY);
  rt::WaitOnceOpenedIfAsked(target);
  if (std::optional<FileStamps::DigestDue> due = table.stamps.Remember(target, st)) {
    channel->HandDigestTo(table.stamps, std::move(*due));
  }
  return channel;
}

// ---------------------------------------------------------------------------
// The numbers.

void CheckNumber(int n, const std::source_location& where) {
  if (n < 1 || n > OpenChannels::kMaxNumber) RtRaise(kErrBadFileName, where);
}

std::unique_ptr<RtChannel>& Slot(int n, const std::source_location& where) {
  CheckNumber(n, where);
  return CurrentRuntime().files->channels[static_cast<std::size_t>(n)];
}

// Runs `operation` on the channel open as number n (error 57 when there is none).
// A channel's error is raised again at the caller's place, with the channel's
// file; after a failed write the number is closed, since the channel has
// already given up its file.
template <typename Operation>
auto OnChannel(int n, const std::source_location& where, Operation operation) {
  std::unique_ptr<RtChannel>& slot = Slot(n, where);
  if (!slot) RtRaise(kErrFileNotOpen, where);
  try {
    return operation(*slot);
  } catch (const RtError& e) {
    const std::string path = slot->path;
    if (e.number() == kErrDiskFull) slot.reset();
    throw RtError(e.number(), where, path);
  } catch (const std::bad_alloc&) {
    // A line or field longer than memory holds (a file that is no text of the
    // program's, under a memory limit): the read fails naming its file.
    throw RtError(kErrOutOfMemory, where, slot->path);
  }
}

// Raises an error of an operation on the file `path` again at the caller's
// place, naming the file.
template <typename Operation>
auto AtCaller(const std::source_location& where, std::string_view path, Operation operation) {
  try {
    return operation();
  } catch (const RtError& e) {
    throw RtError(e.number(), where, std::string(path));
  }
}

void CloseChannel(std::unique_ptr<RtChannel> channel) {
  if (channel) channel->Close();
}

// Closes a channel of the current runtime: while a group is open, a file that
// replaces its target is held back for the group's commit.
// A replacing writer closed before anything marked its content complete
// loses what was written without an error: a writer that forgot RtCommit. The
// checking build (assertions on) stops there with the place of the close, so
// that any test which runs such a writer fails; the release build abandons the
// file as documented. What an error, a jump or a refusal leaves unfinished is
// abandoned without a close (rt::AbandonUnfinishedWrites, RtFileGroup, a
// failed write) or inside an rt::AbandonedWrites.
void CheckMarkedComplete([[maybe_unused]] const RtChannel& channel,
                         [[maybe_unused]] const std::source_location& where) {
#ifndef NDEBUG
  if (!channel.Unfinished() || CurrentRuntime().files->channels.abandoning > 0) return;
  std::fprintf(stderr,
               "%s:%u: %s was closed before it was marked complete (RtCommit, RtMarkComplete):"
               " what was written to it is lost\n",
               where.file_name(), static_cast<unsigned>(where.line()), channel.path.c_str());
  std::abort();
#endif
}

void FinishChannel(std::unique_ptr<RtChannel> channel, const std::source_location& where) {
  if (!channel) return;
  FileTable& table = *CurrentRuntime().files;
  if (!table.group.IsOpen() || !channel->inGroup) {
    CheckMarkedComplete(*channel, where);
    channel->Close();
    return;
  }
  if (std::optional<HeldFile> held = channel->CloseAndHold()) {
    held->shown = channel->path;
    table.group.Hold(std::move(*held));
  }
}

}  // namespace

// ---------------------------------------------------------------------------

std::string RtChannel::ReadLine() {
  std::string line;
  for (int c = Get(); c != -1 && c != '\n'; c = Get()) {
    if (c == '\r') {
      if (Peek() == '\n') Get();
      break;
    }
    line += static_cast<char>(c);
  }
  return line;
}

namespace {

// The bytes of a file as ReadCommaField takes them: Peek and Get give -1 at
// the end, TakeUntil puts into a field the bytes before the first that
// `stops` it.
struct ChannelBytes {
  RtChannel& channel;
  int Peek() { return channel.Peek(); }
  int Get() { return channel.Get(); }
  template <class Stop>
  void TakeUntil(std::string& field, Stop stops) {
    field.clear();
    while (!stops(Peek())) field += static_cast<char>(Get());
  }
};

}  // namespace

// One comma field, as RtInputVars reads it, and the comma or the line end
// after it.
std::string RtChannel::ReadField() {
  ChannelBytes bytes{*this};
  std::string field;
  rt::ReadCommaField(bytes, field);
  const int end = Get();
  if (end == '\r' && Peek() == '\n') Get();
  return field;
}

FileTable::~FileTable() {
  for (std::unique_ptr<RtChannel>& channel : channels) {
    try {
      CloseChannel(std::move(channel));
    } catch (...) {
      // The file keeps what it held before it was opened; nobody is left to tell.
    }
  }
}

namespace {

// The file a path names as the user knows it: a scratch file's target stands
// for the scratch file.
std::string ShownPath(std::string_view path, const std::string& host) {
  for (const HeldFile& file : CurrentRuntime().files->own.scratch) {
    if (file.temp == host) return rt::Utf8ToCp932(file.target);
  }
  return std::string(path);
}

// Closes number n of the current table as RtClose does; `complete` marks its
// content complete first.
void CloseNumber(int n, bool complete, const std::source_location& where) {
  std::unique_ptr<RtChannel> channel = std::move(Slot(n, where));
  if (!channel) return;
  const std::string path = channel->path;
  AtCaller(where, path, [&] {
    if (complete) channel->MarkComplete();
    FinishChannel(std::move(channel), where);
  });
}

}  // namespace

bool RtOpen(int n, std::string_view path, RtFileMode mode, std::source_location where) {
  if (rt::IsComName(path)) return rt::OpenCom(n, path, where);
  std::unique_ptr<RtChannel>& slot = Slot(n, where);
  if (slot) RtRaise(kErrFileAlreadyOpen, where);
  const std::string host = rt::HostPath(path);
  if (host.empty() || host.back() == '/') RtRaiseOnFile(kErrBadFileName, path, where);
  const std::string shown = ShownPath(path, host);
  FileTable* table = CurrentRuntime().files.get();
  const bool own = IsOwnFile(host);
  std::unique_ptr<RtChannel> channel;
  switch (mode) {
    case RtFileMode::Input:
      channel = AtCaller(where, shown, [&] { return OpenReading(host, *table, own); });
      if (!channel) return RtPassOver(kErrFileNotFound, where);
      channel->readingOrder = ++table->channels.readsOpened;
      break;
    case RtFileMode::OutputNew: {
      struct stat st {};
      if (stat(host.c_str(), &st) == 0) return RtPassOver(kErrFileExists, where);
      channel = AtCaller(where, shown, [&] { return OpenReplacing(host, table, own, table->group.IsOpen()); });
      break;
    }
    case RtFileMode::Output:
      channel = AtCaller(where, shown, [&] { return OpenReplacing(host, table, own, table->group.IsOpen()); });
      break;
    case RtFileMode::Append:
      channel = AtCaller(where, shown, [&] { return OpenAppending(host, table, own); });
      break;
  }
  channel->inGroup = table->group.IsOpen() && (mode == RtFileMode::Output || mode == RtFileMode::OutputNew);
  channel->path = shown;
  slot = std::move(channel);
  return true;
}

void RtClose(int n, std::source_location where) { CloseNumber(n, false, where); }

void RtCommit(int n, std::source_location where) { CloseNumber(n, true, where); }

void RtMarkComplete(int n, std::source_location where) {
  OnChannel(n, where, [](RtChannel& c) { c.MarkComplete(); });
}

void RtCloseAll(std::source_location where) {
  std::optional<RtError> first;
  for (std::unique_ptr<RtChannel>& slot : CurrentRuntime().files->channels) {
    if (!slot) continue;
    const std::string path = slot->path;
    try {
      FinishChannel(std::move(slot), where);
    } catch (const RtError& e) {
      if (!first) first = RtError(e.number(), where, path);
    }
  }
  if (first) throw *first;
}

namespace rt {

void AbandonUnfinishedWrites() noexcept {
  for (std::unique_ptr<RtChannel>& slot : CurrentRuntime().files->channels) {
    if (slot && slot->Unfinished()) slot.reset();  // a writer dropped unclosed removes its file
  }
}

std::string FileBeingRead() {
  const RtChannel* latest = nullptr;
  for (const std::unique_ptr<RtChannel>& slot : CurrentRuntime().files->channels) {
    if (slot && slot->readingOrder > (latest ? latest->readingOrder : 0)) latest = slot.get();
  }
  return latest ? latest->path : "";
}

void RaiseOutOfMemoryReading(std::string_view path, std::source_location where) {
  throw RtError(kErrOutOfMemory, where, std::string(path));
}

AbandonedWrites::AbandonedWrites() : table_(CurrentRuntime().files.get()) { ++table_->channels.abandoning; }

AbandonedWrites::~AbandonedWrites() { --table_->channels.abandoning; }

void AbandonWrite(int n, std::source_location where) {
  const AbandonedWrites deliberate;
  RtClose(n, where);
}

bool HasCompleteWrite(std::string_view path) {
  struct stat wanted {};
  if (stat(rt::HostPath(path).c_str(), &wanted) != 0) return false;
  for (const std::unique_ptr<RtChannel>& slot : CurrentRuntime().files->channels) {
    const std::string* target = slot ? slot->CompleteTarget() : nullptr;
    struct stat st {};
    if (target && stat(target->c_str(), &st) == 0 && st.st_dev == wanted.st_dev && st.st_ino == wanted.st_ino) {
      return true;
    }
  }
  return false;
}

}  // namespace rt

bool RtEof(int n, std::source_location where) {
  return OnChannel(n, where, [](RtChannel& c) { return c.AtEnd(); });
}

namespace {

// A line or a field read by `read` into `text`; reading past the end is an error.
template <typename Read>
bool ReadText(int n, std::string& text, std::source_location where, Read read) {
  try {
    OnChannel(n, where, [&read, &text](RtChannel& c) {
      if (c.Exhausted()) RtRaise(kErrReadPastEnd);
      read(c, text);
    });
  } catch (const RtError& e) {
    // A serial port that stays silent: the caller goes on, the text unchanged.
    if (e.number() == kErrCommTimeout) return RtPassOver(kErrCommTimeout, where);
    throw;
  }
  return true;
}

}  // namespace

bool RtLineInputVar(int n, std::string& line, std::source_location where) {
  return ReadText(n, line, where, [](RtChannel& c, std::string& text) { c.ReadLineInto(text); });
}

std::string rt::RestOfFile(int n, std::source_location where) {
  std::string bytes;
  OnChannel(n, where, [&bytes](RtChannel& c) { c.ReadRestInto(bytes); });
  return bytes;
}

bool RtInputVars(int n, std::string& field, std::source_location where) {
  return ReadText(n, field, where, [](RtChannel& c, std::string& text) { text = c.ReadField(); });
}

namespace {

// Every text `read` gives from the file at `path` to its end.
std::vector<std::string> TextsOfFile(int n, const std::string& path, std::source_location where,
                                     bool (*read)(int, std::string&, std::source_location)) {
  std::vector<std::string> texts;
  if (!RtFileExists(path)) return texts;
  RtOpen(n, path, RtFileMode::Input, where);
  std::string text;
  while (!RtEof(n, where)) {
    read(n, text, where);
    texts.push_back(text);
  }
  RtClose(n, where);
  return texts;
}

}  // namespace

namespace rt {

std::vector<std::string> LinesOfFile(int n, const std::string& path, std::source_location where) {
  return TextsOfFile(n, path, where, RtLineInputVar);
}

std::vector<std::string> FieldsOfFile(int n, const std::string& path, std::source_location where) {
  return TextsOfFile(n, path, where, RtInputVars);
}

}  // namespace rt

bool RtInputVars(int n, double& value, std::source_location where) {
  std::string field;
  if (!RtInputVars(n, field, where)) return false;
  // The number a field begins with, an exponent allowed: what the writer writes
  // in the exponent form reads back.
  value = rt::ScanNumber(field, true, where).value;
  return true;
}

std::string RtInputChars(int n, int count, std::source_location where) {
  if (count < 0) RtRaise(kErrIllegalArgument, where);
  try {
    return OnChannel(n, where, [count](RtChannel& c) {
      std::string bytes;
      for (int i = 0; i < count; ++i) {
        int b = c.Get();
        if (b == -1) RtRaise(kErrReadPastEnd);
        bytes += static_cast<char>(b);
      }
      return bytes;
    });
  } catch (const RtError& e) {
    // A serial port that stays silent: the caller goes on with nothing read.
    if (e.number() != kErrCommTimeout) throw;
    RtPassOver(kErrCommTimeout, where);
    return {};
  }
}

void RtPrintToFile(int n, std::string_view text, bool newline, std::source_location where) {
  OnChannel(n, where, [&](RtChannel& c) {
    c.Write(text);
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] != '\r' && text[end - 1] != '\n') --end;
    c.column = end == 0 ? c.column + static_cast<long>(text.size())
                        : static_cast<long>(text.size() - end);
    if (newline) {
      c.Write("\r\n");
      c.column = 0;
    }
  });
}

void RtPrintZoneToFile(int n, std::source_location where) {
  OnChannel(n, where, [](RtChannel& c) {
    long blanks = kZoneWidth - c.column % kZoneWidth;
    c.Write(std::string(static_cast<std::size_t>(blanks), ' '));
    c.column += blanks;
  });
}

void RtPrintTabToFile(int n, int column, std::source_location where) {
  if (column < 0) RtRaise(kErrIllegalArgument, where);
  OnChannel(n, where, [column](RtChannel& c) {
    if (c.column > column) {
      c.Write("\r\n");
      c.column = 0;
    }
    c.Write(std::string(static_cast<std::size_t>(column - c.column), ' '));
    c.column = column;
  });
}

long RtLof(int n, std::source_location where) {
  return OnChannel(n, where, [](RtChannel& c) { return c.Length(); });
}

bool RtKill(std::string_view path, std::source_location where) {
  const std::string host = rt::HostPath(path);
  struct stat st {};
  if (lstat(host.c_str(), &st) != 0) {
    if (IsMissing(errno)) return RtPassOver(kErrFileNotFound, where);
    RtRaiseOnFile(kErrAccessDenied, path, where);
  }
  // A folder that takes no new file lets none go either.
  if (S_ISDIR(st.st_mode) || IsReadOnlyHost(host) || IsReadOnlyFolderHost(FolderOf(host))) {
    RtRaiseOnFile(kErrAccessDenied, path, where);
  }
  if (unlink(host.c_str()) != 0) {
    if (IsMissing(errno)) return RtPassOver(kErrFileNotFound, where);
    RtRaiseOnFile(kErrAccessDenied, path, where);
  }
  return true;
}

namespace {

// The copy of RtFileCopy; `joinGroup`: an open group holds it for its commit.
bool CopyFile(std::string_view from, std::string_view to, std::source_location where, bool joinGroup) {
  const std::string source = rt::HostPath(from);
  const std::string target = rt::HostPath(to);
  if (target.empty() || target.back() == '/') RtRaiseOnFile(kErrBadFileName, to, where);
  FileTable* table = CurrentRuntime().files.get();
  const std::string shownFrom = ShownPath(from, source);
  std::unique_ptr<RtChannel> reader =
      AtCaller(where, shownFrom, [&] { return OpenReading(source, *table, IsOwnFile(source)); });
  if (!reader) return RtPassOver(kErrFileNotFound, where);
  const bool grouped = joinGroup && table->group.IsOpen();
  std::unique_ptr<RtChannel> writer =
      AtCaller(where, to, [&] { return OpenReplacing(target, table, IsOwnFile(target), grouped); });
  writer->path = std::string(to);
  std::string chunk;
  const auto copy = [&] {
    for (int c = reader->Get(); c != -1; c = reader->Get()) {
      chunk += static_cast<char>(c);
      if (chunk.size() == kBufferSize) {
        AtCaller(where, to, [&] { writer->Write(chunk); });
        chunk.clear();
      }
    }
  };
  AtCaller(where, shownFrom, copy);
  AtCaller(where, to, [&] {
    writer->Write(chunk);
    writer->MarkComplete();
    writer->inGroup = grouped;
    FinishChannel(std::move(writer), where);
  });
  reader->Close();
  return true;
}

}  // namespace

RtEmptyFileClaim RtClaimNewFile(std::string_view path, std::source_location where) {
  const std::string host = rt::HostPath(path);
  if (host.empty() || host.back() == '/') RtRaiseOnFile(kErrBadFileName, path, where);
  const std::string shown = ShownPath(path, host);
  struct stat st {};
  if (lstat(host.c_str(), &st) == 0) RtRaiseOnFile(kErrFileExists, shown, where);
  FileTable* table = CurrentRuntime().files.get();
  const int slot = AtCaller(where, shown, [&] { return rt::ClaimNewFile(host, table, IsOwnFile(host)); });
  if (slot < 0) return nullptr;
  return RtEmptyFileClaim(new int(slot), [](const int* claimed) {
    rt::ForgetClaimedFile(*claimed);
    delete claimed;
  });
}

bool RtFileCopy(std::string_view from, std::string_view to, std::source_location where) {
  return CopyFile(from, to, where, true);
}

bool RtFileMove(std::string_view from, std::string_view to, std::source_location where) {
  try {
    if (!CopyFile(from, to, where, false)) return false;
  } catch (const RtError&) {
    unlink(rt::HostPath(from).c_str());  // its error is the copy's, raised below
    throw;
  }
  RtKill(from, where);
  return true;
}

std::string RtMakeScratch(std::string_view target, std::source_location where) {
  const std::string host = rt::HostPath(target);
  if (host.empty() || host.back() == '/') RtRaiseOnFile(kErrBadFileName, target, where);
  Temporary t = AtCaller(where, target, [&] { return MakeTemporaryBeside(host); });
  // Held for reading alone: a writer renames the drawing's head onto its name.
  const int fd = rt::HoldForReading(t.path, t.fd);
  if (fd < 0) {
    const int error = errno;
    rt::RemoveClosingFirst(-1, t.path, t.registration);
    RtRaiseOnFile(rt::WriteErrorNumber(error), target, where);
  }
  // It keeps the lock while the drawing is built in it, so that a save of the
  // target does not sweep it as a killed writer's leftover.
  flock(fd, LOCK_EX | LOCK_NB);
  CurrentRuntime().files->own.scratch.push_back({t.path, t.target, t.registration, fd, {}, false, std::nullopt, 0});
  return rt::Utf8ToCp932(t.path);
}

void RtDropScratch(std::string_view path) {
  const std::string host = rt::HostPath(path);
  std::vector<HeldFile>& scratch = CurrentRuntime().files->own.scratch;
  const auto it = std::find_if(scratch.begin(), scratch.end(), [&](const HeldFile& f) { return f.temp == host; });
  if (it == scratch.end()) return;
  rt::RemoveHeld(*it);
  scratch.erase(it);
}

namespace rt {

void AttachChannel(int n, std::unique_ptr<RtChannel> channel, std::source_location where) {
  std::unique_ptr<RtChannel>& slot = Slot(n, where);
  if (slot) RtRaise(kErrFileAlreadyOpen, where);
  slot = std::move(channel);
}

}  // namespace rt
