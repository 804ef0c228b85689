// The engineering program's setting commands against the simulated camera's flash: where
// FindSettingFiles looks and which addresses it sets, what Download and "Txt Make Bin" write,
// byte for byte, and the tables they refuse or report as failed, writing nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "sim/factory_contents.h"
#include "tests/settings/worked_example.h"
#include "tests/updater/engineering_fixture.h"
#include "transfer/engine.h"
#include "transfer/image_builder.h"
#include "ui/updater/main_dialog_template.h"

namespace updater_testing {
namespace {

using settings_test::kWorkedExampleBinary;
using settings_test::kWorkedExampleText;

// Drives the setting commands through the headless window. Open puts the image beside the program
// and opens the dialog; the Choose helpers queue a path as the open-file answer and click Browse;
// Addresses types both address boxes. A test therefore sets paths, then addresses, then clicks
// Download or Txt Make Bin. Each write test snapshots the flash first and compares afterwards,
// either byte by byte with ExpectOnly, which lets the erased 4 KB sectors read kErased, or as a
// whole where nothing may change. Faults come from the simulated flash's corrupt programs and from
// the HID's failure and hold switches.
constexpr uint8_t kErased = 0xFF;

// Produces deterministic bytes: byte i is seed + 7*i modulo 256, so seed 1 gives 0x01, 0x08, 0x0F,
// and so on. Different seeds give tables that can be told apart in the flash, and length 0 gives
// the empty binary used as a refusal case.
std::string Binary(size_t length, uint8_t seed) {
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(seed + i * 7);
  return bytes;
}

// Gives the same bytes as a vector, for comparison against flash contents.
std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

class SettingCommandsTest : public EngineeringTest {
 protected:
  // The window with the camera's update on offer; the setting paths as the user browses them.
  void Open() {
    WriteImage("fw.bin");
    OpenDialog();
  }
  void ChooseBackend(const std::string& path) {
    // The answer is queued before the click that opens the file dialog. The ASSERT in this void
    // helper returns only from the helper, so the calling test goes on even after a failed click.
    windows().AnswerOpenFile(path);
    ASSERT_TRUE(window().Click(ui::kBrowseBackend));
  }
  void ChooseSensor(const std::string& path) {
    windows().AnswerOpenFile(path);
    ASSERT_TRUE(window().Click(ui::kBrowseSensor));
  }
  void Addresses(const char* backend, const char* sensor) {
    // The boxes are read as hexadecimal, with or without a 0x prefix; the tests type "11FFF" and
    // "0x9000".
    ASSERT_TRUE(window().Type(ui::kBackendAddress, backend));
    ASSERT_TRUE(window().Type(ui::kSensorAddress, sensor));
  }
  // Everything outside [address, address + length) is as before, except the erased sectors
  // [eraseFrom, eraseTo), which hold 0xFF around the data.
  void ExpectOnly(const std::vector<uint8_t>& before, uint32_t address,
                  const std::vector<uint8_t>& data, uint32_t eraseFrom, uint32_t eraseTo) {
    // Only as many bytes as the snapshot holds are checked. The data's range overrides the erased
    // range, so a write that starts mid-sector still expects 0xFF before it. The check stops at
    // the first mismatch, so one bad write yields one failure and not thousands.
    for (uint32_t at = 0; at < before.size(); ++at) {
      uint8_t expected = before[at];
      if (at >= eraseFrom && at < eraseTo) expected = kErased;
      if (at >= address && at < address + data.size()) expected = data[at - address];
      if (flash()[at] != expected) {
        ADD_FAILURE() << "flash byte 0x" << std::hex << at << " is 0x" << int{flash()[at]}
                      << ", expected 0x" << int{expected};
        return;
      }
    }
  }
  void RemoveLog(const std::string& textName) {
    // replace_extension turns "x.txt" into "x.log" in the program directory. remove with an
    // error_code does not throw when the file is absent.
    std::filesystem::path log =
        platform::ProgramDirectory() / std::filesystem::path(textName).replace_extension(".log");
    std::error_code ignored;
    std::filesystem::remove(log, ignored);
  }
};

TEST_F(SettingCommandsTest,
       FindSettingFilesTakesTheChipVariantsAddressesAndTheFilesBesideTheImage) {
  Open();
  dialog().FindSettingFiles();  // the factory camera boots the layout of variant 1
  // Variant 1 places the backend table at 9000 and the sensor table at 8000, both in hex.
  EXPECT_EQ(Text(ui::kBackendAddress), "9000");
  EXPECT_EQ(Text(ui::kSensorAddress), "8000");
  // With no file beside the image, the path boxes hold a "No found" text; later tests show that
  // Download treats this as no file.
  EXPECT_EQ(Text(ui::kBackendPath), "No found backend_Init.txt, ");
  EXPECT_EQ(Text(ui::kSensorPath), "No found SensorSetting.txt, ");

  // Both names differ in letter case from the ones the program looks for, yet the lookup finds
  // them.
  const std::string backend = WriteFile("backend_init.txt", kWorkedExampleText);
  const std::string sensor = WriteFile("SENSORSETTING.TXT", kWorkedExampleText);
  dialog().FindSettingFiles();
  EXPECT_EQ(Text(ui::kBackendPath), backend);
#ifdef _WIN32
  // Windows' names are one file in any case: the name the program asked for shows.
  EXPECT_TRUE(std::filesystem::equivalent(platform::PathFromUtf8(Text(ui::kSensorPath)),
                                          platform::PathFromUtf8(sensor)));
#else
  // Outside Windows, the exact name that was written is the one shown as found.
  EXPECT_EQ(Text(ui::kSensorPath), sensor);
#endif

  // A camera with a user-code image is variant 2.
  const BootHeader header = transfer::ImageBootHeader(2, 0x10000);
  ASSERT_TRUE(WriteBootConfig(flash(), header, MakeUserDataBlock(sim::FactoryIdentity())));
  DeviceChangeAndWait();
  ASSERT_EQ(dialog().ChipVariant(), 2);
  dialog().FindSettingFiles();
  EXPECT_EQ(Text(ui::kBackendAddress), "11000");
  EXPECT_EQ(Text(ui::kSensorAddress), "12000");
}

TEST_F(SettingCommandsTest, ABinaryTableGoesIntoItsSectorAndNothingElseChanges) {
  Open();
  ChooseBackend(WriteFile("backend.bin", Binary(300, 1)));
  Addresses("11000", "12000");
  const std::vector<uint8_t> before = flash();
  ASSERT_TRUE(window().Click(ui::kSettingDownload));
  EXPECT_EQ(dialog().StatusText(), "Write backend setting table success.");
  // The 300 bytes (0x12C) sit at 0x11000, and the rest of their sector, from 0x1112C to 0x11FFF,
  // reads 0xFF.
  ExpectOnly(before, 0x11000, Bytes(Binary(300, 1)), 0x11000, 0x12000);
  EXPECT_TRUE(windows().MessageBoxes().empty());
}

TEST_F(SettingCommandsTest, ATableBeyondItsFirstSectorHasEverySectorItReachesErased) {
  Open();
  ChooseBackend(WriteFile("backend.bin", Binary(5000, 9)));
  Addresses("11FFF", "20000");
  const std::vector<uint8_t> before = flash();
  ASSERT_TRUE(window().Click(ui::kSettingDownload));
  EXPECT_EQ(dialog().StatusText(), "Write backend setting table success.");
  // Worked example: 5000 bytes (0x1388) written from 0x11FFF run to 0x13386. That reaches the
  // sectors at 0x11000, 0x12000 and 0x13000, so everything from 0x11000 to 0x14000 is erased.
  ExpectOnly(before, 0x11FFF, Bytes(Binary(5000, 9)), 0x11000, 0x14000);
}

TEST_F(SettingCommandsTest, BothTablesFromTextAndBinaryInAnyCase) {
  Open();
  ChooseBackend(WriteFile("eng-both-backend.txt", kWorkedExampleText));
  ChooseSensor(WriteFile("sensor.BIN", Binary(100, 3)));
  // The backend address is typed with a 0x prefix and the sensor address without one; both are
  // accepted.
  Addresses("0x9000", "8000");
  const std::vector<uint8_t> before = flash();
  ASSERT_TRUE(window().Click(ui::kSettingDownload));
  RemoveLog("eng-both-backend.txt");
  // The status names the sensor table, so it reports the last table written, after the backend.
  EXPECT_EQ(dialog().StatusText(), "Write sensor setting table success.");
  // The text table is converted into the worked example's binary before it is written at 0x9000.
  EXPECT_EQ(FlashBytes(0x9000, kWorkedExampleBinary.size()), kWorkedExampleBinary);
  EXPECT_EQ(FlashBytes(0x8000, 100), Bytes(Binary(100, 3)));
  // The sensor's sector, 0x8000 to 0x9000, is erased past its 100 bytes.
  EXPECT_EQ(FlashBytes(0x8000 + 100, 0x1000 - 100), std::vector<uint8_t>(0x1000 - 100, kErased));
  // The sector after the backend's, at 0xA000, keeps its old bytes.
  EXPECT_EQ(FlashBytes(0xA000, 0x1000),
            std::vector<uint8_t>(before.begin() + 0xA000, before.begin() + 0xB000));
}

TEST_F(SettingCommandsTest, TablesThatCannotGoWhereAskedAreRefusedAndNothingIsWritten) {
  // Each case gives a backend file and both addresses. The message is matched as a substring, so
  // the cases need only the distinctive words.
  struct Case {
    const char* name;
    std::string backendFile;  // name, content
    std::string backendContent;
    const char* backendAddress;
    const char* sensorAddress;
    bool withSensor;
    const char* says;
  };
  const std::string twoSectors = Binary(5000, 1);
  // Only the shared-sector case chooses a sensor file. There, 5000 bytes from 0x9000 run to
  // 0xA387, which is inside the sector that also holds the sensor at 0xA800. The other cases leave
  // the sensor on its "No found" text, so each refusal comes from the backend alone. 65537 bytes
  // is one more than the 65536 limit.
  const Case cases[] = {
      {"empty address", "b.bin", Binary(300, 1), "", "20000", false, "boot header"},
      {"identity sector", "b.bin", Binary(300, 1), "3100", "20000", false, "identity"},
      {"past the flash", "b.bin", Binary(300, 1), "7FFFF", "20000", false, "past the end"},
      {"shared sector", "b.bin", twoSectors, "9000", "A800", true, "share a flash sector"},
      {"too large", "b.bin", Binary(65537, 1), "11000", "20000", false, "at most 65536"},
      {"empty binary", "b.bin", "", "11000", "20000", false, "is empty"},
      {"no table", "eng-no-table.txt", "// nothing\r\n", "11000", "20000", false,
       "holds no setting table"},
      {"another kind", "b.doc", Binary(300, 1), "11000", "20000", false, "neither"},
  };
  Open();
  const std::string sensor = WriteFile("s.bin", Binary(200, 5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChooseBackend(WriteFile(c.backendFile, c.backendContent));
    ChooseSensor(c.withSensor ? sensor : std::string("No found SensorSetting.txt, "));
    Addresses(c.backendAddress, c.sensorAddress);
    const std::vector<uint8_t> before = flash();
    // The status and the box count are taken before the click. A refusal adds exactly one box and
    // leaves the status as it was.
    const std::string status = dialog().StatusText();
    const size_t boxes = windows().MessageBoxes().size();
    ASSERT_TRUE(window().Click(ui::kSettingDownload));
    ASSERT_EQ(windows().MessageBoxes().size(), boxes + 1);
    EXPECT_NE(MessageTexts().back().find(c.says), std::string::npos) << MessageTexts().back();
    EXPECT_EQ(dialog().StatusText(), status);
    // operator== is used instead of EXPECT_EQ, so a failure does not print the whole flash.
    EXPECT_TRUE(flash() == before);
  }
  RemoveLog("eng-no-table.txt");

  // A binary that cannot be opened.
  ChooseBackend((directory() / "gone.bin").string());
  ChooseSensor(sensor);
  Addresses("11000", "12000");
  const std::vector<uint8_t> before = flash();
  window().Click(ui::kSettingDownload);
  EXPECT_EQ(MessageTexts().back(), "Firmware backend setting bin file open Error!!");
  EXPECT_TRUE(flash() == before);
}

TEST_F(SettingCommandsTest, ATableWithoutAFileIsLeftAlone) {
  Open();
  dialog().FindSettingFiles();  // finds neither
  const std::vector<uint8_t> before = flash();
  const std::string status = dialog().StatusText();
  // Both path boxes hold "No found" texts, so Download writes nothing and shows nothing.
  ASSERT_TRUE(window().Click(ui::kSettingDownload));
  EXPECT_TRUE(flash() == before);
  EXPECT_EQ(dialog().StatusText(), status);
  EXPECT_TRUE(windows().MessageBoxes().empty());
}

TEST_F(SettingCommandsTest, AWriteTheFlashDoesNotKeepIsReportedAsFailed) {
  Open();
  ChooseBackend(WriteFile("backend.bin", Binary(600, 1)));
  ChooseSensor(WriteFile("sensor.bin", Binary(600, 2)));
  Addresses("11000", "12000");
  // Every page program clears one bit more than asked: no step reports an error, only the
  // read-back shows it.
  bench().camera()->flash().SetCorruptPrograms(true);
  ASSERT_TRUE(window().Click(ui::kSettingDownload));
  // The backend's failure is what the status names, and only one box is shown, even though both
  // tables were chosen.
  EXPECT_EQ(dialog().StatusText(), "Write backend setting table Fail.");
  ASSERT_EQ(windows().MessageBoxes().size(), 1u);
  EXPECT_NE(MessageTexts()[0].find("Write backend setting table Fail."), std::string::npos);

  // A camera that stops answering.
  bench().camera()->flash().SetCorruptPrograms(false);
  // The faults are cleared first, so only the new failure point applies. The check that follows
  // matches only the tail of the status text, so it holds whichever table's name comes before it.
  bench().hid().ClearFaults();
  bench().hid().FailFrom(30);
  window().Click(ui::kSettingDownload);
  EXPECT_NE(dialog().StatusText().find("setting table Fail."), std::string::npos)
      << dialog().StatusText();
}

TEST_F(SettingCommandsTest, TxtMakeBinConvertsTheBackendTextAndWritesIt) {
  Open();
  ChooseBackend(WriteFile("eng-make.txt", kWorkedExampleText));
  Addresses("11000", "12000");
  const std::vector<uint8_t> before = flash();
  ASSERT_TRUE(window().Click(ui::kTextMakeBin));
  RemoveLog("eng-make.txt");
  EXPECT_EQ(dialog().StatusText(), "Write setting table success.");
  // The text gives the same layout as Download does: the worked example's binary at 0x11000, with
  // the rest of its sector erased.
  ExpectOnly(before, 0x11000, kWorkedExampleBinary, 0x11000, 0x12000);
}

TEST_F(SettingCommandsTest, TxtMakeBinRefusesWhatItCannotConvertOrHold) {
  Open();
  // The table has 5000 one-byte entries, so its converted size goes past the 4096 bytes the
  // refusal names.
  std::string big = "uint8 Big[] = {";
  for (int i = 0; i < 5000; ++i) big += " 0x01,";
  big += " };\r\n";
  struct Case {
    std::string path;
    const char* says;
  };
  // A binary file and the "No found" text are both refused as not being a text file. A text with
  // no table fails the size check.
  const Case cases[] = {
      {WriteFile("backend.bin", Binary(300, 1)), "Create bin file must be select txt file!!"},
      {"No found backend_Init.txt, ", "Create bin file must be select txt file!!"},
      {WriteFile("eng-empty.txt", "/* no table */"), "Firmware size Error!!"},
      {WriteFile("eng-big.txt", big), "its destination holds 4096"},
  };
  // The flash is snapshotted once; none of the four refusals may touch it.
  const std::vector<uint8_t> before = flash();
  for (const Case& c : cases) {
    ChooseBackend(c.path);
    const size_t boxes = windows().MessageBoxes().size();
    ASSERT_TRUE(window().Click(ui::kTextMakeBin));
    ASSERT_EQ(windows().MessageBoxes().size(), boxes + 1) << c.path;
    EXPECT_NE(MessageTexts().back().find(c.says), std::string::npos) << MessageTexts().back();
  }
  RemoveLog("eng-empty.txt");
  RemoveLog("eng-big.txt");
  EXPECT_TRUE(flash() == before);

  ChooseBackend(WriteFile("eng-worn.txt", kWorkedExampleText));
  // With programs corrupted, the conversion succeeds and the write goes ahead, but the read-back
  // fails it.
  bench().camera()->flash().SetCorruptPrograms(true);
  window().Click(ui::kTextMakeBin);
  RemoveLog("eng-worn.txt");
  EXPECT_EQ(dialog().StatusText(), "Write setting table Fail.");
}

TEST_F(SettingCommandsTest, WhileAJobRunsTheCommandsLeaveTheFlashAlone) {
  Open();
  ChooseBackend(WriteFile("backend.bin", Binary(300, 1)));
  Addresses("11000", "12000");
  // Only the backend's 300 target bytes are kept. The update job writes its own image elsewhere in
  // the flash, and this keeps that write out of the check.
  const std::vector<uint8_t> before = FlashBytes(0x11000, 300);
  bench().hid().ClearFaults();
  // The hold parks the worker part-way through, so the job is known to be running when the
  // handlers are called.
  bench().hid().HoldTransfer(300);
  ClickUpdateAndConfirm();
  ASSERT_TRUE(bench().hid().WaitUntilHeld());
  // Both buttons are disabled, so the handlers are called directly below to test their own guard.
  EXPECT_FALSE(window().IsEnabled(ui::kSettingDownload));
  EXPECT_FALSE(window().IsEnabled(ui::kTextMakeBin));
  dialog().DownloadSettingTables();
  dialog().MakeAndWriteSettingBin();
  // Each of the two handlers refuses once, with the same text.
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>(
                                2, "Another Thread is Running, Please Wait and Try Again Later!")));
  // The hold is released and the job finished before the flash is compared, so a late write would
  // show up.
  bench().hid().ReleaseHold();
  FinishJob();
  EXPECT_EQ(FlashBytes(0x11000, 300), before);
}

}  // namespace
}  // namespace updater_testing
