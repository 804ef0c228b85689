#pragma once
// The camera's video function on USB: the class requests of its VideoControl interface (the
// Vexor extension unit's controls, going to the simulated camera's unit, and the request error
// code uvcvideo reads after a stall) and of its VideoStreaming interface (probe and commit,
// answered so that uvcvideo binds).
//
// On the extension unit, SET_CUR and GET_CUR go to the camera's Vexor side as they come, any
// length: it is the firmware that refuses a size it did not announce. GET_INFO answers 0x03
// (GET and SET) and GET_LEN the control's size now (XU_LENGTH 1, the EX controls 32, the
// variable-length ones what XU_LENGTH last announced) for the controls the firmware variant
// has; a control it lacks stalls every request, as an unknown selector does.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/chip.h"
#include "sim/vexor_xu_camera.h"
#include "tests/kernel/camera_usb_descriptors.h"
#include "tests/kernel/usb_control.h"

namespace kernel_bench {

class VideoFunction {
 public:
  VideoFunction(sim::Chip& chip, sim::VexorXuCamera::Firmware firmware);

  // A class request to the VideoControl or the VideoStreaming interface.
  ControlOutcome Control(const SetupPacket& setup, const std::vector<uint8_t>& out);

  // Whether the request is one the camera itself answers (GET_CUR or SET_CUR on its unit).
  static bool IsCameraRequest(const SetupPacket& setup);

 private:
  ControlOutcome VexorUnit(const SetupPacket& setup, const std::vector<uint8_t>& out);
  ControlOutcome RequestErrorCode(const SetupPacket& setup);
  ControlOutcome Streaming(const SetupPacket& setup, const std::vector<uint8_t>& out);
  // GET_LEN's answer for a control; nothing for one the firmware lacks.
  std::optional<uint16_t> ControlLength(uint8_t selector) const;
  ControlOutcome Fail(uint8_t errorCode);

  using StreamingControl = std::array<uint8_t, 48>;  // big enough for every UVC version

  sim::VexorXuCamera unit_;
  sim::VexorXuCamera::Firmware firmware_;
  uint8_t errorCode_ = 0;  // of the last request, as VC_REQUEST_ERROR_CODE_CONTROL reports
  StreamingControl defaults_{};
  StreamingControl probe_{};
  StreamingControl commit_{};
};

}  // namespace kernel_bench
