// What follows a successful update in the engineering program: the setting tables found beside
// the image written into the flash, the panel's values written again when "Auto write after FW
// download" is checked, a flash dump when "Dump bin file" is, and all of it only once the
// download job has left the worker slot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/file_io.h"
#include "sim/factory_contents.h"
#include "tests/settings/worked_example.h"
#include "tests/updater/engineering_fixture.h"
#include "transfer/engine.h"
#include "transfer/transfer_window.h"
#include "ui/status_texts.h"
#include "ui/updater/eeprom_panel_template.h"
#include "ui/updater/main_dialog_template.h"

namespace updater_testing {
namespace {

using settings_test::kWorkedExampleBinary;
using settings_test::kWorkedExampleText;
using SuccessSequenceTest = EngineeringTest;

constexpr const char* kAnotherJobRuns =
    "Another Thread is Running, Please Wait and Try Again Later!";

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SuccessSequenceTest, TheSettingFilesBesideTheImageAreWrittenAfterTheUpdate) {
  WriteImage("fw.bin");
  WriteFile("backend_init.txt", kWorkedExampleText);
  WriteFile("SensorSetting.txt", "uint8 Sensor[] = { 0x11, 0x22, };\r\n");
  OpenDialog();
  ClickUpdateAndConfirm();
  FinishJob();
  for (const char* log : {"backend_init.log", "SensorSetting.log"}) {
    std::filesystem::remove(platform::ProgramDirectory() / log);
  }
  EXPECT_EQ(Text(ui::kStatusText), "Firmware Download/Validate Success.");
  EXPECT_EQ(Text(ui::kRingText), ui::CompletionText(ui::kEnglish, 0x0105, "TAVELIN Q2 "));
  EXPECT_TRUE(windows().MessageBoxes().empty()) << MessageTexts()[0];
  // The camera's layout (variant 1) keeps the backend table at 0x9000 and the sensor's at
  // 0x8000.
  EXPECT_EQ(Text(ui::kBackendAddress), "9000");
  EXPECT_EQ(FlashBytes(0x9000, kWorkedExampleBinary.size()), kWorkedExampleBinary);
  const std::vector<uint8_t> sensor = {0x01, 0x0A, 0x00, 0x06, 0x00, 0x10, 0x00, 0x01, 0x02,
                                       0x00, 'S',  'e',  'n',  's',  'o',  'r',  0x11, 0x22};
  EXPECT_EQ(FlashBytes(0x8000, sensor.size()), sensor);
  EXPECT_EQ(FlashBytes(0x8000 + sensor.size(), 16), std::vector<uint8_t>(16, 0xFF));
}

TEST_F(SuccessSequenceTest, AutoWriteGivesTheUpdatedCameraThePanelsIdentityButKeepsItsVersion) {
  WriteImage("fw.bin");
  OpenDialog();
  ASSERT_TRUE(panel().Click(ui::kPanelAutoWrite));
  panel().Type(ui::kPanelSerialNumber, "AUTO-0001");
  ClickUpdateAndConfirm();
  // The panel cannot be used while the job runs.
  EXPECT_FALSE(panel().IsEnabled(ui::kPanelWrite));
  EXPECT_FALSE(panel().IsEnabled(ui::kPanelSerialNumber));
  FinishJob();
  EXPECT_EQ(Text(ui::kStatusText), "Firmware Download/Validate Success.");
  const DeviceInfo after = IdentityRecord();
  EXPECT_STREQ(after.string3, "AUTO-0001");
  // The panel still shows 0102 from before the update: the camera keeps the version it runs.
  EXPECT_EQ(PanelText(ui::kPanelFwVersion), "0102");
  EXPECT_EQ(after.fwVersion, 0x0105);
  EXPECT_TRUE(panel().IsEnabled(ui::kPanelWrite));
}

TEST_F(SuccessSequenceTest, WithoutTheChoicesTheUpdateIsFollowedByNothing) {
  WriteImage("fw.bin");
  OpenDialog();
  panel().Type(ui::kPanelSerialNumber, "NOT-WRITTEN");
  ClickUpdateAndConfirm();
  FinishJob();
  EXPECT_STREQ(IdentityRecord().string3, sim::FactoryIdentity().serial.c_str());
  transfer::WaitForWorkerToEnd();
  EXPECT_FALSE(std::filesystem::exists(directory() / "Dump.bin_"));
}

TEST_F(SuccessSequenceTest, DumpBinFileMakesAFlashDumpBesideTheImage) {
  WriteImage("fw.bin");
  OpenDialog();
  ASSERT_TRUE(window().Click(ui::kDumpRequested));
  ClickUpdateAndConfirm();
  FinishJob();
  transfer::WaitForWorkerToEnd();  // the dump's own job
  const std::vector<uint8_t> dump = ReadAll(directory() / "Dump.bin_");
  ASSERT_EQ(dump.size(), 4u + 0x20000);
  EXPECT_TRUE(std::equal(dump.begin() + 4, dump.end(), flash().begin()));
  EXPECT_TRUE(windows().MessageBoxes().empty()) << MessageTexts()[0];
}

TEST_F(SuccessSequenceTest, TheFollowUpsWaitUntilTheDownloadJobHasLeftTheWorkerSlot) {
  WriteImage("fw.bin");
  OpenDialog();
  ASSERT_TRUE(window().Click(ui::kDumpRequested));
  bench().hid().ClearFaults();
  bench().hid().HoldTransfer(300);
  ClickUpdateAndConfirm();
  ASSERT_TRUE(bench().hid().WaitUntilHeld());
  // DownloadDone reaches the window while the worker still holds its slot, as it can when the
  // job posts it and has not yet returned.
  window().Post(transfer::WM_TRANSFER_EVENT, transfer::DownloadDone, 0);
  windows().DeliverPosted();
  windows().AdvanceTime(5 * ui::kFollowUpPollMs);
  EXPECT_EQ(Text(ui::kStatusText), "Firmware Download/Validate custom txt/bin files......");
  EXPECT_FALSE(window().IsEnabled(ui::kUpdateButton));
  EXPECT_FALSE(std::filesystem::exists(directory() / "Dump.bin_"));
  // Neither a pass nor the close may come between.
  EXPECT_TRUE(window().PressEscape());
  EXPECT_FALSE(window().IsEnded());

  bench().hid().ReleaseHold();
  transfer::WaitForWorkerToEnd();
  windows().AdvanceTime(ui::kFollowUpPollMs);
  EXPECT_EQ(Text(ui::kStatusText), "Firmware Download/Validate Success.");
  transfer::WaitForWorkerToEnd();
  EXPECT_EQ(ReadAll(directory() / "Dump.bin_").size(), 4u + 0x20000);
  for (const std::string& text : MessageTexts()) EXPECT_NE(text, kAnotherJobRuns);
}

}  // namespace
}  // namespace updater_testing
