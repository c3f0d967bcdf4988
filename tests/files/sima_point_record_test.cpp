// The A01 record table: each variant's record at the limits of its fields,
// written by the hand of the test and read back by the table's positions.
#include "files/sima_point_record.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "runtime/files.h"

namespace {

using files::kSimaFilePoint;
using files::kSimaPortPoint;
using files::SimaPointLayout;
using files::SimaPointRecordOf;

struct Case {
  const char* what;
  const SimaPointLayout& layout;
  std::string name;
  double x, y, z;
  std::string record;
  std::string nameRead;  // the name the record gives back
};

TEST(SimaPointRecordTable, EachVariantAtTheLimitsOfItsFieldsWritesAndReadsBack) {
  const Case cases[] = {
      {"file: a name that fills its field, the widest values at 6 decimals", kSimaFilePoint,
       "  ABCDEFGHIJKLMNOP", -9999999.123456, 99999999.000001, -999999.1234,
       "A01,    1 ,ABCDEFGHIJKLMNOP,-9999999.123456 ,99999999.000001 ,-999999.1234 ,", "ABCDEFGHIJKLMNOP"},
      {"file: a name one byte longer is written whole", kSimaFilePoint, "ABCDEFGHIJKLMNOPQ", 0.000001, 0, 0,
       "A01,    1 ,ABCDEFGHIJKLMNOPQ,       0.000001 ,       0.000000 ,      0.0000 ,", "ABCDEFGHIJKLMNOPQ"},
      {"link: a name that fills its field, the widest values at 4 decimals", kSimaPortPoint, "ABCDEFGH",
       -1234567.1234, 12345678.0001, -999999.1234,
       "A01,    1 ,ABCDEFGH,-1234567.1234 ,12345678.0001 ,-999999.1234 ,", "ABCDEFGH"},
      {"link: a name one byte longer is cut to its field", kSimaPortPoint, "ABCDEFGHI", 0.0001, 0, 0,
       "A01,    1 ,ABCDEFGH,       0.0001 ,       0.0000 ,      0.0000 ,", "ABCDEFGH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string record = SimaPointRecordOf(c.layout, 1, c.name, c.x, c.y, c.z);
    EXPECT_EQ(record, c.record);
    const std::vector<std::string> fields = rt::CommaFieldsOfLine(record);
    ASSERT_EQ(fields.size(), 1 + files::kSimaPointFields + 1);  // the tag, the fields, the empty last one
    EXPECT_EQ(fields.front(), files::kSimaPointTag);
    const files::SimaPointTexts read =
        files::SimaPointTextsOf(std::span(fields).subspan<1, files::kSimaPointFields>());
    EXPECT_EQ(read.name, c.nameRead);
    EXPECT_EQ(std::stod(read.x), c.x);
    EXPECT_EQ(std::stod(read.y), c.y);
    EXPECT_EQ(std::stod(read.z), c.z);
  }
}

TEST(SimaPointRecordTable, AValueOneDigitWiderThanItsFieldWritesNoRecord) {
  for (const SimaPointLayout* layout : {&kSimaFilePoint, &kSimaPortPoint}) {
    EXPECT_EQ(SimaPointRecordOf(*layout, 1, "P", -99999999, 0, 0), "");
    EXPECT_EQ(SimaPointRecordOf(*layout, 1, "P", 0, 123456789, 0), "");
    EXPECT_EQ(SimaPointRecordOf(*layout, 1, "P", 0, 0, -9999999), "");
  }
}

}  // namespace
