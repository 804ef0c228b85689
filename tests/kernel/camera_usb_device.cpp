/*
 * Answers control requests on endpoint 0 for the simulated camera. Control sends requests
 * addressed to an interface to ToInterface, which answers the standard interface requests itself
 * and passes the rest to the HID function or the video function by interface number. Other
 * standard requests go to Standard and GetDescriptor, which serve the prebuilt descriptors clipped
 * to the host's wLength; anything else stalls. The constructor builds the descriptors once from
 * the chosen faces, and the HID function exists only when those faces include it. The one piece of
 * state that requests change is configuration_, which GET_CONFIGURATION and Exported read back.
 */
#include "tests/kernel/camera_usb_device.h"

namespace kernel_bench {
namespace {

enum : uint8_t {
  kGetStatus = 0x00,
  kClearFeature = 0x01,
  kSetFeature = 0x03,
  kSetAddress = 0x05,
  kGetDescriptor = 0x06,
  kGetConfiguration = 0x08,
  kSetConfiguration = 0x09,
  kGetInterface = 0x0A,
  kSetInterface = 0x0B,
};

enum : uint8_t {
  kDeviceDescriptor = 0x01,
  kConfigurationDescriptor = 0x02,
  kStringDescriptor = 0x03,
  kQualifierDescriptor = 0x06,
};

// The configuration descriptor declares this value, and SET_CONFIGURATION accepts it or 0.
constexpr uint8_t kConfigurationValue = 1;

ControlOutcome Clipped(std::vector<uint8_t> bytes, uint16_t length) {
  // A reply is never longer than wLength, and it stays shorter when the data is shorter. An
  // 18-byte device descriptor asked for with wLength 8 gives its first 8 bytes.
  if (bytes.size() > length) bytes.resize(length);
  return ControlOutcome::Data(std::move(bytes));
}

}  // namespace

std::optional<CameraFaces> CameraFacesNamed(std::string_view name) {
  // An unknown name gives nullopt.
  for (const NamedCameraFaces& entry : kServedFaces) {
    if (name == entry.name) return entry.faces;
  }
  return std::nullopt;
}

CameraUsbDevice::CameraUsbDevice(sim::Camera& camera, const CameraFaces& faces)
    : descriptors_(MakeCameraDescriptors(faces.interfaces, camera.hid().attributes())),
      video_(camera.chip(), faces.firmware) {
  // hid_ is made after descriptors_ has been built, because the HID function keeps a reference to
  // it. That reference is why the device cannot be copied.
  if (faces.interfaces == CameraInterfaces::HidAndVideo) hid_.emplace(camera.hid(), descriptors_);
}

ControlOutcome CameraUsbDevice::Control(const SetupPacket& setup, const std::vector<uint8_t>& out) {
  // The recipient is checked before the type, so class requests to an interface reach ToInterface,
  // while class or vendor requests to the device or an endpoint stall.
  if (setup.Recipient() == kRecipientInterface) return ToInterface(setup, out);
  if (setup.Type() == kTypeStandard) return Standard(setup);
  return ControlOutcome::Stall();
}

bool CameraUsbDevice::IsCameraRequest(const SetupPacket& setup) const {
  if (setup.Recipient() != kRecipientInterface) return false;
  // The low byte of wIndex is the interface number. Requests to the HID interface count only when
  // that interface exists.
  if (setup.IndexLow() == kHidInterface) return hid_ && HidFunction::IsCameraRequest(setup);
  return VideoFunction::IsCameraRequest(setup);
}

bool CameraUsbDevice::HasEndpoint(uint8_t address) const {
  // 0x81 and 0x83 are always declared, and 0x82 only with HID.
  return address == kVideoStreamEndpoint || address == kVideoStatusEndpoint ||
         (hid_ && address == kHidInEndpoint);
}

ExportedDevice CameraUsbDevice::Exported() const {
  const std::vector<uint8_t>& d = descriptors_.device;
  ExportedDevice device;
  device.path = "/sys/devices/tavelin-bench/usb1/1-1";
  device.busId = "1-1";
  device.busNum = 1;
  device.devNum = 2;
  device.speed = kSpeedHigh;
  // The fields are read back from the device descriptor's little-endian bytes: the vendor at 8,
  // the product at 10, bcdDevice at 12, class, subclass and protocol at 4 to 6, and the
  // configuration count at 17.
  device.idVendor = static_cast<uint16_t>(d[8] | d[9] << 8);
  device.idProduct = static_cast<uint16_t>(d[10] | d[11] << 8);
  device.bcdDevice = static_cast<uint16_t>(d[12] | d[13] << 8);
  device.deviceClass = d[4];
  device.deviceSubClass = d[5];
  device.deviceProtocol = d[6];
  // 0 until the host sends SET_CONFIGURATION 1.
  device.configurationValue = configuration_;
  device.numConfigurations = d[17];
  device.interfaces = descriptors_.interfaces;
  return device;
}

ControlOutcome CameraUsbDevice::Standard(const SetupPacket& setup) {
  switch (setup.request) {
    case kGetStatus:  // bus-powered, no remote wake-up; no endpoint is ever halted
      return Clipped({0, 0}, setup.length);
    case kClearFeature:
    case kSetFeature:
    case kSetAddress:  // vhci-hcd answers it itself; taken should it come anyway
      return ControlOutcome::Ack();
    case kGetDescriptor:
      return GetDescriptor(setup);
    case kGetConfiguration:
      return Clipped({configuration_}, setup.length);
    case kSetConfiguration:
      // Only 0 (unconfigured) and 1 are accepted. Any other value stalls and leaves configuration_
      // as it was.
      if (setup.ValueLow() != 0 && setup.ValueLow() != kConfigurationValue) {
        return ControlOutcome::Stall();
      }
      configuration_ = setup.ValueLow();
      return ControlOutcome::Ack();
    default:
      return ControlOutcome::Stall();
  }
}

ControlOutcome CameraUsbDevice::GetDescriptor(const SetupPacket& setup) const {
  // The descriptor type is in the high byte of wValue and its index in the low byte.
  switch (setup.ValueHigh()) {
    case kDeviceDescriptor:
      return Clipped(descriptors_.device, setup.length);
    case kConfigurationDescriptor:
      return Clipped(descriptors_.configuration, setup.length);
    case kQualifierDescriptor:
      return Clipped(descriptors_.qualifier, setup.length);
    case kStringDescriptor: {
      // Only the index is used; wIndex, the language id, is not read.
      std::vector<uint8_t> text = StringDescriptor(descriptors_, setup.ValueLow());
      // An unknown string index yields no bytes, and the device answers with a stall.
      if (text.empty()) return ControlOutcome::Stall();
      return Clipped(std::move(text), setup.length);
    }
    default:  // no BOS (USB 2.0), no other-speed configuration
      return ControlOutcome::Stall();
  }
}

ControlOutcome CameraUsbDevice::ToInterface(const SetupPacket& setup,
                                            const std::vector<uint8_t>& out) {
  const uint8_t interface = setup.IndexLow();
  // Only these three standard requests are answered here. Any other standard request, such as
  // GET_DESCRIPTOR for the HID report descriptor, breaks out to the interface handler below.
  if (setup.Type() == kTypeStandard) {
    switch (setup.request) {
      case kGetStatus:
        return Clipped({0, 0}, setup.length);
      case kGetInterface:  // every interface has alternate setting 0 only
        return Clipped({0}, setup.length);
      case kSetInterface:
        // Alternate setting 0 is the only one, so asking for setting 1 stalls.
        return setup.ValueLow() == 0 ? ControlOutcome::Ack() : ControlOutcome::Stall();
      default:
        break;
    }
  }
  // Without the HID function this test fails and the request ends in the final stall.
  if (interface == kHidInterface && hid_) return hid_->Control(setup, out);
  if (interface == kVideoControlInterface || interface == kVideoStreamingInterface) {
    return video_.Control(setup, out);
  }
  return ControlOutcome::Stall();
}

}  // namespace kernel_bench
