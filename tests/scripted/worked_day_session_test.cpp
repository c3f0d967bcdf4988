// The worked day of README.md, run as it stands there: the script block under
// "## A worked day" typed into one session on the sample job. What it leaves
// is checked against numbers worked out here from the typed values: the
// stored points, the closure's angle and length, both areas, the plan's PDF,
// the drawing as python3-ezdxf reads it, the SIMA file's parcels and the job
// read back from its point list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scripted/job_lines.h"
#include "scripted/session.h"
#include "support/dxf_entities.h"
#include "support/u8.h"

namespace {

struct Expected {
  const char* name;
  double x, y;
};

TEST(WorkedDaySession, TheReadmesDayLeavesItsFilesAndPoints) {
  const std::string day = scripted::FencedBlockAfter(scripted::RepositoryFile("README.md"), "## A worked day");
  ASSERT_NE(day.find("!file DAY.PRN"), std::string::npos) << day;
  const scripted::SessionResult s = scripted::Krn(day, {"./SAMPLE.PRN"}, scripted::SampleJob());
  ASSERT_EQ(s.status, 0) << s.errors << s.transcript;

  // The closed traverse T1 - A1 - A2 - T1 as typed: 10 seconds too much at
  // A2, its three legs 45 + 50 + 54.653 m long.
  EXPECT_TRUE(scripted::HasLineContaining(s, "dm=    0-00-10")) << s.transcript;
  EXPECT_TRUE(scripted::HasLineContaining(s, U8(u8"総距離＝   149.653"))) << s.transcript;
  // The parcel 20 m x 30 m, and the part 200 / 20 = 10 m wide cut off it.
  EXPECT_TRUE(scripted::HasLineContaining(s, U8(u8"地番＝101         面積=     600.00㎡")));
  EXPECT_TRUE(scripted::HasLineContaining(s, U8(u8"地番＝101-1       面積=     200.00㎡")));

  // The saved job: the typed points, the traverse points within 1 cm of where
  // the error-free readings put them (T1 + 45 m at 40 degrees, then 50 m at
  // 150 degrees), the cut points 10 m east of the base line K11 - P1.
  const auto saved = scripted::SavedPointsByName(s.File("DAY.PRN"));
  EXPECT_EQ(saved.size(), 48u);
  const double a1x = -35134.512 + 45 * std::cos(40 * M_PI / 180), a1y = -12488.347 + 45 * std::sin(40 * M_PI / 180);
  const double a2x = a1x + 50 * std::cos(150 * M_PI / 180), a2y = a1y + 50 * std::sin(150 * M_PI / 180);
  const Expected points[] = {{"P1", -35060, -12480}, {"P2", -35060, -12450}, {"A1", a1x, a1y},
                             {"A2", a2x, a2y},       {"P3", -35060, -12470}, {"P4", -35080, -12470}};
  for (const Expected& p : points) {
    SCOPED_TRACE(p.name);
    const auto found = saved.find(p.name);
    ASSERT_NE(found, saved.end()) << s.File("DAY.PRN");
    EXPECT_NEAR(found->second.x, p.x, 0.01);
    EXPECT_NEAR(found->second.y, p.y, 0.01);
  }
  EXPECT_FALSE(s.File("DAY.SEN").empty());
  // The traverse registered A1 and A2 as line vertices that start no segment:
  // the save leaves them out and says so.
  EXPECT_TRUE(s.HasLine(U8(u8" 線分の端でない結線点 2 個は書き込みませんでした。"))) << s.transcript;
  EXPECT_FALSE(s.File("DAY.Y").empty());

  EXPECT_TRUE(s.HasLine("[print] print-001.pdf")) << s.transcript;
  EXPECT_EQ(s.File("print-001.pdf").substr(0, 5), "%PDF-");

  const dxf_entities::Drawing d = dxf_entities::Read(*s.dataFolder / "DAY.DXF");
  EXPECT_EQ(d.readErrors, 0) << d.all;
  EXPECT_EQ(d.auditErrors, 0) << d.all;
  std::string names;
  for (const dxf_entities::Entity& e : d.On(U8(u8"点名"), "TEXT")) names += e.text + " ";
  EXPECT_NE(names.find(U8(u8"Ｐ３")), std::string::npos) << names;
  EXPECT_NE(names.find(U8(u8"Ａ２")), std::string::npos) << names;

  // Both parcels in the SIMA file, corners by number and name.
  const std::string sima = s.File("DAY.SIM");
  EXPECT_NE(sima.find("D00, 1 ,101,1,\r\nB01, 25 ,K11,\r\nB01, 43 ,P1,\r\nB01, 44 ,P2,\r\nB01, 27 ,K13,\r\nD99,"),
            std::string::npos)
      << sima;
  EXPECT_NE(sima.find("D00, 2 ,101-1,1,\r\nB01, 25 ,K11,\r\nB01, 43 ,P1,\r\nB01, 47 ,P3,\r\nB01, 48 ,P4,\r\nD99,"),
            std::string::npos)
      << sima;

  // The job read back: its name and its 48 points in the status header.
  EXPECT_TRUE(scripted::InOrder(
      s, {U8(u8" DAY.PRN データ読込中  しばらくお待ちください。"),
          U8(u8"仕事名 =DAY                  ZD= 2 ZE= 0 T= 1000 (48/9999)")}));
}

}  // namespace
