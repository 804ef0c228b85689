// The simulated machine's video devices and the handles they hand out.

#include "sim/sim_video_system.h"

#include <algorithm>

#include "platform/utf16.h"
#include "sim/aveo_xu_camera.h"
#include "sim/bda_property_camera.h"
#include "sim/sys_property_camera.h"

namespace sim {

// One Device exists per added device, owned through a unique_ptr in devices_, so the pointer a
// handle keeps stays valid however devices_ grows; no shown call removes a device. Find matches
// path8, while Open matches path or the friendly name.
struct SimVideoSystem::Device {
  std::u16string path;
  std::string path8;
  std::shared_ptr<Camera> camera;  // null for a decoy
  VideoFunction function;
  // The camera sides, one per transport the function carries.
  std::unique_ptr<VexorXuCamera> vexor;
  std::unique_ptr<AveoXuCamera> aveo;
  std::unique_ptr<SysPropertyCamera> sys;
  std::unique_ptr<BdaPropertyCamera> bda;
  bool plugged = true;
  // Plug sets this again from listOrder_, so a device plugged back in sorts after every device
  // listed before it.
  uint64_t listedAt = 0;  // place in the enumeration order
  // Bumped at every unplug: handles of an older generation are dead for good.
  uint32_t generation = 0;
  FaultPlan faults;  // its own, counting its requests alone
};

// Each call forwards to the system, which takes lock_; once the system is destroyed, calls answer
// false or kKsDeviceGone without touching it.
class SimVideoDevice final : public platform::VideoDevice {
 public:
  // The generation is taken now, so an unplug after this kills the handle even if the device is
  // plugged back in.
  SimVideoDevice(SimVideoSystem* system, SimVideoSystem::Device* device)
      : system_(system), device_(device), generation_(device->generation) {}
  // Close drops the handle from handles_ and logs a Close record; it is skipped once the system
  // has detached the handle.
  ~SimVideoDevice() override {
    if (system_ != nullptr) system_->Close(*this);
  }

  bool TopologyNodes(std::vector<platform::Guid>& types) override {
    return system_ != nullptr && system_->Topology(*this, types);
  }
  bool HasPropertyControl() override { return system_ != nullptr && system_->Control(*this); }
  platform::KsStatus NodeProperty(const platform::KsNodeProperty& property, uint8_t* data,
                                  uint32_t length) override {
    if (system_ == nullptr) return platform::kKsDeviceGone;
    return system_->NodeRequest(*this, property, data, length);
  }
  platform::KsStatus DeviceProperty(uint8_t* frame, uint32_t length) override {
    if (system_ == nullptr) return platform::kKsDeviceGone;
    return system_->DeviceRequest(*this, frame, length);
  }

