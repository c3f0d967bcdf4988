// The one table of what the program says of an error on a file: every number
// each of its users says something of, with the exact words (CP932, as the
// sources are compiled), and the words of the runtime's refusals.
#include "core/file_error_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/errors.h"

namespace {

struct FileErrorTextCase {
  int number;
  std::string afterPath;   // the error handler, after the file's path
  std::string why;         // the error handler, the line beneath
  std::string saveReason;  // a refused save, beneath " X を書き込めませんでした。"
};

TEST(FileErrorTexts, EachNumberHasTheWordsEachReportGivesIt) {
  const std::string full = "ディスクがいっぱいか、ファイルの大きさの上限を超えました。";
  const std::string notPermitted = "書込みが許されていません。";
  const std::string device = "装置に書き込めませんでした。記録媒体や接続を確かめてください。";
  const std::vector<FileErrorTextCase> cases = {
      {kErrDiskFull, " に書けません。", full, full},
      // An input/output error of a medium: the device, never a full disk.
      {kErrDeviceFault, " に書けません。", device, device},
      {kErrAccessDenied, " を使えません。", "読込専用か、使うことが許されていません。", notPermitted},
      {kErrPathNotFound, " のフォルダがありません。", "", "フォルダがありません。"},
      // A name the file system refuses is a name, never a permission.
      {kErrBadFileName, " はファイルの名前に使えません。", "", "この名前はファイルの名前に使えません。"},
      {kErrFileNotFound, " が見つかりません。", "", notPermitted},
      {kErrProgramNotFound, " が見つかりません。", "", notPermitted},
      {kErrReadPastEnd, " は途中で終わっています。", "", notPermitted},
      {kErrOutOfMemory, " は大きすぎて扱えません。", "メモリーが足りません。", notPermitted},
      {kErrReplaceDeclined, " は読込後に変更されています。", "", notPermitted},
      // A number without words of its own is named.
      {kErrOverflow, " でエラー 6 が起きました。", "", notPermitted},
      {kErrIllegalArgument, " でエラー 5 が起きました。", "", notPermitted},
  };
  for (const FileErrorTextCase& c : cases) {
    SCOPED_TRACE(c.number);
    const core::FileErrorWords words = core::FileErrorWordsOf(c.number);
    EXPECT_EQ(words.afterPath, c.afterPath);
    EXPECT_EQ(words.why, c.why);
    EXPECT_EQ(core::RefusedSaveReasonOf(c.number), c.saveReason);
  }
}

TEST(FileErrorTexts, TheRuntimesRefusalsAreSaidByTheirKind) {
  EXPECT_EQ(core::RefusalWordsOf({}), "");
  EXPECT_EQ(core::RefusalWordsOf({RtRefusal::kNotRegularFile, {}, {}}), " は通常のファイルではありません。");
  EXPECT_EQ(core::RefusalWordsOf({RtRefusal::kForeignLink, "/tmp/s/K.SEN", "eve"}),
            " は、ほかのユーザー(eve)のリンク /tmp/s/K.SEN を通ります。リンクの先には書きません。");
}

}  // namespace
