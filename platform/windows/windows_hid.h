#pragma once
// HID interfaces as Windows has them: the interfaces of the HID device interface class from
// SetupAPI, opened with CreateFileA, and attributes, capabilities and feature reports through
// hid.dll.
//
// Paths are the interface detail paths the narrow SetupAPI functions give
// ("\\?\hid#vid_3a5c&pid_0003&mi_02#...#{4d1e55b2-f16f-11cf-88cb-001111000030}"). A query-only
// open (neither read nor write) opens the interface with no access rights at all, which Windows
// grants for every HID interface, keyboards and mice included: attributes and capabilities can
// be read through it, reports cannot be sent. Access and sharing are exactly what the mode asks
// for: read and write access as asked, and an exclusive open shares nothing, so that Windows
// refuses other opens with access while it lasts.

#include <mutex>

#include "platform/hid.h"
#include "platform/windows/hid_headers.h"

namespace platform::windows_backend {

// CreateFileA's access and share mode for an open mode.
struct HidOpenFlags {
  DWORD access = 0;
  DWORD share = 0;
};
HidOpenFlags OpenFlagsOf(const HidOpenMode& mode);

// The feature capabilities as HidP_GetButtonCaps and HidP_GetValueCaps give them, in their
// order: for each, the report id, whether it is a usage range, the usage page, and the usage or
// the range's bounds.
HidFeatureCaps FeatureCapsFrom(const HIDP_BUTTON_CAPS* buttons, size_t buttonCount,
                               const HIDP_VALUE_CAPS* values, size_t valueCount);

class WindowsHidSystem final : public HidSystem {
 public:
  // In SetupAPI's order. False when the list cannot be had at all; an interface that goes away
  // while the list is made is left out.
  bool ListInterfaces(std::vector<std::string>& paths) override;
  // Null when CreateFileA refuses the path in that mode; LastOpenFailure then tells why, with
  // ERROR_ACCESS_DENIED as AccessDenied.
  std::unique_ptr<HidDevice> Open(const std::string& path, const HidOpenMode& mode) override;
  HidOpenFailure LastOpenFailure() const override;

 private:
  void NoteFailure(HidOpenError error, const std::string& path, const std::string& reason);

  mutable std::mutex lock_;  // guards failure_
  HidOpenFailure failure_;
};

}  // namespace platform::windows_backend
