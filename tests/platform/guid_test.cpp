// GUIDs: parsing, formatting, the wire form, and the table of the video stack's GUIDs.

#include "platform/guid.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/video_guids.h"

namespace platform {
namespace {

// Braces and letter case are both optional on input. FormatGuid writes lower case, with braces by
// default and without them when its second argument is false.
TEST(GuidTest, ParsesWithOrWithoutBracesInAnyCaseAndFormatsInLowerCase) {
  const std::optional<Guid> upper = ParseGuid("{5A215226-3289-4156-894A-5C557CDF9664}");
  const std::optional<Guid> bare = ParseGuid("5a215226-3289-4156-894a-5c557cdf9664");
  ASSERT_TRUE(upper && bare);
  EXPECT_EQ(*upper, *bare);
  EXPECT_EQ(*upper, VEXOR_XU_GUID);
  EXPECT_EQ(upper->data1, 0x5A215226u);
  EXPECT_EQ(upper->data4[7], 0x64);
  EXPECT_EQ(FormatGuid(*upper), "{5a215226-3289-4156-894a-5c557cdf9664}");
  EXPECT_EQ(FormatGuid(*upper, false), "5a215226-3289-4156-894a-5c557cdf9664");
}

TEST(GuidTest, RefusesWhatIsNotAGuid) {
  // Each text breaks the form in one way: empty, braces alone, one digit short, one digit over, a
  // space in place of a dash, an unclosed brace, and a non-hex digit.
  for (const char* text :
       {"", "{}", "5a215226-3289-4156-894a-5c557cdf966", "5a215226-3289-4156-894a-5c557cdf96644",
        "5a215226 3289-4156-894a-5c557cdf9664", "{5a215226-3289-4156-894a-5c557cdf9664",
        "5a215226-3289-4156-894a-5c557cdf966g"}) {
    EXPECT_FALSE(ParseGuid(text)) << text;
  }
}

TEST(GuidTest, WireFormHasTheFirstThreeFieldsLittleEndian) {
  const std::array<uint8_t, 16> bytes = GuidBytes(VEXOR_XU_GUID);
  // The first three fields come out reversed byte by byte, so 5A215226 becomes 26 52 21 5A and
  // 3289 becomes 89 32. The last eight bytes keep their order, and GuidFromBytes turns that form
  // back into the same GUID.
  const std::array<uint8_t, 16> expected = {0x26, 0x52, 0x21, 0x5A, 0x89, 0x32, 0x56, 0x41,
                                            0x89, 0x4A, 0x5C, 0x55, 0x7C, 0xDF, 0x96, 0x64};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(GuidFromBytes(bytes.data()), VEXOR_XU_GUID);
}

TEST(GuidTest, TableHoldsEachGuidOnceUnderItsName) {
  std::set<std::string> names;
  std::set<std::string> guids;
  for (const NamedGuid& entry : kVideoGuids) {
    // std::set::insert returns false for a value that is already present, so any repeated name or
    // GUID in the table fails and reports that entry's name.
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_TRUE(guids.insert(FormatGuid(entry.guid)).second) << entry.name;
  }
  EXPECT_STREQ(VideoGuidName(kNodeTypeDevSpecific), "KSNODETYPE_DEV_SPECIFIC");
  EXPECT_EQ(FormatGuid(SYS_PROPSET_GUID), "{85548efb-86c8-4e57-b2fa-802b1b86c2aa}");
}

}  // namespace
}  // namespace platform
