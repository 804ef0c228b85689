// One simulated camera, and the embedded default one.

#include "sim/camera.h"

#include <stdexcept>
#include <string>

#include "sim/factory_contents.h"

namespace sim {
namespace {

// Throws instead of returning null, so a Camera is never built around a missing part.
const FlashPart& PartNamed(std::string_view name) {
  const FlashPart* part = FindFlashPart(name);
  if (part == nullptr) throw std::invalid_argument("no flash part named " + std::string(name));
  return *part;
}

constexpr uint8_t kStatusProtected = 0x0C;

}  // namespace

// chip_ is declared before hid_, so hid_ receives a reference to an already constructed chip.
Camera::Camera(const CameraConfig& config, VirtualClock& clock)
    : chip_(config.chipId, std::make_unique<SpiFlash>(PartNamed(config.flashPart), clock),
            config.withEeprom ? std::make_unique<I2cEeprom>() : nullptr, config.bootsFromSpi),
      hid_(chip_, config.hid) {}

// The chip resets its registers and bus parts; the HID function then drops its pending command and
// staged answer.
void Camera::PowerLoss() {
  chip_.PowerLoss();
  hid_.PowerLoss();
}

std::shared_ptr<Camera> MakeDefaultCamera(VirtualClock& clock) {
  return MakeDefaultCamera(clock, kFactorySerial);
}

std::shared_ptr<Camera> MakeDefaultCamera(VirtualClock& clock, const std::string& serial) {
  auto camera = std::make_shared<Camera>(CameraConfig{}, clock);
  // The factory image is written straight into the flash memory first. The status is then set to
  // the protected value.
  WriteFactoryContents(camera->flash(), serial);
  camera->flash().SetStatus(kStatusProtected);
  return camera;
}

}  // namespace sim
