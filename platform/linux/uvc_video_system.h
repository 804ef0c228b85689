#pragma once
// The machine's video devices for the camera library: the USB video functions and other video
// nodes sysfs lists (uvc_enumeration.h), each function's topology from its VideoControl
// descriptors (uvc_descriptors.h), and requests to its extension units as UVC class requests
// (SET_CUR, GET_CUR) through usbfs with libusb.
//
// uvcvideo keeps an extension-unit control's length from its first query and refuses other
// sizes, and the camera's variable-length controls change size on every transfer, so the
// requests go through usbfs: the first request to a device detaches uvcvideo from its
// VideoControl interface and claims it, and releasing the device (the library's exit) attaches
// uvcvideo again, so the camera's video works again once the tool is done. A support probe is
// answered from the descriptors; only a probe that finds one of its sets opens the device node,
// so that a camera the user may not open is reported as such and other video devices are never
// opened. The device-level vendor property sets have no counterpart here: requests to them find
// no set, and the BDA receiver category has no devices.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/linux/uvc_enumeration.h"
#include "platform/video.h"

struct libusb_context;

namespace platform::linux_backend {

class UvcVideoSystem final : public VideoSystem {
 public:
  explicit UvcVideoSystem(UvcRoots roots = {});
  ~UvcVideoSystem() override;

  KsStatus ListCategory(const Guid& category, std::vector<VideoDeviceEntry>& entries) override;
  KsStatus Open(const Guid& category, const std::u16string& key,
                std::unique_ptr<VideoDevice>& device) override;

  VideoAccessFailure LastAccessFailure() const override;
  void NoteAccessFailure(const VideoAccessFailure& failure);

  // libusb, made at first use; null when it cannot be had.
  libusb_context* Usb();

 private:
  UvcRoots roots_;
  mutable std::mutex lock_;
  libusb_context* usb_ = nullptr;
  bool usbTried_ = false;
  VideoAccessFailure failure_;
};

}  // namespace platform::linux_backend