 private:
  friend class SimVideoSystem;
  SimVideoSystem* system_;  // null once the system is gone
  // Points into a Device the system owns, so it stays usable only while system_ is non-null.
  SimVideoSystem::Device* device_;
  uint32_t generation_;
};

namespace {

// The type of the nodes that are not extension units, a processing unit of this simulator's
// own.
constexpr platform::Guid kOtherNodeType =
    platform::GuidLiteral("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}");
// A set no camera of the family carries, for another maker's unit.
constexpr platform::Guid kForeignUnitSet =
    platform::GuidLiteral("{11223344-5566-7788-99aa-bbccddeeff00}");

// Maps a unit to the property set it carries. None gives a value-initialised Guid, but NodeRequest
// rules out None before it compares.
platform::Guid SetOfUnit(XuKind unit) {
  switch (unit) {
    case XuKind::Vexor:
      return platform::VEXOR_XU_GUID;
    case XuKind::Aveo:
      return platform::AVEO_XU_GUID;
    case XuKind::Etron:
      return platform::ETRON_XU_GUID;
    case XuKind::Foreign:
      return kForeignUnitSet;
    case XuKind::None:
      break;
  }
  return {};
}

// The index is devices_.size() at adding, so N counts from 1: the third device added, index 2,
// ends in "#1-3". The literal's escaped backslashes give the "\\?\" prefix.
std::u16string MadeUsbPath(size_t index) {
  return platform::Utf16FromUtf8("\\\\?\\usb#vid_3a5c&pid_0003&mi_00#1-" +
                                 std::to_string(index + 1));
}

// Little-endian: the bytes 01 02 00 00 give 0x0201.
uint32_t Read32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

}  // namespace

// Only nodes of this type with a unit other than None can carry a set in NodeRequest.
VideoNode UnitNode(XuKind unit) {
  return {platform::kNodeTypeDevSpecific, unit};
}

// A node of this type never carries a set, so NodeRequest answers kKsSetNotFound for it.
VideoNode OtherNode() {
  return {kOtherNodeType, XuKind::None};
}

SimVideoSystem::SimVideoSystem(VirtualClock& clock) : clock_(clock) {}

// Detaches every live handle under the lock, so their later calls fail at once and their
// destructors skip Close.
SimVideoSystem::~SimVideoSystem() {
  std::lock_guard<std::mutex> hold(lock_);
  for (SimVideoDevice* handle : handles_) handle->system_ = nullptr;
}

namespace {

// The camera sides of the transports the device's function carries, as they start.
void MakeCameraSides(SimVideoSystem::Device& device);

}  // namespace

// The path is the function's own if given, else one of the system's making. The camera sides are
// built before the device is listed, and the UTF-8 path returned is the key Find, Unplug and the
// fault calls take.
std::string SimVideoSystem::Add(std::shared_ptr<Camera> camera, const VideoFunction& function) {
  std::lock_guard<std::mutex> hold(lock_);
  auto device = std::make_unique<Device>();
  device->path = function.devicePath.empty() ? MadeUsbPath(devices_.size()) : function.devicePath;
  device->path8 = platform::Utf8FromUtf16(device->path);
  device->function = function;
  device->camera = std::move(camera);
  MakeCameraSides(*device);
  device->listedAt = listOrder_++;
  devices_.push_back(std::move(device));
  return devices_.back()->path8;
}

// A linear search that returns the first device with this UTF-8 path, or null. Callers hold lock_.
SimVideoSystem::Device* SimVideoSystem::Find(const std::string& path) const {
  for (const auto& device : devices_) {
    if (device->path8 == path) return device.get();
  }
  return nullptr;
}

namespace {

// All four sides are reset first, so a call after an unplug builds fresh ones and the units' state
// is lost. A null camera leaves every side null. Its unit requests then end in kKsFail, and its
// SYS or BDA requests in kKsSetNotFound.
void MakeCameraSides(SimVideoSystem::Device& device) {
  device.vexor.reset();
  device.aveo.reset();
  device.sys.reset();
  device.bda.reset();
  if (!device.camera) return;
  Chip& chip = device.camera->chip();
  const VideoFunction& function = device.function;
  for (const VideoNode& node : function.nodes) {
    // Several Vexor nodes share one side, the first one made. Etron and Foreign nodes get no side
    // at all.
    if (node.unit == XuKind::Vexor && !device.vexor) {
      device.vexor = std::make_unique<VexorXuCamera>(chip, function.vexorFirmware);
    }
    if (node.unit == XuKind::Aveo && !device.aveo) {
      device.aveo = std::make_unique<AveoXuCamera>(chip);
    }
  }
  if (function.sysSet) device.sys = std::make_unique<SysPropertyCamera>(chip);
  if (function.bdaSet) device.bda = std::make_unique<BdaPropertyCamera>(chip);
}

}  // namespace

// An unknown path is ignored.
void SimVideoSystem::Unplug(const std::string& path) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Device* device = Find(path)) UnplugLocked(*device);
}

// A device already unplugged is left as it is. The generation bump kills every handle open now.
// Power loss comes before the sides are rebuilt. The handles stay in handles_ until they are
// destroyed.
void SimVideoSystem::UnplugLocked(Device& device) {
  if (!device.plugged) return;
  device.plugged = false;
  ++device.generation;
  if (device.camera) device.camera->PowerLoss();
  MakeCameraSides(device);
}

void SimVideoSystem::UnplugAt(size_t n) {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.UnplugAt(n);
}

void SimVideoSystem::FailRequestOn(const std::string& path, size_t n) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Device* device = Find(path)) device->faults.FailOnly(n);
}

void SimVideoSystem::UnplugAtOn(const std::string& path, size_t n) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Device* device = Find(path)) device->faults.UnplugAt(n);
}

