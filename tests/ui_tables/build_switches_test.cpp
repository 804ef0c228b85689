// Each configuration's generated header: the product has every switch off, the engineering
// program every switch on, and only then says it is an engineering build.

#include "ui/build_switches.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildSwitches, AllFollowTheirConfiguration) {
  constexpr bool on = EXPECT_SWITCHES_ON != 0;
  EXPECT_EQ(ui::ENABLE_EEPROM_PANEL, on);
  EXPECT_EQ(ui::ENABLE_SETTING_DOWNLOAD, on);
  EXPECT_EQ(ui::ENABLE_DUMP_UPLOAD, on);
  EXPECT_EQ(ui::ENABLE_LEGACY_CHIP, on);
  EXPECT_EQ(ui::kEngineeringBuild, on);
}

}  // namespace
