// What a save of the job leaves out of its connection-line file is said at the
// save: the sample job saved as it was (nothing left out, nothing new said),
// then with a parcel whose sides H1-H2 and H2-H3 repeat the building's loaded
// lines, and read back with as many vertices fewer as the save said. The menu
// shown after the save clears the window: the words are said again above its
// question, where they stay in sight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted/session.h"
#include "support/u8.h"

namespace {

TEST(LineSaveSession, TheSaveSaysWhichLineVerticesItLeftOut) {
  // Coordinate management (5), the point list (4) written (1); the coordinate
  // area (6, 4) of parcel 101 on H1, H2, H3 in the simple layout; the save
  // again; the job read back (5, 4, 3), past the question about the parcel that
  // only a SIMA file keeps (OK reads without saving it).
  const std::string script =
      "5\n4\n1\n!file JOB.PRN\n"
      "6\n4\n\n101\n\nH1\nH2\nH3\n\nQ\n\n\n"
      "5\n4\n1\n!file JOB.PRN\n!screen\n"
      "5\n4\n3\n!ok\n!file JOB.PRN\n";
  const scripted::SessionResult s = scripted::Krn(script, {"./SAMPLE.PRN"}, scripted::SampleJob());
  ASSERT_EQ(s.status, 0) << s.errors << s.transcript;

  const std::string leftOut = U8(u8"は書き込みませんでした");
  const std::string repeated = U8(u8" 読込済みの線と重なる線分の結線点 2 個は書き込みませんでした。");
  const std::string saved = "[save] " + U8(u8"ﾌｧｲﾙ書込 -> ") + s.dataFolder->path() + "/JOB.PRN";
  int saves = 0;
  std::vector<std::string> told;  // what each save said of left-out vertices
  for (const std::string& line : s.Lines()) {
    if (line == saved) {
      ++saves;
      told.emplace_back();
    } else if (saves > 0 && !line.starts_with("|") && line.find(leftOut) != std::string::npos) {
      told.back() += line;
    }
  }
  ASSERT_EQ(saves, 2) << s.transcript;
  // Said at the save, and again above the question of the menu redrawn after it.
  EXPECT_EQ(told, (std::vector<std::string>{"", repeated + repeated})) << s.transcript;
  const std::string screen = s.transcript.substr(s.transcript.find("[screen]"));
  const size_t note = screen.find("\n|" + repeated + "\n");
  ASSERT_NE(note, std::string::npos) << screen;
  EXPECT_NE(screen.find("\n|" + U8(u8"  プログラムＮＯ="), note), std::string::npos) << screen;

  // H1 and H2 went with their repeated segments; H3 starts the new side H3-H1.
  const std::string file = s.File("JOB.SEN");
  EXPECT_NE(file.find("'   36=H3               9  6 \r\n'   34=H1               0  6 \r\n\x03"),
            std::string::npos);
  // 56 loaded vertices and 4 of the parcel; read back, 2 fewer.
  EXPECT_TRUE(scripted::InOrder(s, {repeated, U8(u8" JOB.PRN 結線データ読込中  しばらくお待ちください。")}));
  EXPECT_TRUE(scripted::HasLineContaining(s, "[SEN= 60 / 19998 ]"));
  const std::string last = s.transcript.substr(s.transcript.rfind(U8(u8"結線データ読込中")));
  EXPECT_NE(last.find("[SEN= 58 / 19998 ]"), std::string::npos) << last;
}

}  // namespace