// The generation is not restored, so handles from before the unplug stay dead, and the sides were
// already rebuilt at the unplug.
void SimVideoSystem::Plug(const std::string& path) {
  std::lock_guard<std::mutex> hold(lock_);
  Device* device = Find(path);
  if (device == nullptr || device->plugged) return;
  device->plugged = true;
  device->listedAt = listOrder_++;
}

void SimVideoSystem::FailRequest(size_t n) {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.FailOnly(n);
}

void SimVideoSystem::FailFrom(size_t n) {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.FailFrom(n);
}

void SimVideoSystem::FailId(uint32_t id) {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.FailId(id);
}

// Clears the system-wide plan and every device's own plan together.
void SimVideoSystem::ClearFaults() {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.Clear();
  for (auto& device : devices_) device->faults.Clear();
}

void SimVideoSystem::SetLatencyMs(uint32_t milliseconds) {
  std::lock_guard<std::mutex> hold(lock_);
  latencyMs_ = milliseconds;
}

std::vector<VideoRecord> SimVideoSystem::Log() const {
  std::lock_guard<std::mutex> hold(lock_);
  return log_;
}

// Drops List, Open and Close records and keeps everything else: probes, unit gets and sets, and
// property gets and sets.
std::vector<VideoRecord> SimVideoSystem::RequestLog() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<VideoRecord> requests;
  for (const VideoRecord& record : log_) {
    if (record.call != VideoCall::List && record.call != VideoCall::Open &&
        record.call != VideoCall::Close) {
      requests.push_back(record);
    }
  }
  return requests;
}

VideoCounters SimVideoSystem::Counters() const {
  std::lock_guard<std::mutex> hold(lock_);
  return counters_;
}

// The fault plans are left alone, so fault counting goes on across a ClearLog.
void SimVideoSystem::ClearLog() {
  std::lock_guard<std::mutex> hold(lock_);
  log_.clear();
  counters_ = {};
}

// Record checks this flag, but counters_ keeps counting while it is off.
void SimVideoSystem::SetLogging(bool enabled) {
  std::lock_guard<std::mutex> hold(lock_);
  logging_ = enabled;
}

// Counts handles of unplugged devices as well, until those handles are destroyed.
size_t SimVideoSystem::OpenHandles() const {
  std::lock_guard<std::mutex> hold(lock_);
  return handles_.size();
}

// Gives nothing for an unknown path, or for a device without a Vexor side: a decoy, or one with no
// Vexor node.
std::optional<uint8_t> SimVideoSystem::VexorAnnouncedLength(const std::string& path) const {
  std::lock_guard<std::mutex> hold(lock_);
  const Device* device = Find(path);
  if (device == nullptr || !device->vexor) return std::nullopt;
  return device->vexor->announcedLength();
}

// Keeps only plugged devices of the category, in listedAt order. If A has 0 and B has 1, and A is
// unplugged and plugged back in with 2, the list is B, A. Callers hold lock_.
std::vector<SimVideoSystem::Device*> SimVideoSystem::Listed(const platform::Guid& category) const {
  std::vector<Device*> listed;
  for (const auto& device : devices_) {
    if (device->plugged && device->function.category == category) listed.push_back(device.get());
  }
  std::sort(listed.begin(), listed.end(),
            [](const Device* a, const Device* b) { return a->listedAt < b->listedAt; });
  return listed;
}

// Callers hold lock_. With logging off the record is dropped.
void SimVideoSystem::Record(VideoRecord record) {
  if (logging_) log_.push_back(std::move(record));
}

// An empty list answers kKsFalse. A device whose path cannot be read leaves the entry's devicePath
// at its default.
platform::KsStatus SimVideoSystem::ListCategory(const platform::Guid& category,
                                                std::vector<platform::VideoDeviceEntry>& entries) {
  std::lock_guard<std::mutex> hold(lock_);
  entries.clear();
  for (const Device* device : Listed(category)) {
    platform::VideoDeviceEntry entry;
    entry.friendlyName = device->function.friendlyName;
    if (device->function.hasDevicePath) entry.devicePath = device->path;
    entries.push_back(std::move(entry));
  }
  const platform::KsStatus status = entries.empty() ? platform::kKsFalse : platform::kKsOk;
  Record({VideoCall::List, {}, category, 0, 0, {}, {}, status});
  return status;
}

