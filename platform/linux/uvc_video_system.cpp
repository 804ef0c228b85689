/*
 * Bridges the kernel-streaming property interface to UVC hardware. UvcVideoSystem lists functions
 * from sysfs for the video input category. On Open it relists them, matches the key against each
 * path, and builds a UvcDevice from the matching USB function's VideoControl nodes. A UvcDevice
 * answers topology and support probes from those nodes, opening the usbfs node only on a probe
 * that finds its set; a GET or SET detaches uvcvideo if it is bound, claims the interface and
 * sends a class request. The system owns the lazily made libusb context and the last access
 * refusal behind one mutex, and each device refers back to it, so devices must be destroyed first.
 */
#include "platform/linux/uvc_video_system.h"

#include <libusb.h>

#include <cstdio>

#include "platform/linux/own_device_changes.h"
#include "platform/linux/uvc_descriptors.h"
#include "platform/utf16.h"
#include "platform/video_guids.h"

namespace platform::linux_backend {
namespace {

constexpr uint8_t kClassRequestToInterface = 0x21;    // host to device
constexpr uint8_t kClassRequestFromInterface = 0xA1;  // device to host
constexpr uint8_t kSetCur = 0x01;
constexpr uint8_t kGetCur = 0x81;
constexpr unsigned kRequestTimeoutMs = 1000;

// Maps libusb's negative codes onto statuses: a refusal becomes kKsAccessDenied, a vanished device
// kKsDeviceGone, anything else kKsFail.
KsStatus StatusOfUsbError(int error) {
  switch (error) {
    case LIBUSB_ERROR_ACCESS:
      return kKsAccessDenied;
    case LIBUSB_ERROR_NO_DEVICE:
    case LIBUSB_ERROR_NOT_FOUND:
      return kKsDeviceGone;
    default:
      return kKsFail;
  }
}

std::string DeviceNode(const UvcFunction& function) {
  char node[32];
  std::snprintf(node, sizeof node, "/dev/bus/usb/%03u/%03u", unsigned{function.busNumber},
                unsigned{function.deviceAddress});
  return node;
}

class UvcDevice final : public VideoDevice {
 public:
  UvcDevice(UvcVideoSystem& system, UvcFunction function, std::vector<UvcNode> nodes)
      : system_(system), function_(std::move(function)), nodes_(std::move(nodes)) {}

  // Gives the interface back and attaches uvcvideo again, so the camera's video returns.
  ~UvcDevice() override {
    if (handle_ == nullptr) return;
    // The interface is released before reattaching, since libusb will not attach a kernel driver
    // to an interface the process still claims.
    if (claimed_) libusb_release_interface(handle_, function_.interfaceNumber);
    if (detached_) {
      // Noted before the reattach, so the notifier recognises the resulting event as the process's
      // own.
      NoteOwnDeviceChange(function_.deviceSysfs);
      libusb_attach_kernel_driver(handle_, function_.interfaceNumber);
    }
    libusb_close(handle_);
  }

  bool TopologyNodes(std::vector<Guid>& types) override {
    types.clear();
    for (const UvcNode& node : nodes_) {
      // Only extension units get a type; other terminals and units report the null GUID.
      types.push_back(node.extensionCode ? kNodeTypeDevSpecific : Guid{});
    }
    return true;
  }

  bool HasPropertyControl() override { return true; }

  KsStatus NodeProperty(const KsNodeProperty& property, uint8_t* data, uint32_t length) override {
    // nodeId is an index into the descriptor-order list, not the unit's bUnitID.
    if (property.nodeId >= nodes_.size()) return kKsInvalidArgument;
    const UvcNode& node = nodes_[property.nodeId];
    if (!node.extensionCode || *node.extensionCode != property.set) return kKsSetNotFound;
    if ((property.flags & kKsPropertySetSupport) != 0) {
      // The set is there; a camera the user may not open is not one the library can use.
      return OpenNode();
    }
    const bool get = (property.flags & kKsPropertyGet) != 0;
    const bool set = (property.flags & kKsPropertySet) != 0;
    // wLength is 16 bits and the selector fills one byte, so larger values cannot be encoded. A
    // request that is both get and set, or neither, is rejected.
    if (get == set || length > 0xFFFF || property.id > 0xFF) return kKsInvalidArgument;
    if (const KsStatus claimed = Claim(); !KsSucceeded(claimed)) return claimed;
    // Selector 3 on unit 4 of interface 0 sends wValue 0x0300 and wIndex 0x0400, as GET_CUR or
    // SET_CUR by direction.
    const int transferred = libusb_control_transfer(
        handle_, get ? kClassRequestFromInterface : kClassRequestToInterface,
        get ? kGetCur : kSetCur, static_cast<uint16_t>(property.id << 8),
        static_cast<uint16_t>(node.id << 8 | function_.interfaceNumber), data,
        static_cast<uint16_t>(length), kRequestTimeoutMs);
    if (transferred < 0) return StatusOfUsbError(transferred);
    // A short answer leaves bytes the camera never sent: a failed request, not a success.
    return static_cast<uint32_t>(transferred) == length ? kKsOk : kKsFail;
  }

  KsStatus DeviceProperty(uint8_t*, uint32_t) override { return kKsSetNotFound; }

