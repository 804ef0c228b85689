#pragma once
// The simulated machine's video devices: cameras' video functions with their topology nodes
// and extension units, the vendor property sets, decoys, plugging and unplugging, a log of
// every call, fault injection, and a latency per property request in virtual time.
// Thread-safe: every call takes one lock, and so does every call on a device it opened.
//
// A device is listed in its category in the order of adding; unplugged, it is not listed, it
// cannot be opened, every request on a handle opened before fails, and its camera loses power
// (Camera::PowerLoss; the units' own state goes too); plugged in again, it is listed last, as
// a system lists a device that has just arrived. Paths made by the system are
// USB paths, "\\?\usb#vid_3a5c&pid_0003&mi_00#1-N" with N counting the devices added.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/video.h"
#include "platform/video_guids.h"
#include "sim/camera.h"
#include "sim/fault_plan.h"
#include "sim/vexor_xu_camera.h"
#include "sim/video_transfer_log.h"
#include "sim/virtual_clock.h"

namespace sim {

// What sits on one topology node.
enum class XuKind {
  None,     // no extension unit
  Vexor,    // the Vexor unit, in the device's firmware variant
  Aveo,     // the Aveo unit
  Etron,    // the Etron unit: answers its support probe and nothing else
  Foreign,  // another maker's extension unit: carries none of the camera's sets
};

struct VideoNode {
  platform::Guid type;
  XuKind unit = XuKind::None;
};

// A device-specific node carrying unit.
VideoNode UnitNode(XuKind unit);
// A node of another type (a camera terminal or a processing unit).
VideoNode OtherNode();

struct VideoFunction {
  platform::Guid category = platform::kVideoInputDeviceCategory;
  std::optional<std::u16string> friendlyName = u"TAVELIN Q2";  // absent: cannot be read
  std::u16string devicePath;  // empty: a USB path of the system's making
  bool hasDevicePath = true;  // false: the device's path cannot be read
  std::vector<VideoNode> nodes;
  VexorXuCamera::Firmware vexorFirmware = VexorXuCamera::Firmware::Full;
  bool sysSet = false;          // the driver answers the SYS property set
  bool bdaSet = false;          // the driver answers the BDA property set
  bool topology = true;         // false: the device answers no topology questions
  bool propertyControl = true;  // false: the device takes no property requests
};

class SimVideoDevice;  // a handle Open hands out (internal)

class SimVideoSystem final : public platform::VideoSystem {
 public:
  explicit SimVideoSystem(VirtualClock& clock);
  ~SimVideoSystem() override;

  // Adds a device at the end of the enumeration order and returns its path (UTF-8). A null
  // camera is a decoy with no chip behind it: its requests fail.
  std::string Add(std::shared_ptr<Camera> camera, const VideoFunction& function);

  void Unplug(const std::string& path);
  void Plug(const std::string& path);

  // Fault injection over property requests (probes, node and device requests), counted from 1
  // since the last ClearFaults. FailRequest(n): the nth fails (each call adds one). FailFrom(n):
  // the nth and every later one, as an unplugged camera. FailId(id): every request of that control
  // selector or property id.
  void FailRequest(size_t n);
  void FailFrom(size_t n);
  void FailId(uint32_t id);
  // UnplugAt(n): the device behind the nth request is unplugged (loses power) just before it.
  void UnplugAt(size_t n);
  // The same for the requests to one device alone, counted from 1 on that device.
  void FailRequestOn(const std::string& path, size_t n);
  void UnplugAtOn(const std::string& path, size_t n);
  void ClearFaults();

  // Each property request advances the virtual clock by this much, failed ones too.
  void SetLatencyMs(uint32_t milliseconds);

  std::vector<VideoRecord> Log() const;
  // Only the property requests, in order.
  std::vector<VideoRecord> RequestLog() const;
  VideoCounters Counters() const;
  void ClearLog();
  void SetLogging(bool enabled);

  // Handles alive now, over all devices.
  size_t OpenHandles() const;
  // The size the Vexor unit of the device at path announces now; nothing without the unit.
  std::optional<uint8_t> VexorAnnouncedLength(const std::string& path) const;

  // platform::VideoSystem
  platform::KsStatus ListCategory(const platform::Guid& category,
                                  std::vector<platform::VideoDeviceEntry>& entries) override;
  platform::KsStatus Open(const platform::Guid& category, const std::u16string& key,
                          std::unique_ptr<platform::VideoDevice>& device) override;

  struct Device;  // internal

 private:
  friend class SimVideoDevice;
  bool Alive(const SimVideoDevice& handle) const;
  bool Topology(SimVideoDevice& handle, std::vector<platform::Guid>& types);
  bool Control(SimVideoDevice& handle);
  platform::KsStatus NodeRequest(SimVideoDevice& handle, const platform::KsNodeProperty& property,
                                 uint8_t* data, uint32_t length);
  platform::KsStatus DeviceRequest(SimVideoDevice& handle, uint8_t* frame, uint32_t length);
  void Close(SimVideoDevice& handle);
  // Counts a request for device, advances the clock, and tells whether a fault takes it.
  bool Faulted(Device& device, uint32_t id);
  void UnplugLocked(Device& device);
  void Record(VideoRecord record);
  Device* Find(const std::string& path) const;
  std::vector<Device*> Listed(const platform::Guid& category) const;

  VirtualClock& clock_;
  mutable std::mutex lock_;
  std::vector<std::unique_ptr<Device>> devices_;
  std::vector<SimVideoDevice*> handles_;
  std::vector<VideoRecord> log_;
  VideoCounters counters_;
  FaultPlan faults_;
  uint32_t latencyMs_ = 0;
  bool logging_ = true;
  uint64_t listOrder_ = 0;
};

}  // namespace sim
