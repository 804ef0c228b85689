#pragma once
// The camera's USB descriptors as the guest kernel enumerates them: a high-speed composite
// device whose video function (VideoControl and VideoStreaming, tied by an interface
// association) comes first, then, unless the camera shows only its video face, its HID
// interface with the camera's vendor feature reports.
//
// The video function is the least uvcvideo binds to: one chain from the camera terminal
// through a processing unit without controls and the Vexor extension unit to the streaming
// output terminal, a status endpoint, and a streaming interface with one uncompressed format
// and one frame on a bulk endpoint (no alternate settings to negotiate).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hid.h"
#include "tests/kernel/usbip_protocol.h"

namespace kernel_bench {

// Which of the camera's faces the device shows.
enum class CameraInterfaces {
  HidAndVideo,  // the video function and the HID interface, as the camera ships
  VideoOnly,    // the video function alone: the library must use the extension unit
};

// The numbers the descriptors declare, which the requests then address.
inline constexpr uint8_t kVideoControlInterface = 0;
inline constexpr uint8_t kVideoStreamingInterface = 1;
inline constexpr uint8_t kHidInterface = 2;

inline constexpr uint8_t kCameraTerminalId = 1;
inline constexpr uint8_t kProcessingUnitId = 2;
inline constexpr uint8_t kVexorUnitId = 3;
inline constexpr uint8_t kOutputTerminalId = 4;

inline constexpr uint8_t kVideoStreamEndpoint = 0x81;  // bulk IN, never carries a frame here
inline constexpr uint8_t kHidInEndpoint = 0x82;        // interrupt IN, HID requires one
inline constexpr uint8_t kVideoStatusEndpoint = 0x83;  // interrupt IN, the VideoControl status

// The extension unit declares selectors 1..27 (the Vexor unit's highest is 27,
// XU_XDATA_EX_WRITE); which of them answer is up to its firmware.
inline constexpr uint8_t kVexorControlCount = 27;

// The probe and commit controls' size under UVC 1.1, which the header declares.
inline constexpr uint16_t kStreamingControlSize = 34;

struct CameraDescriptors {
  std::vector<uint8_t> device;
  std::vector<uint8_t> qualifier;
  std::vector<uint8_t> configuration;   // the whole configuration, wTotalLength bytes
  std::vector<uint8_t> hid;             // the HID class descriptor; empty without HID
  std::vector<uint8_t> hidReport;       // its report descriptor; empty without HID
  std::vector<std::u16string> strings;  // string descriptor 1, 2, ...
  std::vector<InterfaceClass> interfaces;
};

// ids: the vendor id, product id and bcdDevice the camera reports.
CameraDescriptors MakeCameraDescriptors(CameraInterfaces interfaces,
                                        const platform::HidAttributes& ids);

// String descriptor `index` (0: the language list, English only); empty when there is none.
std::vector<uint8_t> StringDescriptor(const CameraDescriptors& descriptors, uint8_t index);

}  // namespace kernel_bench
