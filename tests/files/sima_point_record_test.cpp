// The A01 record table: each variant's record at the limits of its fields,
// written by the hand of the test and read back by the table's positions.
#include "files/sima_point_record.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"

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
    // A name longer than its field, written beside the templates.
    EXPECT_EQ(SimaPointRecordOf(*layout, 1, "A NAME LONGER THAN ITS FIELD", 0, 123456789, 0), "");
  }
}

// Each field by its own template (RtFormatUsing), as the layout states it: the
// record a writer of many points must give, and no record when a coordinate's
// field holds the "%" of a number too wide for it.
std::string SimaRecordFieldByField(const SimaPointLayout& layout, int number, std::string_view name, double x,
                                   double y, double z) {
  const auto field = [&layout](files::SimaPointField f, RtUsingItem item) {
    return RtFormatUsing(layout.formats[f], {std::move(item)}) + ",";
  };
  const std::string_view bare = rt::LeadingBlanksSkipped(name);
  const size_t nameField = layout.formats[files::kSimaName].size();
  const std::string nameText = layout.nameRestBytes > 0 && bare.size() > nameField
                                   ? rt::CutBytes(bare, static_cast<int>(nameField) + layout.nameRestBytes) + ","
                                   : field(files::kSimaName, std::string(bare));
  const std::string coordinates = field(files::kSimaX, x) + field(files::kSimaY, y) + field(files::kSimaZ, z);
  if (coordinates.find('%') != std::string::npos) return "";
  return "A01," + field(files::kSimaNumber, double(number)) + nameText + coordinates;
}

// Names of every length around their field, with "%", commas, blanks and
// double-byte characters; numbers wider than their field; coordinates about
// their fields' limits: the writer against the record written field by field.
TEST(SimaPointRecordTable, TheWriterGivesTheRecordOfEachFieldsOwnTemplate) {
  const std::vector<std::string> pieces = {"A", "%", ",", " ", "\x81\x40", "\x8c\x8a", "7", "-", "ABCDEFGH"};
  const std::vector<double> limits = {0, 0.5, 999999.99995, 1e6, 9999999.9999995, 1e7, 99999999.9999995, 1e8};
  std::mt19937 random(76);
  for (const SimaPointLayout* layout : {&kSimaFilePoint, &kSimaPortPoint}) {
    const files::SimaPointWriter writer(*layout);
    for (int n = 0; n < 5000; ++n) {
      std::string name;
      for (size_t k = random() % 9; k > 0; --k) name += pieces[random() % pieces.size()];
      const int number = static_cast<int>(random() % 200000);
      const auto coordinate = [&] {
        const double limit = limits[random() % limits.size()];
        return (random() % 2 ? -1 : 1) * (random() % 3 ? limit : limit * (random() % 1000) / 1000.0);
      };
      const double x = coordinate(), y = coordinate(), z = coordinate();
      std::string out = "before";
      const bool written = writer.AppendTo(out, number, name, x, y, z);
      const std::string expected = SimaRecordFieldByField(*layout, number, name, x, y, z);
      ASSERT_EQ(out, "before" + expected) << name << " " << number << " " << x << " " << y << " " << z;
      ASSERT_EQ(written, !expected.empty());
    }
  }
}

}  // namespace
