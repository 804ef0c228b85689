/*
 * An engineering panel embedded in the main dialog that shows the camera's identity record and
 * reads edits back from it. The constructor binds each text member and the auto-write check to its
 * control id in exchange_. PushTexts copies the members into the window and PullTexts copies them
 * back. FillPanel formats a record into the members as hex and pushes. CollectPanel pulls and
 * parses the members back into a record. Every operation that touches the window does nothing
 * until MarkCreated has seen a window. The Read and Write buttons only call the actions supplied
 * at construction.
 */
#include "ui/updater/eeprom_panel.h"

#include "ui/updater/eeprom_panel_template.h"

namespace ui {
namespace {

// Controls hidden together when the RGB section is off.
constexpr int kRgbSection[] = {kPanelRgbGroup,  kPanelRedLabel, kPanelGreenLabel, kPanelRedGain,
                               kPanelGreenGain, kPanelBlueGain, kPanelBlueLabel};
constexpr int kAeSection[] = {kPanelAeGroup, kPanelAeTarget, kPanelAeTargetLabel};

// The fields and buttons EnablePanelFields switches, in this order (the firmware version only
// when it is editable).
constexpr int kSwitchedFields[] = {
    kPanelVendorId,   kPanelProductId, kPanelVendorString, kPanelProductString, kPanelSerialNumber,
    kPanelRedGain,    kPanelGreenGain, kPanelBlueGain,     kPanelAeTarget,      kPanelRead,
    kPanelWrite,      kPanelAutoWrite, kPanelBrightness,   kPanelContrast,      kPanelHue,
    kPanelSaturation, kPanelSharpness, kPanelGamma,        kPanelGain};

// The parsed value is cut to its low 8 bits, so an entry whose value is 0x1FF is stored as 0xFF.
// Word keeps the low 16 bits in the same way.
uint8_t Byte(const std::string& text) {
  return static_cast<uint8_t>(ParsePanelHex(text));
}

uint16_t Word(const std::string& text) {
  return static_cast<uint16_t>(ParsePanelHex(text));
}

}  // namespace

EEPROM_Dlg::EEPROM_Dlg(Actions actions) : actions_(std::move(actions)) {
  exchange_.BindText(kPanelStateMessage, stateMessage_);
  exchange_.BindText(kPanelChipName, chipName_);
  exchange_.BindText(kPanelFwVersion, fwVersion_);
  exchange_.BindText(kPanelVendorId, vendorId_);
  exchange_.BindText(kPanelProductId, productId_);
  exchange_.BindText(kPanelVendorString, string1_);
  exchange_.BindText(kPanelProductString, string2_);
  exchange_.BindText(kPanelSerialNumber, string3_);
  exchange_.BindText(kPanelRedGain, redGain_);
  exchange_.BindText(kPanelGreenGain, greenGain_);
  exchange_.BindText(kPanelBlueGain, blueGain_);
  exchange_.BindText(kPanelAeTarget, aeTarget_);
  // Binds by index, so kPanelUvcEdits must list at least uvc_.size() ids, in kUvcDefaultFields'
  // order.
  for (size_t i = 0; i < uvc_.size(); ++i) exchange_.BindText(kPanelUvcEdits[i], uvc_[i]);
  exchange_.BindCheck(kPanelAutoWrite, autoWrite_);
}

// Stores the window that PushTexts, PullTexts and EnablePanelFields use, and hides any section
// switched off for this program.
void EEPROM_Dlg::OnInitDialog(window::DialogWindow& window) {
  window_ = &window;
  if (!kRgbShown) {
    for (const int id : kRgbSection) window.Show(id, false);
  }
  if (!kAeShown) {
    for (const int id : kAeSection) window.Show(id, false);
  }
  if (!kUvcShown) {
    window.Show(kPanelUvcGroup, false);
    for (const int id : kPanelUvcLabels) window.Show(id, false);
    for (const int id : kPanelUvcEdits) window.Show(id, false);
  }
  // The template creates the version field disabled. It is enabled here only when it is editable.
  if (kFwVersionEditable) window.Enable(kPanelFwVersion, true);
}

// Returning true marks the command as handled. Unknown ids return false.
bool EEPROM_Dlg::OnCommand(window::DialogWindow& window, int controlId) {
  (void)window;
  switch (controlId) {
    case kPanelRead:
      if (actions_.readCameraIdentity) actions_.readCameraIdentity();
      return true;
    case kPanelWrite:
      if (actions_.writePanelToCamera) actions_.writePanelToCamera();
      return true;
    case kPanelAutoWrite:
      // PullTexts reads every bound control, so the edit texts are read along with autoWrite_.
      PullTexts();  // the choice counts at once
      return true;
    case window::kResultOk:
    case window::kResultCancel:
      // Enter and Escape reach here as these result ids. Handling them keeps the embedded panel
      // from ending.
      return true;  // Enter or Escape never end a panel that is part of the main dialog
    default:
      return false;
  }
}

void EEPROM_Dlg::FillPanel(const PanelRecord& record) {
  if (!created_) return;
  chipName_ = record.chipName;
  // Padded to four hex digits, so 0x102 shows as "0102". The ids and gains are unpadded, and each
  // UVC value takes at least two digits.
  fwVersion_ = FormatPanelHex("%04X", record.fwVersion);
  vendorId_ = FormatPanelHex("%X", record.vid);
  productId_ = FormatPanelHex("%X", record.pid);
  string1_ = record.string1;
  string2_ = record.string2;
  string3_ = record.string3;
  if (kRgbShown) {
    redGain_ = FormatPanelHex("%X", record.rGain);
    greenGain_ = FormatPanelHex("%X", record.gGain);
    blueGain_ = FormatPanelHex("%X", record.bGain);
  }
  if (kAeShown) aeTarget_ = FormatPanelHex("%X", record.aeTarget);
  if (kUvcShown) {
    for (size_t i = 0; i < uvc_.size(); ++i) {
      uvc_[i] = FormatPanelHex("%02X", ReadUvcDefault(record.uvcDefaults, kUvcDefaultFields[i]));
    }
  }
  PushTexts();
}

// Pulls first, so the window's current texts are what get parsed. The chip name is never copied
// back, while the version is copied back even when its field is disabled.
void EEPROM_Dlg::CollectPanel(PanelRecord& record) {
  if (!created_) return;
  PullTexts();
  record.vid = Word(vendorId_);
  record.pid = Word(productId_);
  record.fwVersion = Word(fwVersion_);
  record.string1 = string1_;
  record.string2 = string2_;
  record.string3 = string3_;
  if (kRgbShown) {
    record.rGain = Byte(redGain_);
    record.gGain = Byte(greenGain_);
    record.bGain = Byte(blueGain_);
  }
  if (kAeShown) record.aeTarget = Byte(aeTarget_);
  if (kUvcShown) {
    for (size_t i = 0; i < uvc_.size(); ++i) {
      WriteUvcDefault(record.uvcDefaults, kUvcDefaultFields[i], Word(uvc_[i]));
    }
  }
}

// The version field is switched only when editable. The rest follow kSwitchedFields' order.
void EEPROM_Dlg::EnablePanelFields(bool enable) {
  if (!created_) return;
  if (kFwVersionEditable) window_->Enable(kPanelFwVersion, enable);
  for (const int id : kSwitchedFields) window_->Enable(id, enable);
}

// The push also sends the empty stateMessage_ and the check state.
void EEPROM_Dlg::PushTexts() {
  if (created_) exchange_.Push(*window_);
}

void EEPROM_Dlg::PullTexts() {
  if (created_) exchange_.Pull(*window_);
}

}  // namespace ui
