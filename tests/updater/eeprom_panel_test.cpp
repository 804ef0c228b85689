// The EEPROM settings panel of the engineering program: template 134 embedded over the anchor,
// filled from the camera by the detection and by Read, written back by Write, and the rules of
// its fields (hexadecimal parsing, formats, character limits, the USB strings).

#include <gtest/gtest.h>

#include <cstring>

#include "sim/factory_contents.h"
#include "tests/updater/engineering_fixture.h"
#include "transfer/engine.h"
#include "ui/status_texts.h"
#include "ui/updater/eeprom_panel_template.h"
#include "ui/updater/main_dialog_template.h"
#include "ui/uvc_default_fields.h"

namespace updater_testing {
namespace {

using ui::window::ControlKind;
using EepromPanelTest = EngineeringTest;

// Tests the EEPROM settings panel of the engineering program, child template 134 embedded over the
// panel anchor of the main dialog. The first test checks the template itself. The others open the
// dialog with a camera on the simulated bench, so the detection fills the panel from the camera's
// identity record. They then type into the panel, click Write or Read, and compare the record read
// back through the transfer engine, the flash bytes, the status text and any message boxes. The
// rules checked are hexadecimal parsing with non-digits as zero, UTF-16 character limits, refusal
// of strings the camera cannot hold, and the behaviour with no session or a failing camera.
TEST(EepromPanelTemplate, HoldsTheFieldsWithTheirKindsLimitsAndRectangles) {
  const ui::window::DialogTemplate& panel = ui::EepromPanelTemplate();
  EXPECT_EQ(panel.id, 134);
  EXPECT_EQ(panel.frame, ui::window::FrameKind::Child);
  EXPECT_EQ(panel.width, 321);
  EXPECT_EQ(panel.height, 230);
  EXPECT_EQ(panel.font, (ui::window::FontDescription{"Segoe UI", 80, false}));
  EXPECT_EQ(panel.controls.size(), 43u);
  struct Expected {
    int id;
    ControlKind kind;
    const char* text;
    ui::window::DialogRect rect;
    int textLimit;
    bool enabled;
  };
  const Expected expected[] = {
      {1024, ControlKind::Static, "EEProm state msg", {0, 0, 320, 8}, 0, true},
      {1101, ControlKind::Edit, "", {65, 15, 40, 14}, 0, false},
      {1128, ControlKind::Edit, "", {65, 29, 40, 14}, 0, false},
      {1106, ControlKind::Static, "ProductID(HEX):", {0, 61, 60, 14}, 0, true},
      {1103, ControlKind::Edit, "", {65, 45, 40, 14}, 4, true},
      {1112, ControlKind::Edit, "", {181, 45, 140, 14}, 30, true},
      {1113, ControlKind::GroupBox, "RGB Gains", {0, 75, 140, 30}, 0, true},
      {1119, ControlKind::Edit, "", {107, 85, 22, 14}, 2, true},
      {1122, ControlKind::GroupBox, "AE", {143, 75, 140, 30}, 0, true},
      {1041, ControlKind::GroupBox, "UVC Prop default value", {0, 105, 140, 106}, 0, true},
      {1027, ControlKind::Static, "Brightness(00 - FF):", {5, 115, 81, 12}, 0, true},
      {1034, ControlKind::Edit, "", {105, 128, 25, 12}, 2, true},
      {1035, ControlKind::Edit, "", {105, 141, 25, 12}, 0, true},
      {1042, ControlKind::Static, "Gain(00 - FF):", {5, 194, 81, 12}, 0, true},
      {1019, ControlKind::CheckBox, "Auto write after FW download", {0, 213, 125, 14}, 0, true},
      {1026, ControlKind::PushButton, "Write", {220, 213, 50, 14}, 0, true},
      {1025, ControlKind::PushButton, "Read", {270, 213, 50, 14}, 0, true},
  };
  for (const Expected& e : expected) {
    const ui::window::ControlTemplate* control = panel.Find(e.id);
    ASSERT_NE(control, nullptr) << e.id;
    EXPECT_EQ(control->kind, e.kind) << e.id;
    EXPECT_EQ(control->text, e.text) << e.id;
    EXPECT_EQ(control->rect, e.rect) << e.id;
    EXPECT_EQ(control->textLimit, e.textLimit) << e.id;
    // The template disables only the read-only edits, 1101 and 1128; every other listed control is
    // enabled, and all of them are visible.
    EXPECT_EQ((control->style & ui::window::kDisabled) == 0, e.enabled) << e.id;
    EXPECT_NE(control->style & ui::window::kVisible, 0u) << e.id;
  }
}

TEST_F(EepromPanelTest, TheEngineeringWindowShowsThePanelFilledFromTheCamera) {
  WriteImage("fw.bin");
  OpenDialog();
  EXPECT_EQ(window().Title(), "TAVELIN Q2 Firmware Update (engineering build)");
  // The panel in its own size over the anchor, inside the window, and the engineering controls
  // shown below the status area.
  const ui::window::PixelRect anchor = window().Rect(ui::kPanelAnchor);
  // The panel's position and size equal the anchor's rectangle, and the anchor lies inside the
  // window.
  EXPECT_EQ(anchor.x, panel().PositionX());
  EXPECT_EQ(anchor.y, panel().PositionY());
  EXPECT_EQ(anchor.width, panel().Size().width);
  EXPECT_EQ(anchor.height, panel().Size().height);
  EXPECT_LE(anchor.x + anchor.width, window().Size().width);
  EXPECT_LE(anchor.y + anchor.height, window().Size().height);
  for (const int id : {ui::kBackendPath, ui::kSettingDownload, ui::kTextMakeBin,
                       ui::kBackendAddress, ui::kSensorAddress, ui::kDumpRequested}) {
    EXPECT_TRUE(Visible(id)) << id;
    // Each engineering control starts at or below the bottom edge of the ring text.
    EXPECT_GE(window().Rect(id).y,
              window().Rect(ui::kRingText).y + window().Rect(ui::kRingText).height)
        << id;
  }
  EXPECT_FALSE(Visible(ui::kBrowseFirmware));

  const ::CameraIdentity factory = sim::FactoryIdentity();
  // The state message is empty after a successful fill.
  EXPECT_EQ(PanelText(ui::kPanelStateMessage), "");
  EXPECT_EQ(PanelText(ui::kPanelChipName), "VX5290");
  EXPECT_EQ(PanelText(ui::kPanelFwVersion), "0102");
  EXPECT_EQ(PanelText(ui::kPanelVendorId), "3A5C");
  // Hex numbers are shown without leading zeros, so the product id 3 reads "3", not "0003".
  EXPECT_EQ(PanelText(ui::kPanelProductId), "3");
  EXPECT_EQ(PanelText(ui::kPanelVendorString), factory.vendor);
  EXPECT_EQ(PanelText(ui::kPanelProductString), factory.product);
  EXPECT_EQ(PanelText(ui::kPanelSerialNumber), factory.serial);
  // Neither gains nor the AE target have a place in the identity record.
  for (const int id :
       {ui::kPanelRedGain, ui::kPanelGreenGain, ui::kPanelBlueGain, ui::kPanelAeTarget}) {
    // These fields have no place in the identity record, so they show 0 after the fill.
    EXPECT_EQ(PanelText(id), "0") << id;
  }
  for (size_t i = 0; i < ui::kUvcDefaultFields.size(); ++i) {
    const ui::UvcDefaultField& field = ui::kUvcDefaultFields[i];
    // Each UVC value is two bytes, low byte first, starting at the field's offset; "%02X" prints
    // at least two hex digits, so a value above FF is shown whole.
    const uint16_t value = factory.uvc.values[field.offset] | factory.uvc.values[field.offset + 1]
                                                                  << 8;
    char expected[8];
    std::snprintf(expected, sizeof expected, "%02X", value);
    EXPECT_EQ(PanelText(ui::kPanelUvcEdits[i]), expected) << field.name;
  }
  EXPECT_TRUE(panel().IsEnabled(ui::kPanelWrite));
  EXPECT_FALSE(panel().IsEnabled(ui::kPanelFwVersion));
  // The status reports the update from the camera's version 0102 to the image's 0105.
  EXPECT_EQ(dialog().StatusText(),
            ui::UpdateAvailableText(ui::kEnglish, "TAVELIN Q2 ", 0x0105, 0x0102));
}

TEST_F(EepromPanelTest, WriteWithUnchangedFieldsWritesBackWhatWasRead) {
  WriteImage("fw.bin");
  OpenDialog();
  const std::vector<uint8_t> before = flash();
  const DeviceInfo read = IdentityRecord();
  ASSERT_TRUE(panel().Click(ui::kPanelWrite));
  EXPECT_EQ(dialog().StatusText(), "EEPROM write data OK.");
  const DeviceInfo after = IdentityRecord();
  // Writing the fields unchanged leaves the record byte for byte the same, and the flash too.
  EXPECT_EQ(std::memcmp(&read, &after, sizeof read), 0);
  EXPECT_EQ(flash(), before);
  // Write is enabled again after a successful write.
  EXPECT_TRUE(panel().IsEnabled(ui::kPanelWrite));
}

TEST_F(EepromPanelTest, AnEditedIdentityIsWrittenAndTheBytesAroundTheValuesStay) {
  WriteImage("fw.bin");
  OpenDialog();
  const DeviceInfo before = IdentityRecord();
  panel().Type(ui::kPanelVendorId, "1b3f");
  // "8021" is four characters, exactly the product id's limit of 4.
  panel().Type(ui::kPanelProductId, "8021");
  panel().Type(ui::kPanelVendorString, "Tävelin Labs");
  panel().Type(ui::kPanelProductString, "Document Cam \xF0\x9F\x93\xB7");  // a camera emoji
  panel().Type(ui::kPanelSerialNumber, "ENG-0001");
  panel().Type(ui::kPanelBrightness, "7f");
  // Hue "1234" becomes 0x1234 and is stored low byte first, 0x34 then 0x12, at offsets 18 and 19.
  panel().Type(ui::kPanelHue, "1234");
  // The red gain is not part of the record, so typing into it changes nothing.
  panel().Type(ui::kPanelRedGain, "55");  // nowhere to go
  ASSERT_TRUE(panel().Click(ui::kPanelWrite));
  EXPECT_EQ(dialog().StatusText(), "EEPROM write data OK.");

  const DeviceInfo after = IdentityRecord();
  EXPECT_EQ(after.vid, 0x1B3F);
  EXPECT_EQ(after.pid, 0x8021);
  EXPECT_STREQ(after.string1, "Tävelin Labs");
  // The UTF-8 strings, the four-byte character included, are stored unchanged.
  EXPECT_STREQ(after.string2, "Document Cam \xF0\x9F\x93\xB7");
  EXPECT_STREQ(after.string3, "ENG-0001");
  EXPECT_EQ(after.fwVersion, before.fwVersion);
  // The firmware version and the settings block are not touched by a write.
  EXPECT_EQ(std::memcmp(&after.settings, &before.settings, sizeof after.settings), 0);
  // Brightness at 11 and hue at 18 changed; every other byte is the camera's.
  uint8_t expected[30];
  std::memcpy(expected, before.uvcDefaults, sizeof expected);
  // Brightness 7f is stored as 0x007F, low byte first, at offsets 11 and 12.
  expected[11] = 0x7F;
  expected[12] = 0x00;
  expected[18] = 0x34;
  expected[19] = 0x12;
  EXPECT_EQ(std::memcmp(after.uvcDefaults, expected, sizeof expected), 0);
}

TEST_F(EepromPanelTest, NumericFieldsReadHexadecimalWithNonDigitsCountingZero) {
  WriteImage("fw.bin");
  OpenDialog();
  struct Case {
    const char* typed;
    uint16_t stored;
    const char* shownAfterRead;
  };
  // A non-hex character counts as zero, so "1G3F" gives 0x103F. An empty or all-letter field gives
  // 0. "12345" is cut to "1234" while typing, and after Read the value is shown without leading
  // zeros.
  const Case cases[] = {
      {"1b3f", 0x1B3F, "1B3F"}, {"1G3F", 0x103F, "103F"}, {"0A5F", 0x0A5F, "A5F"},
      {"", 0x0000, "0"},        {"zz", 0x0000, "0"},      {"12345", 0x1234, "1234"},
  };
  for (const Case& c : cases) {
    panel().Type(ui::kPanelVendorId, c.typed);  // typing stops at four characters
    ASSERT_TRUE(panel().Click(ui::kPanelWrite)) << c.typed;
    EXPECT_EQ(IdentityRecord().vid, c.stored) << c.typed;
    ASSERT_TRUE(panel().Click(ui::kPanelRead));
    EXPECT_EQ(PanelText(ui::kPanelVendorId), c.shownAfterRead) << c.typed;
    // Each Read after a write succeeds and reports so in the status.
    EXPECT_EQ(dialog().StatusText(), "Read eeprom OK.");
  }
  // A 16-bit UVC value wider than the two characters an edit takes: shown whole and written
  // back whole when left alone.
  panel().SetText(ui::kPanelGain, "1FF");
  ASSERT_TRUE(panel().Click(ui::kPanelWrite));
  ASSERT_TRUE(panel().Click(ui::kPanelRead));
  EXPECT_EQ(PanelText(ui::kPanelGain), "1FF");
}

TEST_F(EepromPanelTest, AStringTheCameraCannotKeepIsRefusedAndNothingIsWritten) {
  WriteImage("fw.bin");
  OpenDialog();
  // Typing stops at 30 UTF-16 units: 15 emoji fit, the 16th does not.
  std::string emoji;
  for (int i = 0; i < 16; ++i) emoji += "\xF0\x9F\x93\xB7";
  panel().Type(ui::kPanelSerialNumber, emoji);
  // 15 of the four-byte characters make 30 UTF-16 units and 60 bytes; the sixteenth would need two
  // more units.
  EXPECT_EQ(PanelText(ui::kPanelSerialNumber), emoji.substr(0, 15 * 4));

  // A longer text the limit did not stop is refused as a whole, never cut.
  const std::vector<uint8_t> before = flash();
  // SetText gets past the typing limit, so 31 units reach Write, which must check the length
  // itself.
  panel().SetText(ui::kPanelVendorString, std::string(31, 'V'));
  ASSERT_TRUE(panel().Click(ui::kPanelWrite));
  EXPECT_EQ(dialog().StatusText(), "EEPROM write data fail.");
  ASSERT_EQ(MessageTexts().size(), 1u);
  // A single message box names the field and its length in UTF-16 units.
  EXPECT_NE(MessageTexts()[0].find("The Vendor String"), std::string::npos) << MessageTexts()[0];
  EXPECT_NE(MessageTexts()[0].find("31 UTF-16 units"), std::string::npos) << MessageTexts()[0];
  // The refused write leaves the flash unchanged and gives the Write button back.
  EXPECT_EQ(flash(), before);
  EXPECT_TRUE(panel().IsEnabled(ui::kPanelWrite));
}

TEST_F(EepromPanelTest, WithoutASessionWriteDoesNothing) {
  WriteImage("fw.bin");
  OpenDialog();
  bench().hid().Unplug(bench().cameraPath());
  // After the unplug the detection pass fails, so no session stays open and the panel's fields
  // stay disabled.
  DeviceChangeAndWait();
  ASSERT_FALSE(dialog().SessionOpen());
  EXPECT_FALSE(panel().IsEnabled(ui::kPanelWrite));  // the failed pass left the fields disabled
  const std::string status = dialog().StatusText();
  // Without a session WritePanelToCamera returns false, and it changes no status text and shows no
  // message box.
  EXPECT_FALSE(dialog().WritePanelToCamera());
  EXPECT_EQ(dialog().StatusText(), status);
  EXPECT_TRUE(windows().MessageBoxes().empty());
  EXPECT_FALSE(panel().IsEnabled(ui::kPanelWrite));
}

TEST_F(EepromPanelTest, AFailedWriteSaysSoAndGivesTheFieldsBack) {
  WriteImage("fw.bin");
  OpenDialog();
  panel().Type(ui::kPanelSerialNumber, "LOST");
  bench().hid().ClearFaults();
  // The faults are cleared first, so FailFrom(1) takes effect on its own, with nothing left from
  // earlier.
  bench().hid().FailFrom(1);  // the camera stops answering
  ASSERT_TRUE(panel().Click(ui::kPanelWrite));
  EXPECT_EQ(dialog().StatusText(), "EEPROM write data fail.");
  // After a failed write the fields are enabled again so the user can retry.
  EXPECT_TRUE(panel().IsEnabled(ui::kPanelSerialNumber));
  bench().hid().ClearFaults();
  // With the faults cleared the record is read again and still holds the factory serial, so
  // nothing was written.
  EXPECT_STREQ(IdentityRecord().string3, sim::FactoryIdentity().serial.c_str());
}

}  // namespace
}  // namespace updater_testing
