// Where setting tables may go: every sector a table reaches is erased, so none may reach the
// boot header's or the identity's sector, run past the flash, or share a sector with another.

#include "settings/setting_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace settings_test {
namespace {

using settings::PlannedTable;

TEST(SettingPlacement, RefusesWhatAnEraseWouldDestroyAndTakesTheRest) {
  const settings::FlashFacts facts{0x80000, 0x3000};
  const struct {
    const char* what;
    std::vector<PlannedTable> tables;
    const char* says;  // empty: allowed
  } cases[] = {
      {"the defaults of layout 2", {{"backend", 0x11000, 4096}, {"sensor", 0x12000, 300}}, ""},
      {"the defaults of layout 1", {{"backend", 0x9000, 300}, {"sensor", 0x8000, 4096}}, ""},
      {"a table over three sectors", {{"backend", 0x11FFF, 5000}}, ""},
      {"the last byte of the flash", {{"backend", 0x7FFFF, 1}}, ""},
      {"address 0", {{"backend", 0, 16}}, "boot header"},
      {"into sector 0 from below", {{"backend", 0xFFF, 2}}, "boot header"},
      {"the identity's sector", {{"sensor", 0x3800, 16}}, "identity"},
      {"across the identity's sector", {{"sensor", 0x2F00, 0x200}}, "identity"},
      {"past the flash", {{"backend", 0x7FFFF, 2}}, "past the end"},
      {"far past the flash", {{"backend", 0xFFFFFFFF, 16}}, "past the end"},
      {"a shared sector", {{"backend", 0x11000, 300}, {"sensor", 0x11800, 300}}, "share"},
      {"spilling into the other's sector",
       {{"backend", 0x11000, 4097}, {"sensor", 0x12000, 16}},
       "share"},
  };
  for (const auto& c : cases) {
    const std::string refusal = settings::SettingPlacementRefusal(c.tables, facts);
    if (*c.says == '\0') {
      EXPECT_EQ(refusal, "") << c.what;
    } else {
      EXPECT_NE(refusal.find(c.says), std::string::npos) << c.what << ": " << refusal;
    }
  }
  // Without a boot header the identity has no sector to keep; sector 0 stays kept.
  const settings::FlashFacts blank{0x80000, std::nullopt};
  const std::vector<PlannedTable> identitySector = {{"sensor", 0x3800, 16}};
  EXPECT_EQ(settings::SettingPlacementRefusal(identitySector, blank), "");
}

}  // namespace
}  // namespace settings_test
