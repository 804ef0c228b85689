// The EEPROM settings panel's Write: the camera's identity record read afresh, the panel's
// values put into it, and the record written back. The engineering commands' guard against a
// running job lives here too.

#include <string>

#include "transfer/engine.h"
#include "ui/build_switches.h"
#include "ui/panel_record.h"
#include "ui/updater/main_dialog.h"

namespace ui {
namespace {

constexpr const char* kAnotherJobRuns =
    "Another Thread is Running, Please Wait and Try Again Later!";

// Why one of the three strings cannot go into the camera as typed; empty when all can.
std::string StringRefusal(const PanelRecord& record) {
  const struct {
    const char* label;
    const std::string& text;
  } strings[] = {{"Vendor String", record.string1},
                 {"Product String", record.string2},
                 {"Serial Number", record.string3}};
  for (const auto& string : strings) {
    const std::string reason = UsbStringRefusal(string.text);
    if (!reason.empty()) {
      return std::string("The ") + string.label + " \"" + string.text +
             "\" cannot be written to the camera: " + reason + ". Nothing was written.";
    }
  }
  return {};
}

}  // namespace

bool CTarn_Download_OnlyDlg::RefuseWhileJobRuns() {
  // A job's flash sequences and these would interleave on the camera.
  if (!AnyJobRunning()) return false;
  Notify(kToolCaption, kAnotherJobRuns);
  return true;
}

bool CTarn_Download_OnlyDlg::WritePanelToCamera() {
  if (sessionOpen_ == 0 || !ENABLE_EEPROM_PANEL || !panel_.Created()) return false;
  if (RefuseWhileJobRuns()) return false;
  panel_.EnablePanelFields(false);
  bool written = false;
  DeviceInfo info{};
  if (transfer::ReadDeviceInfo(&info) != 0) {
    // The record just read is the ground: what the panel does not show (the UVC bytes between
    // its values, the settings) goes back as the camera has it.
    PanelRecord record = PanelRecordFromDeviceInfo(info);
    panel_.CollectPanel(record);
    const std::string refusal = StringRefusal(record);
    if (refusal.empty()) {
      ApplyPanelRecord(record, panel_.FwVersionEditable(), info);
      written = transfer::WriteDeviceInfo(&info) != 0;
    } else {
      Notify(kToolCaption, refusal);
    }
  }
  statusText_ = written ? "EEPROM write data OK." : "EEPROM write data fail.";
  panel_.EnablePanelFields(true);
  PushTexts();
  return written;
}

}  // namespace ui