// The key is compared with the path when it can be read, else with the friendly name. A device
// with neither can never be opened. The first match in listed order wins. With no match, device
// stays null, the status is still kKsOk and nothing is logged.
platform::KsStatus SimVideoSystem::Open(const platform::Guid& category, const std::u16string& key,
                                        std::unique_ptr<platform::VideoDevice>& device) {
  std::lock_guard<std::mutex> hold(lock_);
  device.reset();
  for (Device* candidate : Listed(category)) {
    const std::optional<std::u16string> name = candidate->function.hasDevicePath
                                                   ? std::optional<std::u16string>(candidate->path)
                                                   : candidate->function.friendlyName;
    if (!name || *name != key) continue;
    // Registered in handles_ so that the system's destructor can detach it.
    auto handle = std::make_unique<SimVideoDevice>(this, candidate);
    handles_.push_back(handle.get());
    device = std::move(handle);
    Record({VideoCall::Open, candidate->path8, category, 0, 0, {}, {}, platform::kKsOk});
    return platform::kKsOk;
  }
  return platform::kKsOk;
}

void SimVideoSystem::Close(SimVideoDevice& handle) {
  std::lock_guard<std::mutex> hold(lock_);
  handles_.erase(std::find(handles_.begin(), handles_.end(), &handle));
  Record({VideoCall::Close, handle.device_->path8, {}, 0, 0, {}, {}, platform::kKsOk});
}

// Callers hold lock_. A handle made at generation 0 stays dead after an unplug (1) and a plug,
// though the device is plugged again.
bool SimVideoSystem::Alive(const SimVideoDevice& handle) const {
  return handle.device_->plugged && handle.generation_ == handle.device_->generation;
}

// Types come in node order, so a type's index is the nodeId NodeRequest takes for that node.
bool SimVideoSystem::Topology(SimVideoDevice& handle, std::vector<platform::Guid>& types) {
  std::lock_guard<std::mutex> hold(lock_);
  const Device& device = *handle.device_;
  if (!Alive(handle) || !device.function.topology) return false;
  types.clear();
  for (const VideoNode& node : device.function.nodes) types.push_back(node.type);
  return true;
}

bool SimVideoSystem::Control(SimVideoDevice& handle) {
  std::lock_guard<std::mutex> hold(lock_);
  return Alive(handle) && handle.device_->function.propertyControl;
}

// Callers hold lock_. Both plans are asked about the same request, one by the system-wide count
// and one by the device's own. The unplug comes before the clock and before the fault check, so a
// request chosen by UnplugAt meets a dead handle and answers kKsDeviceGone. Every request advances
// the clock and the request counter, failed ones too.
bool SimVideoSystem::Faulted(Device& device, uint32_t id) {
  const size_t n = faults_.Count();
  const size_t own = device.faults.Count();
  if (faults_.UnplugsAt(n) || device.faults.UnplugsAt(own)) UnplugLocked(device);
  clock_.Advance(latencyMs_);
  ++counters_.requests;
  return faults_.Takes(n, id) || device.faults.Takes(own, id);
}

