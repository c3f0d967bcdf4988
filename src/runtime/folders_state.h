#pragma once

#include <map>
#include <string>

// The folder state of one runtime.
//
// The folder the process was in before the program first changed it. It is
// entered again when the runtime ends, so that one runtime's folder changes do
// not leak into the next (tests make many runtimes in one process).
struct FolderState {
  FolderState() = default;
  FolderState(const FolderState&) = delete;
  FolderState& operator=(const FolderState&) = delete;
  ~FolderState();

  int startFolder = -1;  // descriptor of that folder, -1 until the first change

  // What rt::HostName found for a part spelt with a letter CP932 takes one
  // way, by the host folder it was found in followed by the part's CP932
  // bytes (the folder ends in "/" or is empty, and no CP932 part holds the
  // byte "/", so the key splits one way only): the entry's own host name.
  // A folder given relative to the current one is dropped when that changes.
  std::map<std::string, std::string, std::less<>> keptEntries;
};
