// The older chip family in the engineering program: the detection goes on past the chip-type
// check, and an update of such a camera is the boot-record job with the camera's GPIO set
// around it.

#include <gtest/gtest.h>

#include "sim/factory_contents.h"
#include "tests/updater/engineering_fixture.h"
#include "transfer/image_builder.h"
#include "ui/status_texts.h"
#include "ui/updater/eeprom_panel_template.h"
#include "ui/updater/main_dialog_template.h"

namespace updater_testing {
namespace {

using LegacyChipTest = EngineeringTest;

// A chip id whose low byte has none of the bits 0xB0: the older family.
constexpr uint8_t kOlderChipId = 0x42;

TEST_F(LegacyChipTest, AnOlderChipIsAcceptedAndItsIdentityLookedFor) {
  WriteImage("fw.bin");
  bench().camera()->chip().SetRegister(0x0000, kOlderChipId);
  OpenDialog();
  EXPECT_EQ(dialog().ChipType(), 0);
  // Past the chip check (the product stops at "please connect"): its identity record cannot
  // be read, so no layout is known and the image is not offered.
  EXPECT_NE(dialog().StatusText(), ui::PleaseConnectText(ui::kEnglish, "TAVELIN Q2"));
  EXPECT_EQ(dialog().StatusText(), ui::OtherModelText(ui::kEnglish, "TAVELIN Q2"));
  EXPECT_FALSE(panel().IsEnabled(ui::kPanelWrite));
}

TEST_F(LegacyChipTest, AnUpdateSetsTheGpioAroundTheBootRecordJob) {
  WriteImage("fw.bin");
  OpenDialog();
  ASSERT_TRUE(Visible(ui::kUpdateButton));
  // The camera is swapped for one of the older family while the window shows the update; the
  // identity of the last one it could read stays.
  sim::Chip& chip = bench().camera()->chip();
  chip.SetRegister(0x0000, kOlderChipId);
  chip.SetRegister(0x0084, 0xC5);
  chip.SetRegister(0x0085, 0x0F);
  DeviceChangeAndWait();
  ASSERT_EQ(dialog().ChipType(), 0);
  ASSERT_TRUE(Visible(ui::kUpdateButton));

  // The boot-record job of image type 5 takes at most 16 KB: this image is refused, and the
  // GPIO lowered for the download is raised again.
  ClickUpdateAndConfirm();
  ASSERT_EQ(MessageTexts(),
            std::vector<std::string>{"Error, The File Size is Over Firmware Maximum Limit!"});
  EXPECT_EQ(chip.RegRead(0x0080, 1), 0xC5u);

  transfer::ImageRecipe recipe;
  recipe.identity = sim::FactoryIdentity();
  recipe.identity.fwVersion = 0x0105;
  recipe.fileSize = 16384;
  std::vector<uint8_t> image;
  std::string problem;
  ASSERT_TRUE(transfer::BuildImage(recipe, image, problem)) << problem;
  ASSERT_TRUE(transfer::WriteImageFile(dialog().FirmwarePath(), image, problem)) << problem;
  ClickUpdateAndConfirm();
  // Before the job: GPIO 7 of 0x80 and GPIO 0 of 0x81 low.
  EXPECT_EQ(chip.RegRead(0x0080, 1), 0x45u);
  EXPECT_EQ(chip.RegRead(0x0081, 1), 0x0Eu);
  FinishJob();
  // After it: GPIO 7 of 0x80 high again.
  EXPECT_EQ(chip.RegRead(0x0080, 1), 0xC5u);
  EXPECT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(Text(ui::kRingText), ui::CompletionText(ui::kEnglish, 0x0105, "TAVELIN Q2 "));
}

}  // namespace
}  // namespace updater_testing
