/*
 * Helpers for EngineeringTest, the fixture of the engineering program's tests. panel finds the
 * embedded EEPROM panel among the main window's children. WriteFile puts a file into the test
 * directory. FlashBytes copies a range of the simulated flash. IdentityRecord reads the camera's
 * record through the transfer engine. MessageTexts gathers the texts of the message boxes shown so
 * far.
 */
#include "tests/updater/engineering_fixture.h"

#include <fstream>

#include "transfer/engine.h"
#include "ui/updater/eeprom_panel_template.h"

namespace updater_testing {

ui::headless::HeadlessDialog& EngineeringTest::panel() {
  ui::headless::HeadlessDialog* child = window().Child(ui::kEepromPanelTemplateId);
  // Throwing turns a missing panel into a failed test instead of a null dereference in the caller.
  if (child == nullptr) throw std::logic_error("the main dialog has no EEPROM settings panel");
  return *child;
}

std::string EngineeringTest::WriteFile(const std::string& name, std::string_view content) {
  const std::string path = (directory() / name).string();
  // Binary mode writes the content byte for byte, and trunc replaces an earlier file of the same
  // name.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // A failed write is a non-fatal failure; the path is returned either way.
  EXPECT_TRUE(out.good()) << path;
  return path;
}

std::vector<uint8_t> EngineeringTest::FlashBytes(uint32_t address, size_t length) {
  return std::vector<uint8_t>(flash().begin() + address, flash().begin() + address + length);
}

DeviceInfo EngineeringTest::IdentityRecord() {
  // The record is zero-initialised, so a failed read leaves zeros in every field besides the
  // failed expectation.
  DeviceInfo info{};
  EXPECT_EQ(transfer::ReadDeviceInfo(&info), 1);
  return info;
}

std::vector<std::string> EngineeringTest::MessageTexts() {
  std::vector<std::string> texts;
  for (const ui::window::MessageBoxRequest& box : windows().MessageBoxes()) {
    texts.push_back(box.text);
  }
  return texts;
}

}  // namespace updater_testing
