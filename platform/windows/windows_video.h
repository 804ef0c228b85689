#pragma once
// Video devices as Windows has them: the kernel-streaming filters of a device category from
// DirectShow's system device enumerator (ICreateDevEnum), each described by its property bag
// ("FriendlyName", "DevicePath"), bound as an IBaseFilter, with its topology from
// IKsTopologyInfo and its property requests through IKsControl. Statuses are the HRESULTs the
// calls return, unchanged.
//
// COM must be running on the calling thread already: the session's thread enters it through
// Services::sessionThreadEnter, and this backend never initialises it itself, so that it takes
// whatever apartment the caller chose. Without it, every listing fails with the system's
// CO_E_NOTINITIALIZED.

#include <windows.h>
// The kernel-streaming and DirectShow headers need windows.h first.
#include <ks.h>
#include <strmif.h>
// IKsControl's header needs both.
#include <ksproxy.h>

#include <mutex>

#include "platform/video.h"

namespace platform::windows_backend {

struct IKsTopologyInfo;

GUID WindowsGuid(const Guid& guid);
Guid GuidFromWindows(const GUID& guid);

// The KSP_NODE of a request to a node: the set, id and flags as the property, the node and
// the reserved field as given.
KSP_NODE KspNodeFrom(const KsNodeProperty& property);

// An opened capture filter. It holds the filter for its life and takes whichever of
// IKsTopologyInfo and IKsControl the filter offers: without the first it has no topology,
// without the second no property requests.
class WindowsVideoDevice final : public VideoDevice {
 public:
  explicit WindowsVideoDevice(IUnknown* filter);
  ~WindowsVideoDevice() override;
  WindowsVideoDevice(const WindowsVideoDevice&) = delete;
  WindowsVideoDevice& operator=(const WindowsVideoDevice&) = delete;

  bool TopologyNodes(std::vector<Guid>& types) override;
  bool HasPropertyControl() override;
  // KsProperty with a KSP_NODE (KspNodeFrom) and data as the property's data.
  KsStatus NodeProperty(const KsNodeProperty& property, uint8_t* data, uint32_t length) override;
  // KsProperty with frame as both the property and its data.
  KsStatus DeviceProperty(uint8_t* frame, uint32_t length) override;

 private:
  IUnknown* filter_;
  IKsTopologyInfo* topology_ = nullptr;
  IKsControl* control_ = nullptr;
};

class WindowsVideoSystem final : public VideoSystem {
 public:
  KsStatus ListCategory(const Guid& category, std::vector<VideoDeviceEntry>& entries) override;
  // A device that refuses to be bound with E_ACCESSDENIED is noted for LastAccessFailure.
  KsStatus Open(const Guid& category, const std::u16string& key,
                std::unique_ptr<VideoDevice>& device) override;
  VideoAccessFailure LastAccessFailure() const override;

 private:
  mutable std::mutex lock_;  // guards failure_
  VideoAccessFailure failure_;
};

}  // namespace platform::windows_backend
