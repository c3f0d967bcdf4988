// The journal of a file group (runtime/temporaries.cpp), a file that another
// user may plant: an input is a journal ".krn-group-XXXXXX" as the next run
// finds it in a folder, beside targets, temporary files, a link and a pipe
// under the names of temporary files, and a link out of the folder; the run
// completes the group (or, for a journal marked as a stopped group's, removes
// it with its temporary files). Whatever the journal says, nothing outside the
// folder changes, nothing new appears, only a temporary file named for its own
// target moves (over that target, or kept beside it as "STEM-N.EXT"), and no
// link or pipe moves or goes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "fuzz_support.h"
#include "runtime/group_journal.h"

namespace {

namespace fs = std::filesystem;

struct FolderEntry {
  std::string name;
  bool regular = false;
  std::string bytes;  // of a regular file
};

// Each entry of a folder by its inode.
using Snapshot = std::map<ino_t, FolderEntry>;

Snapshot EntriesOf(const std::string& folder) {
  Snapshot entries;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    struct stat st {};
    if (lstat(entry.path().c_str(), &st) != 0) continue;
    const bool regular = S_ISREG(st.st_mode);
    entries[st.st_ino] = {entry.path().filename().string(), regular,
                          regular ? fuzz::FileBytes(entry.path().string()) : ""};
  }
  return entries;
}

// The folder of the job: targets, their temporary files (one of them for a
// target not there yet), and under names of temporary files a link out of the
// folder and a pipe; a link out of the folder as a target; a file outside.
void MakeFolders(const std::string& job, const std::string& outside) {
  fs::create_directory(job);
  fs::create_directory(outside);
  const auto write = [](const std::string& path, const char* bytes) {
    fuzz::WriteFile(path, reinterpret_cast<const uint8_t*>(bytes), std::string_view(bytes).size());
  };
  write(outside + "/precious", "precious\r\n");
  for (const char* name : {"JOB.PRN", "JOB.csv", "JOB-1.csv"}) write(job + "/" + name, "old\r\n");
  for (const char* name : {".JOB.PRN.krn-Ab12Cd", ".JOB.csv.krn-Cd34Ef", ".NEW.TXT.krn-Gh56Ij", ".LINK.TXT.krn-Kl78Mn"}) {
    write(job + "/" + name, "new\r\n");
  }
  fs::create_symlink(outside + "/precious", job + "/.JOB.SEN.krn-Op90Qr");
  fs::create_symlink(outside + "/precious", job + "/LINK.TXT");
  mkfifo((job + "/.JOB.DXF.krn-St12Uv").c_str(), 0600);
}

// A temporary file's name (".TARGET.krn-XXXXXX") moved to `to`: TARGET, or
// a "STEM-N.EXT" of it.
bool MovedToItsTarget(const std::string& from, const std::string& to) {
  const std::size_t mark = from.rfind(".krn-");
  if (!from.starts_with('.') || mark == std::string::npos || mark < 2) return false;
  const std::string target = from.substr(1, mark - 1);
  const std::size_t dot = target.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? target : target.substr(0, dot);
  return to == target || to.starts_with(stem + "-");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    const std::string job = fuzz::Scratch::Get() / "job";
    const std::string outside = fuzz::Scratch::Get() / "outside";
    MakeFolders(job, outside);
    const std::string journal = job + "/.krn-group-Wx34Yz";
    fuzz::WriteFile(journal, data, size);
    const Snapshot before = EntriesOf(job);
    const Snapshot outsideBefore = EntriesOf(outside);
    rt::CompleteInterruptedGroups(job);
    rt::TakeKeptSaves();

    for (const auto& [inode, entry] : EntriesOf(outside)) {
      const auto was = outsideBefore.find(inode);
      if (was == outsideBefore.end() || was->second.name != entry.name || was->second.bytes != entry.bytes) {
        fuzz::Violated("the completion changed " + entry.name + " outside its folder");
      }
    }
    const Snapshot after = EntriesOf(job);
    for (const auto& [inode, entry] : before) {
      if (!entry.regular && !after.contains(inode)) fuzz::Violated("the completion removed the link or pipe " + entry.name);
    }
    for (const auto& [inode, entry] : after) {
      const auto was = before.find(inode);
      if (was == before.end()) fuzz::Violated("the completion made " + entry.name);
      if (was->second.name == entry.name) continue;
      if (!was->second.regular) fuzz::Violated("the completion moved the link or pipe " + was->second.name);
      if (!MovedToItsTarget(was->second.name, entry.name)) {
        fuzz::Violated("the completion moved " + was->second.name + " to " + entry.name);
      }
    }
  });
  return 0;
}
