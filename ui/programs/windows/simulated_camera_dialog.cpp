#include "ui/programs/windows/simulated_camera_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/programs/simulated_camera_firmware.h"

namespace ui::demo {
namespace {

using window::ControlKind;

// Often enough to watch the flash change while an update writes it.
constexpr uint32_t kRefreshIntervalMs = 250;
constexpr int kRefreshTimer = 1;
constexpr int kGapToMainWindow = 12;

enum ControlId : int {
  kIntro = 101,
  kPlugState,
  kFirmware,
  kUnplugButton,
  kPlugButton,
  kFirmwareGroup,
  kPutResult,
  kFirstPutButton = 120,  // one per kFirmwareChoices entry, in its order
};
constexpr int kChoiceCount = static_cast<int>(std::size(kFirmwareChoices));

const window::DialogTemplate& CameraTemplate() {
  static const window::DialogTemplate dialog = [] {
    window::DialogTemplate made;
    made.frame = window::FrameKind::Captioned;
    made.width = 220;
    made.height = 176;
    made.caption = "Simulated camera";
    made.font = {"Segoe UI", 90, false};
    const uint32_t shown = window::kVisible;
    const uint32_t button = shown | window::kTabStop;
    made.controls = {
        {kIntro,
         ControlKind::Static,
         "A TAVELIN Q2 on the simulated USB, for the update tool beside.",
         shown,
         {7, 7, 206, 18}},
        {kPlugState, ControlKind::Static, "", shown, {7, 28, 206, 9}},
        {kFirmware, ControlKind::Static, "", shown, {7, 40, 206, 9}},
        {kUnplugButton, ControlKind::PushButton, "Unplug", button, {7, 54, 50, 14}},
        {kPlugButton, ControlKind::PushButton, "Plug", button, {61, 54, 50, 14}},
        {kFirmwareGroup,
         ControlKind::GroupBox,
         "Firmware to put into the camera (while it is unplugged)",
         shown,
         {7, 74, 206, 95}},
        {kPutResult, ControlKind::Static, "", shown, {14, 138, 192, 26}},
    };
    for (int i = 0; i < kChoiceCount; ++i) {
      made.controls.push_back({kFirstPutButton + i,
                               ControlKind::PushButton,
                               std::string("Put ") + kFirmwareChoices[i].label,
                               button,
                               {14, 86 + 16 * i, 192, 14}});
    }
    return made;
  }();
  return dialog;
}

std::string VersionText(std::optional<uint16_t> version) {
  if (!version) return "Firmware in its flash: none readable (erased or being written)";
  char text[64];
  std::snprintf(text, sizeof text, "Firmware in its flash: 0x%04X",
                static_cast<unsigned>(*version));
  return text;
}

}  // namespace

SimulatedCameraDialog::SimulatedCameraDialog(sim::SimBench& bench, PacedHidSystem& paced,
                                             win32::Win32Dialog& mainWindow)
    : bench_(bench), paced_(paced), mainWindow_(mainWindow) {}

bool SimulatedCameraDialog::Open() {
  window_ = std::make_unique<win32::Win32Dialog>(CameraTemplate(), *this);
  RECT main{};
  GetWindowRect(mainWindow_.handle(), &main);
  return window_->CreateEmbedded(mainWindow_.handle(),
                                 {main.right + kGapToMainWindow, main.top, 0, 0});
}

void SimulatedCameraDialog::OnInitDialog(window::DialogWindow& window) {
  Refresh(window);
  window.SetTimer(kRefreshTimer, kRefreshIntervalMs);
}

bool SimulatedCameraDialog::OnCommand(window::DialogWindow& window, int controlId) {
  switch (controlId) {
    case kUnplugButton:
      bench_.hid().Unplug(bench_.cameraPath());
      window.SetText(kPutResult, "");
      mainWindow_.PostDeviceChange();
      break;
    case kPlugButton:
      bench_.hid().Plug(bench_.cameraPath());
      window.SetText(kPutResult, "");
      mainWindow_.PostDeviceChange();
      break;
    default:
      if (controlId >= kFirstPutButton && controlId < kFirstPutButton + kChoiceCount) {
        Refresh(window);
        if (plugged_) break;
        const uint16_t version = kFirmwareChoices[controlId - kFirstPutButton].version;
        std::string problem;
        // Unplugged, nothing reaches the flash; the lock keeps it so should a transfer be on
        // its way.
        const bool put = paced_.WhileNoTransfer(
            [&] { return PutFirmware(bench_.camera()->flash(), version, problem); });
        window.SetText(kPutResult, put ? "Done: plug the camera in to let the tool see it."
                                       : "Not put: " + problem);
      }
      // OK and Cancel (Enter, Escape, the close box) are taken: the window lives as long as
      // the main window, closing it would strand the camera.
      break;
  }
  Refresh(window);
  return true;
}

void SimulatedCameraDialog::OnTimer(window::DialogWindow& window, int timerId) {
  if (timerId != kRefreshTimer) return;
  Refresh(window);
  StandBesideMainWindow(window);
}

void SimulatedCameraDialog::Refresh(window::DialogWindow& window) {
  // Asked of the simulated system each time: whoever unplugged the camera, this shows it.
  std::vector<std::string> paths;
  bench_.hid().ListInterfaces(paths);
  plugged_ = std::find(paths.begin(), paths.end(), bench_.cameraPath()) != paths.end();
  const std::string plugState = plugged_ ? "The camera is plugged in." : "The camera is unplugged.";
  // Set only when it changes, so that the texts do not flicker at every refresh.
  if (window.Text(kPlugState) != plugState) window.SetText(kPlugState, plugState);
  window.Enable(kUnplugButton, plugged_);
  window.Enable(kPlugButton, !plugged_);
  for (int i = 0; i < kChoiceCount; ++i) window.Enable(kFirstPutButton + i, !plugged_);
  // The flash changes only inside a transfer, so between two it reads whole even while the
  // update's worker is writing it.
  const std::optional<uint16_t> version = paced_.WhileNoTransfer(
      [this] { return FirmwareVersionInFlash(bench_.camera()->flash().memory()); });
  const std::string text = VersionText(version);
  if (window.Text(kFirmware) != text) window.SetText(kFirmware, text);
}

void SimulatedCameraDialog::StandBesideMainWindow(window::DialogWindow& window) {
  RECT main{};
  if (!IsWindowVisible(mainWindow_.handle()) || !GetWindowRect(mainWindow_.handle(), &main)) {
    return;
  }
  if (mainPlace_ && EqualRect(&*mainPlace_, &main)) return;
  mainPlace_ = main;
  window.MoveTo(main.right + kGapToMainWindow, main.top);
}

}  // namespace ui::demo
