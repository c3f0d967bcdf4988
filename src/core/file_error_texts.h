// What the program says of an error on a file: the one table from a run-time
// error's number to its words, for the error handler's report and for a
// refused save's, and the words of the runtime's refusals of a file whatever
// its permissions (RtRefusalOf). All of them CP932.
#pragma once

#include <string>
#include <string_view>

#include "runtime/files.h"

namespace core {

// The error handler's words of an error on a file: what follows the file's
// path, and the line beneath it that says why ("" for none). A number the
// table does not hold: " でエラー" + the number + "が起きました。", no line.
struct FileErrorWords {
  std::string afterPath;
  std::string why;
};
FileErrorWords FileErrorWordsOf(int errorNumber);

// Why a save was refused, on the line beneath " X を書き込めませんでした。":
// a full disk, a failed medium (error 25: an input/output error), a missing
// folder and a name the file system takes no file by (error 52: a rename or
// a new file refused with EINVAL, EILSEQ or ENAMETOOLONG) have their own
// words; every other number (a denied access) says "書込みが許されていません。".
std::string_view RefusedSaveReasonOf(int errorNumber);

// What follows a file's name to say why the runtime refuses it whatever its
// permissions, or "" when it does not: " は通常のファイルではありません。" for
// a pipe or a device, and for another user's link in a shared folder the link,
// its owner, and that nothing is written through it.
std::string RefusalWordsOf(const RtRefusal& refusal);
// RefusalWordsOf the runtime's refusal of the file `path` (`writing`: to a
// writer, RtRefusalOf).
std::string RefusalWords(std::string_view path, bool writing);

}  // namespace core
