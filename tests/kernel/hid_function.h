#pragma once
// The camera's HID interface on USB: its descriptors, and the class requests, feature reports
// going to the simulated camera's HID side.
//
// The kernel's hidraw sends a numbered feature report with its id in the data stage's first
// byte, and reads one into a buffer whose first byte it expects to be the id. The camera takes
// a set just so, and answers a get of 0x93 from byte 0 on (no id first); its answer goes to the
// host byte for byte, as the real camera's does.

#include <cstdint>
#include <vector>

#include "sim/hid_camera.h"
#include "tests/kernel/camera_usb_descriptors.h"
#include "tests/kernel/usb_control.h"

namespace kernel_bench {

class HidFunction {
 public:
  HidFunction(sim::HidCamera& camera, const CameraDescriptors& descriptors);

  // A request to the HID interface: GET_DESCRIPTOR (HID, report), GET_REPORT, SET_REPORT,
  // and the idle and protocol requests usbhid may send.
  ControlOutcome Control(const SetupPacket& setup, const std::vector<uint8_t>& out);

  // Whether the request is one the camera itself answers (a feature report).
  static bool IsCameraRequest(const SetupPacket& setup);

 private:
  sim::HidCamera& camera_;
  const CameraDescriptors& descriptors_;
  uint8_t idle_ = 0;
};

}  // namespace kernel_bench
