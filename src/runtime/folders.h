// Folders and host paths. Paths inside the program are CP932 text and may use
// "\" as the folder separator; the host sees UTF-8 with "/".
#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace rt {

// The host (UTF-8) name of a CP932 path, its parts split at "/", as the system
// holds it. CP932 gives back the code of a letter it takes one way (〜, −, ‖,
// —, ¢, £, ¬: rt::NameFit) as another letter (～, －, ∥, ―, ￠, ￡, ￢), so a
// folder or file named with the first is met again here:
// - a path without such a code is its conversion alone, without a file call;
// - with one, each part that holds such a code is, in its folder: the entry
//   this runtime found for it before, while one lstat finds it there; else
//   CP932's spelling where the folder has an entry of that name (one lstat);
//   else the entry that the folder lists whose CP932 form is the same and
//   whose own name CP932 holds (the first by its bytes where there are
//   several). What the listing found is kept in the runtime's folder state, so
//   that a twin spelt as CP932 gives the name back, made later beside it, draws
//   nothing away; a kept entry that is gone is looked for again, and one found
//   from a relative folder is dropped when the current folder changes.
// - A part found by none of them, such as the name of a file being made, and
//   every part after it keep CP932's spelling; such a name is not kept, and is
//   looked for again on the next call.
// Parts without such a code take no file call.
std::string HostName(std::string_view cp932Path);

// HostName of a CP932 path in which every "\" that is a character of its own
// (never the trail byte of a double-byte character) is a folder separator.
std::string HostPath(std::string_view cp932Path);

// The folder of the running program's file (host form, ending in "/"), the link
// it was started through resolved; empty when the system does not tell.
std::string ProgramFileFolder();

// The copy of the program's shipped files (guide texts, help text, menu
// picture) that an installed program has beside it: PREFIX/share/krn/ for the
// program PREFIX/bin/krn, in CP932 ending in "/". Empty when that folder does
// not exist, as for a program that was only built.
std::string InstalledFilesFolder();

// Where the shipped file `name` is read from: `folder` + `name` when anything
// of that name is there (so that what the folder holds decides, a file that
// cannot be read included), else the installed copy's file when it exists;
// empty when neither has it. `folder` is CP932 ending in a separator, or empty
// for the current folder.
std::string FindShippedFile(std::string_view folder, std::string_view name);

// The user's home folder in host form: $HOME, else the password database's, else ".".
std::string HomeFolder();

// The current folder in host form when it can be reached: "" when it was
// removed, or lies behind a mount whose server went away.
std::string ReachableCurrentFolder();

// The program's configuration folder (RtWindowsFolder) in host form, before it
// is made; no trailing "/" unless the variable that names it has one.
std::string ConfigurationFolder();

// The host folder for files the program can make again, kept between runs:
// $XDG_CACHE_HOME/krn when that is absolute, else $HOME/.cache/krn. Not made
// here; no trailing "/".
std::string CacheFolder();

}  // namespace rt

// The program's configuration folder: $KRN_WINDOWS_DIR when set, else
// $XDG_CONFIG_HOME/krn, else $HOME/.config/krn. Created when missing (error 76
// when it cannot be). CP932 text ending in "/".
std::string RtWindowsFolder(std::source_location where = std::source_location::current());

// The process's current folder as CP932 text, without a trailing separator.
std::string RtCurDir();

// Makes `path` the current folder. A missing folder is error 76, one that may not
// be entered error 75. Returns true.
bool RtChdir(std::string_view path, std::source_location where = std::source_location::current());

// Creates the folder `path` (its parent must exist: error 76 otherwise). Returns
// true when it was made, false when a folder of that name already exists. A file
// of that name or a refused creation is error 75.
bool RtMkDir(std::string_view path, std::source_location where = std::source_location::current());
