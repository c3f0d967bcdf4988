/*
 * Turns a run-time error number into the words shown about a file. One table, kRows, serves both
 * the error handler's report and a refused save's reason, and both read it through RowOf. A number
 * the table lacks still gets words: the report names the number, and a save's reason falls back to
 * kNotPermitted. The runtime's refusals of a file are worded by their kind, with RefusalWords
 * first asking RtRefusalOf and then wording its answer.
 */
#include "core/file_error_texts.h"

#include <algorithm>
#include <array>

#include "runtime/errors.h"
#include "runtime/numtext.h"

namespace {

// One row per error number: the error handler's words after the path and its
// line of why, and the reason a refused save gives ("" for a number no save is
// refused with; it says kNotPermitted, as a denied access does).
struct Row {
  int number;
  std::string_view afterPath;
  std::string_view why;
  std::string_view saveReason;
};

constexpr std::string_view kFull = "ディスクがいっぱいか、ファイルの大きさの上限を超えました。";
constexpr std::string_view kNotPermitted = "書込みが許されていません。";
constexpr std::string_view kDeviceFault = "装置に書き込めませんでした。記録媒体や接続を確かめてください。";
constexpr std::string_view kFolderInUse = "ほかのプログラムがこのフォルダに保存中です。少し待ってから保存し直してください。";
constexpr std::string_view kNoAppend =
    "このフォルダは中身のあるファイルへの書き足しを受け付けません。rclone なら --vfs-cache-mode writes で"
    "マウントし直すか、書き足せるフォルダに書いてください。";
constexpr std::string_view kNotAsWritten = "書いたものが途中で失われたか、ほかから変えられました。";

// A constant may fill both why and saveReason, so the save and the error handler show the same
// line.
constexpr std::array kRows = {
    Row{kErrDiskFull, " に書けません。", kFull, kFull},
    Row{kErrDeviceFault, " に書けません。", kDeviceFault, kDeviceFault},
    Row{kErrAccessDenied, " を使えません。", "読込専用か、使うことが許されていません。", kNotPermitted},
    Row{kErrFolderInUse, " に書けません。", kFolderInUse, kFolderInUse},
    Row{kErrPathNotFound, " のフォルダがありません。", "", "フォルダがありません。"},
    Row{kErrBadFileName, " はファイルの名前に使えません。", "", "この名前はファイルの名前に使えません。"},
    Row{kErrFileNotFound, " が見つかりません。", "", ""},
    Row{kErrFileExists, " はすでにあります。", "", "このファイルはすでにあります。名を変更してください"},
    Row{kErrProgramNotFound, " が見つかりません。", "", ""},
    Row{kErrReadPastEnd, " は途中で終わっています。", "", ""},
    Row{kErrOutOfMemory, " は大きすぎて扱えません。", "メモリーが足りません。", ""},
    Row{kErrReplaceDeclined, " は読込後に変更されています。", "", ""},
    Row{kErrNoAppend, " に書き足せません。", kNoAppend, kNoAppend},
    Row{kErrNotAsWritten, " は書いたとおりになっていません。", kNotAsWritten, kNotAsWritten},
};

// A linear search over the fourteen rows that takes the first row whose number matches, so row
// order matters only for a repeated number; nullptr lets each caller pick its own fallback.
const Row* RowOf(int errorNumber) {
  const auto row = std::ranges::find(kRows, errorNumber, &Row::number);
  return row == kRows.end() ? nullptr : &*row;
}

}  // namespace

core::FileErrorWords core::FileErrorWordsOf(int errorNumber) {
  if (const Row* row = RowOf(errorNumber)) return {std::string(row->afterPath), std::string(row->why)};
  return {" でエラー" + RtNumText(errorNumber) + "が起きました。", ""};
}

std::string_view core::RefusedSaveReasonOf(int errorNumber) {
  // Rows such as kErrFileNotFound carry an empty saveReason, so they say kNotPermitted, as an
  // unknown number does.
  const Row* row = RowOf(errorNumber);
  return row && !row->saveReason.empty() ? row->saveReason : kNotPermitted;
}

std::string core::RefusalWordsOf(const RtRefusal& refusal) {
  switch (refusal.kind) {
    case RtRefusal::kNotRegularFile:
      return " は通常のファイルではありません。";
    case RtRefusal::kForeignLink:
      return " は、ほかのユーザー(" + refusal.owner + ")のリンク " + refusal.link + " を通ります。リンクの先には書きません。";
    case RtRefusal::kNone:
      break;
  }
  // kNone, and any kind the switch does not list, gives "", which means no refusal.
  return "";
}

std::string core::RefusalWords(std::string_view path, bool writing) {
  return RefusalWordsOf(RtRefusalOf(path, writing));
}
