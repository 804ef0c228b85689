#pragma once
// What the engineering program's tests share: the embedded EEPROM settings panel, files beside
// the image, and the simulated camera's flash and identity as they are now.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/vxVidHidCls.h"
#include "tests/updater/updater_fixture.h"

namespace updater_testing {

class EngineeringTest : public UpdaterTest {
 protected:
  // The panel inside the opened main dialog.
  ui::headless::HeadlessDialog& panel();
  std::string PanelText(int controlId) { return panel().Text(controlId); }

  // A file in the test's directory, beside the image; returns its full path.
  std::string WriteFile(const std::string& name, std::string_view content);

  std::vector<uint8_t>& flash() { return bench().camera()->flash().memory(); }
  std::vector<uint8_t> FlashBytes(uint32_t address, size_t length);
  // The camera's identity record, read through the dialog's session.
  DeviceInfo IdentityRecord();
  // The texts of the message boxes shown so far.
  std::vector<std::string> MessageTexts();
};

}  // namespace updater_testing