 private:
  // The device node, opened with access; a refusal is noted for the no-camera message.
  KsStatus OpenNode() {
    if (handle_ != nullptr) return kKsOk;
    libusb_context* usb = system_.Usb();
    if (usb == nullptr) return kKsFail;
    libusb_device** list = nullptr;
    // The bus number and device address read from sysfs pick the device out of libusb's list.
    const ssize_t count = libusb_get_device_list(usb, &list);
    if (count < 0) return StatusOfUsbError(static_cast<int>(count));
    int result = LIBUSB_ERROR_NOT_FOUND;
    for (ssize_t i = 0; i < count; ++i) {
      if (libusb_get_bus_number(list[i]) == function_.busNumber &&
          libusb_get_device_address(list[i]) == function_.deviceAddress) {
        result = libusb_open(list[i], &handle_);
        break;
      }
    }
    // Freeing with unref set drops the list's references; the opened handle holds its own.
    libusb_free_device_list(list, 1);
    if (result == LIBUSB_ERROR_ACCESS) {
      system_.NoteAccessFailure({true, DeviceNode(function_), "Permission denied"});
    }
    // Keeping handle_ null on failure lets a later call try again.
    if (result != LIBUSB_SUCCESS) handle_ = nullptr;
    return result == LIBUSB_SUCCESS ? kKsOk : StatusOfUsbError(result);
  }

  // uvcvideo off the VideoControl interface, and the interface ours, for the library's requests.
  KsStatus Claim() {
    if (claimed_) return kKsOk;
    if (const KsStatus opened = OpenNode(); !KsSucceeded(opened)) return opened;
    const uint8_t interface = function_.interfaceNumber;
    // Only an active driver is detached. When uvcvideo was not bound, detached_ stays false and
    // the destructor does not attach it.
    if (libusb_kernel_driver_active(handle_, interface) == 1) {
      NoteOwnDeviceChange(function_.deviceSysfs);
      const int detached = libusb_detach_kernel_driver(handle_, interface);
      if (detached != LIBUSB_SUCCESS) return StatusOfUsbError(detached);
      detached_ = true;
    }
    const int claimed = libusb_claim_interface(handle_, interface);
    if (claimed != LIBUSB_SUCCESS) return StatusOfUsbError(claimed);
    claimed_ = true;
    return kKsOk;
  }

  UvcVideoSystem& system_;
  UvcFunction function_;
  std::vector<UvcNode> nodes_;
  libusb_device_handle* handle_ = nullptr;
  bool detached_ = false;  // uvcvideo was bound and this device took it off
  bool claimed_ = false;
};

}  // namespace

UvcVideoSystem::UvcVideoSystem(UvcRoots roots) : roots_(std::move(roots)) {}

UvcVideoSystem::~UvcVideoSystem() {
  if (usb_ != nullptr) libusb_exit(usb_);
}

libusb_context* UvcVideoSystem::Usb() {
  std::lock_guard<std::mutex> guard(lock_);
  // usbTried_ keeps a failed libusb_init from being retried on every request.
  if (!usbTried_) {
    usbTried_ = true;
    if (libusb_init(&usb_) != LIBUSB_SUCCESS) usb_ = nullptr;
  }
  return usb_;
}

VideoAccessFailure UvcVideoSystem::LastAccessFailure() const {
  std::lock_guard<std::mutex> guard(lock_);
  return failure_;
}

void UvcVideoSystem::NoteAccessFailure(const VideoAccessFailure& failure) {
  std::lock_guard<std::mutex> guard(lock_);
  failure_ = failure;
}

KsStatus UvcVideoSystem::ListCategory(const Guid& category,
                                      std::vector<VideoDeviceEntry>& entries) {
  entries.clear();
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Cleared at each listing, so LastAccessFailure reports only refusals since then.
    failure_ = {};
  }
  if (category != kVideoInputDeviceCategory) return kKsFalse;  // no BDA receivers here
  std::vector<UvcFunction> functions;
  std::string error;
  if (!ListUvcFunctions(roots_, functions, error)) return kKsFail;
  for (const UvcFunction& function : functions) {
    entries.push_back({Utf16FromUtf8(function.friendlyName), Utf16FromUtf8(function.path)});
  }
  return entries.empty() ? kKsFalse : kKsOk;
}

KsStatus UvcVideoSystem::Open(const Guid& category, const std::u16string& key,
                              std::unique_ptr<VideoDevice>& device) {
  device.reset();
  if (category != kVideoInputDeviceCategory) return kKsFalse;
  std::vector<UvcFunction> functions;
  std::string error;
  if (!ListUvcFunctions(roots_, functions, error)) return kKsFail;
  const std::string path = Utf8FromUtf16(key);
  for (UvcFunction& function : functions) {
    if (function.path != path) continue;
    std::vector<uint8_t> descriptors;
    // A matching node that is not on USB, or whose descriptors cannot be read or parsed, cannot be
    // driven here and fails.
    if (!function.usb || !ReadUsbDescriptors(function, descriptors)) return kKsFail;
    std::optional<std::vector<UvcNode>> nodes =
        VideoControlNodes(descriptors, function.interfaceNumber);
    if (!nodes) return kKsFail;
    device = std::make_unique<UvcDevice>(*this, std::move(function), std::move(*nodes));
    return kKsOk;
  }
  // When no path matched, the result is kKsOk with the device left null, as the interface
  // specifies.
  return kKsOk;
}

}  // namespace platform::linux_backend
