#pragma once
// The Windows demo's second window, "Simulated camera", as on Linux: unplug and plug the
// built-in camera, see which firmware its flash holds, and, while it is unplugged, put another
// firmware into it (one button per firmware, the window layer having no list box). Each plug
// and unplug is told to the updater's main window as a device change, as Windows would. It
// stands beside the main window, owned by it, and usable while the main window's own dialogs
// run.

#include <memory>
#include <optional>

#include "sim/sim_bench.h"
#include "ui/programs/paced_hid_system.h"
#include "ui/win32/win32_dialog.h"
#include "ui/window/dialog_handler.h"

namespace ui::demo {

class SimulatedCameraDialog final : public window::DialogHandler {
 public:
  // bench's default camera is the one shown; its transfers pass through paced.
  SimulatedCameraDialog(sim::SimBench& bench, PacedHidSystem& paced,
                        win32::Win32Dialog& mainWindow);
  SimulatedCameraDialog(const SimulatedCameraDialog&) = delete;
  SimulatedCameraDialog& operator=(const SimulatedCameraDialog&) = delete;

  // Makes and shows the window; false when it cannot be made.
  bool Open();

  void OnInitDialog(window::DialogWindow& window) override;
  bool OnCommand(window::DialogWindow& window, int controlId) override;
  void OnTimer(window::DialogWindow& window, int timerId) override;

 private:
  void Refresh(window::DialogWindow& window);
  void StandBesideMainWindow(window::DialogWindow& window);

  sim::SimBench& bench_;
  PacedHidSystem& paced_;
  win32::Win32Dialog& mainWindow_;
  std::unique_ptr<win32::Win32Dialog> window_;
  bool plugged_ = true;  // as of the last Refresh
  std::optional<RECT> mainPlace_;
};

}  // namespace ui::demo