platform::KsStatus SimVideoSystem::NodeRequest(SimVideoDevice& handle,
                                               const platform::KsNodeProperty& property,
                                               uint8_t* data, uint32_t length) {
  std::lock_guard<std::mutex> hold(lock_);
  Device& device = *handle.device_;
  // The record kind is chosen probe first, then get. A request with neither flag is logged as
  // XuSet, though it is refused below.
  const bool probe = (property.flags & platform::kKsPropertySetSupport) != 0;
  const bool get = (property.flags & platform::kKsPropertyGet) != 0;
  const bool set = (property.flags & platform::kKsPropertySet) != 0;
  VideoRecord record{probe ? VideoCall::Probe
                     : get ? VideoCall::XuGet
                           : VideoCall::XuSet,
                     device.path8,
                     property.set,
                     property.nodeId,
                     property.id,
                     {},
                     {},
                     platform::kKsOk};
  // Set data is logged as the caller sent it, before any unit sees it.
  if (set && !probe) record.bytes.assign(data, data + length);

  // Runs before any check, so even a malformed request counts toward faults and costs the latency.
  const bool faulted = Faulted(device, property.id);
  // A nodeId past the last node gives no node, and so kKsSetNotFound once the argument checks
  // pass.
  const VideoNode* node = property.nodeId < device.function.nodes.size()
                              ? &device.function.nodes[property.nodeId]
                              : nullptr;
  const bool carriesSet = node != nullptr && node->type == platform::kNodeTypeDevSpecific &&
                          node->unit != XuKind::None && SetOfUnit(node->unit) == property.set;
  platform::KsStatus status = platform::kKsOk;
  // The checks run in order: a dead handle or fault, then bad arguments, then a set the node does
  // not carry. A probe that passes them all succeeds without reaching a unit, which is how an
  // Etron node answers only its probe.
  if (!Alive(handle) || faulted) {
    status = platform::kKsDeviceGone;
  } else if (!device.function.propertyControl ||
             (property.flags & platform::kKsPropertyTopology) == 0 || probe + get + set != 1) {
    status = platform::kKsInvalidArgument;
  } else if (!carriesSet) {
    status = platform::kKsSetNotFound;
  } else if (!probe) {
    bool ok = false;
    // Etron and Foreign nodes, and a decoy's nodes, reach neither branch, so ok stays false and
    // the answer is kKsFail.
    if (node->unit == XuKind::Vexor && device.vexor) {
      ok = get ? device.vexor->Get(property.id, data, length)
               : device.vexor->Set(property.id, data, length);
    } else if (node->unit == XuKind::Aveo && device.aveo) {
      ok = get ? device.aveo->Get(property.id, data, length)
               : device.aveo->Set(property.id, data, length);
    }
    status = ok ? platform::kKsOk : platform::kKsFail;
  }
  // A get logs whatever the buffer holds after handling, failed gets too.
  if (get && !probe) record.bytes.assign(data, data + length);
  record.status = status;
  if (!platform::KsSucceeded(status)) ++counters_.failed;
  Record(std::move(record));
  return status;
}

platform::KsStatus SimVideoSystem::DeviceRequest(SimVideoDevice& handle, uint8_t* frame,
                                                 uint32_t length) {
  std::lock_guard<std::mutex> hold(lock_);
  Device& device = *handle.device_;
  // The header is the 16-byte set GUID, the 32-bit property id at offset 16, and the flags at
  // offset 20.
  constexpr uint32_t kHeader = 24;
  // A frame this short is counted as failed, but it is not logged and it neither advances the
  // clock nor counts toward faults.
  if (length < kHeader) {
    ++counters_.failed;
    return platform::kKsInvalidArgument;
  }
  const platform::Guid set = platform::GuidFromBytes(frame);
  const uint32_t id = Read32(frame + 16);
  const uint32_t flags = Read32(frame + 20);
  // Get only when the flags are exactly the get flag. Anything else is logged as PropSet and is
  // refused below unless it is exactly the set flag.
  const bool get = flags == platform::kKsPropertyGet;
  VideoRecord record{get ? VideoCall::PropGet : VideoCall::PropSet,
                     device.path8,
                     set,
                     0,
                     id,
                     {},
                     {},
                     platform::kKsOk};
  // A get keeps the frame as sent. bytes, filled below, holds the frame after handling for every
  // request.
  if (get) record.sent.assign(frame, frame + length);

  const bool faulted = Faulted(device, id);
  platform::KsStatus status = platform::kKsOk;
  if (!Alive(handle) || faulted) {
    status = platform::kKsDeviceGone;
  } else if (!device.function.propertyControl ||
             (flags != platform::kKsPropertyGet && flags != platform::kKsPropertySet)) {
    status = platform::kKsInvalidArgument;
  } else if (set == platform::SYS_PROPSET_GUID && device.sys) {
    status = device.sys->Request(id, get, frame, length) ? platform::kKsOk : platform::kKsFail;
  } else if (set == platform::BDA_PROPSET_GUID && device.bda) {
    status = device.bda->Request(id, get, frame, length) ? platform::kKsOk : platform::kKsFail;
  } else {
    status = platform::kKsSetNotFound;
  }
  record.bytes.assign(frame, frame + length);
  record.status = status;
  if (!platform::KsSucceeded(status)) ++counters_.failed;
  Record(std::move(record));
  return status;
}

}  // namespace sim
