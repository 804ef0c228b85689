/*
 * A Qt window that drives the simulated camera beside the updater. Plug and unplug go to the
 * bench's HID system and are posted to the main window as device changes. Putting firmware is
 * allowed only while Refresh finds the camera unplugged. A 250 ms timer refreshes the plug state
 * and firmware line and keeps the window next to the main one. Every read or write of the flash
 * runs inside paced_.WhileNoTransfer, so it never meets a transfer halfway.
 */
#include "ui/programs/simulated_camera_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace ui::demo {
namespace {

// Often enough to watch the flash change while an update writes it.
constexpr int kRefreshIntervalMs = 250;
// Pixels between the main window's right edge and this window.
constexpr int kGapToMainWindow = 12;

QString VersionText(std::optional<uint16_t> version) {
  if (!version) return "Firmware in its flash: none readable (erased or being written)";
  char text[64];
  std::snprintf(text, sizeof text, "Firmware in its flash: 0x%04X",
                static_cast<unsigned>(*version));
  return text;
}

}  // namespace

SimulatedCameraWindow::SimulatedCameraWindow(sim::SimBench& bench, PacedHidSystem& paced,
                                             window::DialogWindow& mainWindow)
    : QWidget(nullptr, Qt::Window), bench_(bench), paced_(paced), mainWindow_(mainWindow) {
  setWindowTitle("Simulated camera");

  plugState_ = new QLabel(this);
  firmware_ = new QLabel(this);
  unplug_ = new QPushButton("Unplug", this);
  plug_ = new QPushButton("Plug", this);
  auto* plugRow = new QHBoxLayout;
  plugRow->addWidget(unplug_);
  plugRow->addWidget(plug_);
  plugRow->addStretch();

  auto* firmwareBox =
      new QGroupBox("Firmware to put into the camera (while it is unplugged)", this);
  choice_ = new QComboBox(firmwareBox);
  for (const FirmwareChoice& firmware : kFirmwareChoices) {
    // The version is kept as the item's data, so PutChosenFirmware reads it back without parsing
    // the label.
    choice_->addItem(firmware.label, static_cast<int>(firmware.version));
  }
  put_ = new QPushButton("Put into the camera", firmwareBox);
  putResult_ = new QLabel(firmwareBox);
  putResult_->setWordWrap(true);
  auto* firmwareLayout = new QVBoxLayout(firmwareBox);
  firmwareLayout->addWidget(choice_);
  auto* putRow = new QHBoxLayout;
  putRow->addWidget(put_);
  putRow->addStretch();
  firmwareLayout->addLayout(putRow);
  firmwareLayout->addWidget(putResult_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel("A TAVELIN Q2 on the simulated USB, for the update tool beside.", this));
  layout->addWidget(plugState_);
  layout->addWidget(firmware_);
  layout->addLayout(plugRow);
  layout->addWidget(firmwareBox);
  layout->addStretch();

  connect(unplug_, &QPushButton::clicked, this, [this] { Unplug(); });
  connect(plug_, &QPushButton::clicked, this, [this] { Plug(); });
  connect(put_, &QPushButton::clicked, this, [this] { PutChosenFirmware(); });
  // Both jobs share one tick, because the plug state and flash can change from elsewhere and the
  // main window can move, with no signal reaching this window.
  refresh_ = new QTimer(this);
  connect(refresh_, &QTimer::timeout, this, [this] {
    Refresh();
    StandBesideMainWindow();
  });
  refresh_->start(kRefreshIntervalMs);
  // Fills the labels and buttons at once instead of after the first 250 ms.
  Refresh();
}

SimulatedCameraWindow::~SimulatedCameraWindow() = default;

void SimulatedCameraWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the close keeps the window; it goes only when main destroys it after the main window
  // closes.
  event->ignore();
}

void SimulatedCameraWindow::Unplug() {
  bench_.hid().Unplug(bench_.cameraPath());
  putResult_->clear();
  // The earlier put message is cleared above, since it no longer fits the new plug state.
  mainWindow_.PostDeviceChange();
  Refresh();
}

void SimulatedCameraWindow::Plug() {
  bench_.hid().Plug(bench_.cameraPath());
  putResult_->clear();
  mainWindow_.PostDeviceChange();
  Refresh();
}

void SimulatedCameraWindow::PutChosenFirmware() {
  // The plug state is read anew, so a camera plugged in since the last tick is not rewritten even
  // though the button still looked enabled.
  Refresh();
  if (plugged_) return;
  // The item data round-trips through int; every choice fits in 16 bits.
  const auto version = static_cast<uint16_t>(choice_->currentData().toInt());
  std::string problem;
  // Unplugged, nothing reaches the flash; the lock keeps it so should a transfer be on its way.
  const bool put = paced_.WhileNoTransfer(
      [&] { return PutFirmware(bench_.camera()->flash(), version, problem); });
  putResult_->setText(put ? "Done: plug the camera in to let the tool see it."
                          : QString("Not put: ") + QString::fromStdString(problem));
  Refresh();
}

void SimulatedCameraWindow::Refresh() {
  // Asked of the simulated system each time: whoever unplugged the camera, this shows it.
  std::vector<std::string> paths;
  bench_.hid().ListInterfaces(paths);
  // plugged_ is what PutChosenFirmware relies on, so each Refresh sets it from the system's
  // interface list, not from the last button pressed.
  plugged_ = std::find(paths.begin(), paths.end(), bench_.cameraPath()) != paths.end();
  plugState_->setText(plugged_ ? "The camera is plugged in." : "The camera is unplugged.");
  unplug_->setEnabled(plugged_);
  plug_->setEnabled(!plugged_);
  choice_->setEnabled(!plugged_);
  put_->setEnabled(!plugged_);
  // The flash changes only inside a transfer, so between two it reads whole even while the
  // update's worker is writing it.
  const std::optional<uint16_t> version = paced_.WhileNoTransfer(
      [this] { return FirmwareVersionInFlash(bench_.camera()->flash().memory()); });
  firmware_->setText(VersionText(version));
}

void SimulatedCameraWindow::StandBesideMainWindow() {
  // Only a main window that is a QWidget has a geometry to follow; otherwise this window stays
  // where it is.
  auto* main = dynamic_cast<QWidget*>(&mainWindow_);
  if (main == nullptr || !main->isVisible()) return;
  const QRect geometry = main->frameGeometry();
  // Moving only on a changed geometry leaves this window where the user dragged it until the main
  // window itself moves.
  if (geometry == mainGeometry_) return;
  mainGeometry_ = geometry;
  // right() is the last pixel column inside the frame, hence the +1: a frame at x 100 and 400 wide
  // has right 499, and this window goes to 512.
  move(geometry.right() + 1 + kGapToMainWindow, geometry.top());
}

}  // namespace ui::demo
