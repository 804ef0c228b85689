#pragma once
// The simulated camera as a USB device: the standard requests on endpoint 0 answered here, the
// class requests handed to its HID interface or its video function, and the endpoints it
// declares.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/camera.h"
#include "sim/vexor_xu_camera.h"
#include "tests/kernel/camera_usb_descriptors.h"
#include "tests/kernel/hid_function.h"
#include "tests/kernel/usb_control.h"
#include "tests/kernel/usbip_protocol.h"
#include "tests/kernel/video_function.h"

namespace kernel_bench {

// What the device shows: its interfaces and its extension unit's firmware.
struct CameraFaces {
  CameraInterfaces interfaces = CameraInterfaces::HidAndVideo;
  sim::VexorXuCamera::Firmware firmware = sim::VexorXuCamera::Firmware::Full;
};

struct NamedCameraFaces {
  const char* name;
  CameraFaces faces;
};

inline constexpr NamedCameraFaces kServedFaces[] = {
    {"hid-uvc", {CameraInterfaces::HidAndVideo, sim::VexorXuCamera::Firmware::Full}},
    {"uvc", {CameraInterfaces::VideoOnly, sim::VexorXuCamera::Firmware::Full}},
    {"uvc-noex", {CameraInterfaces::VideoOnly, sim::VexorXuCamera::Firmware::NoEx}},
};

std::optional<CameraFaces> CameraFacesNamed(std::string_view name);

class CameraUsbDevice {
 public:
  // The camera must outlive the device.
  CameraUsbDevice(sim::Camera& camera, const CameraFaces& faces);
  // The HID interface keeps a reference to the descriptors: the device stays where it is made.
  CameraUsbDevice(const CameraUsbDevice&) = delete;
  CameraUsbDevice& operator=(const CameraUsbDevice&) = delete;

  // A request on endpoint 0; `out` is the data stage of an OUT request.
  ControlOutcome Control(const SetupPacket& setup, const std::vector<uint8_t>& out);

  // Whether the request is one the camera itself answers: a feature report, or GET_CUR or
  // SET_CUR on its extension unit (what the library sends; enumeration is not counted).
  bool IsCameraRequest(const SetupPacket& setup) const;

  // Whether the device declares this endpoint (address with its direction bit, 0x81...).
  bool HasEndpoint(uint8_t address) const;

  // What the USB/IP server says about the device: bus 1, device 2, high speed.
  ExportedDevice Exported() const;

  const CameraDescriptors& descriptors() const { return descriptors_; }

 private:
  ControlOutcome Standard(const SetupPacket& setup);
  ControlOutcome GetDescriptor(const SetupPacket& setup) const;
  // The interface a request is addressed to, for the class requests and the HID descriptors.
  ControlOutcome ToInterface(const SetupPacket& setup, const std::vector<uint8_t>& out);

  CameraDescriptors descriptors_;
  std::optional<HidFunction> hid_;
  VideoFunction video_;
  uint8_t configuration_ = 0;
};

}  // namespace kernel_bench
