// The engineering program's window: the EEPROM settings panel embedded over its anchor, and the
// template's engineering controls shown. The template stacks them under the status area and
// the ring, where they would overlap, and gives the panel an anchor shorter than the panel: so
// the controls move down below the ring, the panel keeps its own size beside them, and the
// window is made large enough for all of it and keeps that size in every arrangement.

#include <algorithm>
#include <climits>
#include <vector>

#include "ui/build_switches.h"
#include "ui/updater/eeprom_panel_template.h"
#include "ui/updater/main_dialog.h"
#include "ui/updater/main_dialog_template.h"
#include "ui/window/scale.h"

namespace ui {
namespace {

// What every engineering build shows: the image, the running phase's bytes and time, and the
// byte progress. The firmware's Browse stays hidden: the detection decides the image, and a
// browsed one would be written without the model check the detection made.
constexpr int kJobControls[] = {kFirmwarePathLabel, kFirmwarePath, kBytesText, kSecondsText,
                                kByteProgress};
// The setting commands' controls.
constexpr int kSettingControls[] = {
    kBackendPathLabel,   kBackendPath,   kBrowseBackend, kSettingDownload, kBackendAddressLabel,
    kBackendAddress,     kBrowseText,    kTextMakeBin,   kSensorPathLabel, kSensorPath,
    kSensorAddressLabel, kSensorAddress, kBrowseSensor};

// Design pixels: the status area and the ring with the text under it take the window's top
// 300 (the product's progress arrangement is 320 high with its frame); the product is 460 wide.
constexpr int kStatusAreaHeight = 300;
constexpr int kStatusAreaWidth = 460;
constexpr int kGap = 8;
constexpr int kMargin = 16;
// The window's size is its outer size: room for a title bar and frame.
constexpr int kFrameAllowance = 40;

}  // namespace

void CTarn_Download_OnlyDlg::CreateEepromPanel() {
  const window::PixelRect anchor = window_->Rect(kPanelAnchor);
  // At the anchor's corner, in the panel's own size (ArrangeEngineeringWindow places both).
  window_->CreateChild(EepromPanelTemplate(), panel_, {anchor.x, anchor.y, 0, 0});
  panel_.MarkCreated();
}

void CTarn_Download_OnlyDlg::ArrangeEngineeringWindow() {
  window::DialogWindow& window = *window_;
  std::vector<int> block(std::begin(kJobControls), std::end(kJobControls));
  if constexpr (ENABLE_SETTING_DOWNLOAD) {
    block.insert(block.end(), std::begin(kSettingControls), std::end(kSettingControls));
  }
  int top = INT_MAX;
  for (const int id : block) top = std::min(top, window.Rect(id).y);
  const int shift = window::Scaled(kStatusAreaHeight, scale_) - top;
  int right = window::Scaled(kStatusAreaWidth, scale_);
  int bottom = window::Scaled(kStatusAreaHeight, scale_);
  const auto place = [&](int id, window::PixelRect rect) {
    window.Move(id, rect);
    window.Show(id, true);
    right = std::max(right, rect.x + rect.width);
    bottom = std::max(bottom, rect.y + rect.height);
  };
  for (const int id : block) {
    window::PixelRect rect = window.Rect(id);
    rect.y += shift;
    place(id, rect);
  }
  if constexpr (ENABLE_DUMP_UPLOAD) {
    window::PixelRect rect = window.Rect(kDumpRequested);
    rect.y = bottom + window::Scaled(kGap, scale_);
    place(kDumpRequested, rect);
  }
  if (window::DialogWindow* panel = panel_.Window()) {
    const window::PixelSize size = panel->Size();
    const window::PixelRect rect{right + window::Scaled(kMargin, scale_),
                                 window::Scaled(kGap, scale_), size.width, size.height};
    panel->MoveTo(rect.x, rect.y);
    window.Move(kPanelAnchor, rect);  // the panel lies over its anchor
    right = rect.x + rect.width;
    bottom = std::max(bottom, rect.y + rect.height);
  }
  engineeringSize_ = {right + window::Scaled(kMargin, scale_),
                      bottom + window::Scaled(kMargin + kFrameAllowance, scale_)};
  window.Resize(engineeringSize_);
}

void CTarn_Download_OnlyDlg::ResizeWindow(int designWidth, int designHeight) {
  if (engineeringSize_.width != 0) return window_->Resize(engineeringSize_);
  window_->Resize({window::Scaled(designWidth, scale_), window::Scaled(designHeight, scale_)});
}

}  // namespace ui
