#pragma once
// The EEPROM settings panel: an engineering view of the camera's identity record embedded in
// the main dialog. Its Read and Write buttons call back into the main dialog, which owns the
// session. Without its window (the product) every operation does nothing.

#include <array>
#include <functional>
#include <string>

#include "ui/panel_record.h"
#include "ui/window/dialog_handler.h"
#include "ui/window/dialog_window.h"
#include "ui/window/text_exchange.h"

namespace ui {

class EEPROM_Dlg final : public window::DialogHandler {
 public:
  struct Actions {
    std::function<bool()> readCameraIdentity;  // Read
    std::function<bool()> writePanelToCamera;  // Write
  };

  explicit EEPROM_Dlg(Actions actions);
  EEPROM_Dlg(const EEPROM_Dlg&) = delete;
  EEPROM_Dlg& operator=(const EEPROM_Dlg&) = delete;

  void OnInitDialog(window::DialogWindow& window) override;
  bool OnCommand(window::DialogWindow& window, int controlId) override;

  // Set by the main dialog once it has embedded the panel's window.
  void MarkCreated() { created_ = window_ != nullptr; }
  // Its window has gone with the main window's.
  void Forget() {
    created_ = false;
    window_ = nullptr;
  }
  bool Created() const { return created_; }
  window::DialogWindow* Window() const { return created_ ? window_ : nullptr; }

  // Shows the record in the fields.
  void FillPanel(const PanelRecord& record);
  // Reads the fields into record: the ids, the strings, the gains, the AE target and the UVC
  // defaults; what the panel does not show stays as record had it.
  void CollectPanel(PanelRecord& record);
  // Enables or disables every field and button the user can change.
  void EnablePanelFields(bool enable);

  // "Auto write after FW download", as last clicked.
  bool AutoWrite() const { return autoWrite_; }
  bool FwVersionEditable() const { return kFwVersionEditable; }

 private:
  // Which parts of the panel are shown, fixed for this program.
  static constexpr bool kRgbShown = true;
  static constexpr bool kAeShown = true;
  static constexpr bool kUvcShown = true;
  static constexpr bool kFwVersionEditable = false;

  void PushTexts();
  void PullTexts();

  Actions actions_;
  window::DialogWindow* window_ = nullptr;
  bool created_ = false;
  window::TextExchange exchange_;
  std::string stateMessage_;  // never set: the first push clears the template's text
  std::string chipName_;
  std::string fwVersion_;
  std::string vendorId_;
  std::string productId_;
  std::string string1_;
  std::string string2_;
  std::string string3_;
  std::string redGain_;
  std::string greenGain_;
  std::string blueGain_;
  std::string aeTarget_;
  std::array<std::string, kUvcDefaultFields.size()> uvc_;  // in kUvcDefaultFields' order
  bool autoWrite_ = false;
};

}  // namespace ui
