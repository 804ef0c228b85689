// The simulated machine's HID interfaces and the handles they hand out.

#include "sim/sim_hid_system.h"

#include <algorithm>
#include <chrono>

namespace sim {

// One interface the machine lists, either a camera or a decoy. interfaces_ owns each one through a
// unique_ptr, so its address stays fixed for the handles that point at it.
struct SimHidSystem::Interface {
  std::string path;
  std::shared_ptr<Camera> camera;  // null for a decoy
  platform::HidAttributes attributes;
  platform::HidFeatureCaps caps;  // of a decoy; a camera's come from the camera
  bool plugged = true;
  // Bumped at every unplug: handles of an older generation are dead for good.
  uint32_t generation = 0;
  // Reset to zero at an unplug, so handles of an older generation no longer block an exclusive
  // open.
  size_t openHandles = 0;  // of the current generation
  bool heldExclusively = false;
  // Kept apart from the system-wide faults_, which count the transfers of every interface.
  FaultPlan faults;  // its own, counting its transfers alone
};

// A handle handed out by Open. Each call is forwarded to the system, which does its work under
// lock_, and every call fails once the system is destroyed.
class SimHidDevice final : public platform::HidDevice {
 public:
  SimHidDevice(SimHidSystem* system, SimHidSystem::Interface* iface,
               const platform::HidOpenMode& mode)
      : system_(system), iface_(iface), mode_(mode), generation_(iface->generation) {}
  ~SimHidDevice() override {
    // The system drops this handle from devices_ and, when its generation is still current, from
    // the open count.
    if (system_ != nullptr) system_->Close(*this);
  }

  bool GetAttributes(platform::HidAttributes& out) override {
    return system_ != nullptr && system_->Query(*this, &out, nullptr);
  }
  bool GetFeatureCaps(platform::HidFeatureCaps& out) override {
    return system_ != nullptr && system_->Query(*this, nullptr, &out);
  }
  // The system only reads a set's buffer.
  bool SetFeature(const uint8_t* buffer, size_t length) override {
    return system_ != nullptr &&
           system_->Transfer(*this, true, const_cast<uint8_t*>(buffer), length);
  }
  bool GetFeature(uint8_t* buffer, size_t length) override {
    return system_ != nullptr && system_->Transfer(*this, false, buffer, length);
  }

 private:
  friend class SimHidSystem;
  SimHidSystem* system_;  // null once the system is gone
  SimHidSystem::Interface* iface_;
  platform::HidOpenMode mode_;
  // The interface's generation at Open; a later unplug makes the two differ and leaves the handle
  // dead even after a Plug.
  uint32_t generation_;
};

namespace {

constexpr uint16_t kVendorPage = 0xFF00;

platform::HidCapability Value(uint8_t reportId, uint16_t usage) {
  platform::HidCapability cap;
  cap.reportId = reportId;
  cap.usagePage = kVendorPage;
  cap.usage = usage;
  return cap;
}

platform::HidCapability ValueRange(uint8_t reportId, uint16_t usageMin, uint16_t usageMax) {
  platform::HidCapability cap;
  cap.reportId = reportId;
  cap.usagePage = kVendorPage;
  cap.isRange = true;
  cap.usageMin = usageMin;
  cap.usageMax = usageMax;
  return cap;
}

// Feature layouts for decoys. TooManyFeatureItems lists 0x87, 0x93 and a usage range on 0x97;
// CommandReportWithoutData lists only 0x87; the buttons kind adds two button items on report 0x05;
// NoFeatureReports lists none.
platform::HidFeatureCaps DecoyCaps(DecoyKind kind) {
  platform::HidFeatureCaps caps;
  switch (kind) {
    case DecoyKind::NoFeatureReports:
      break;
    case DecoyKind::TooManyFeatureItems:
      caps.values = {Value(0x87, 1), Value(0x93, 2), ValueRange(0x97, 3, 4)};
      break;
    case DecoyKind::CommandReportWithoutData:
      caps.values = {Value(0x87, 1)};
      break;
    case DecoyKind::TooManyFeatureItemsWithButtons:
      caps.values = {Value(0x87, 1), Value(0x93, 2)};
      caps.buttons = {Value(0x05, 1), Value(0x05, 2)};
      break;
  }
  return caps;
}

platform::HidAttributes DecoyAttributes(DecoyKind kind) {
  if (kind == DecoyKind::NoFeatureReports) return {0x046D, 0xC31C, 0x6400};  // a keyboard
  return {0x0483, 0x5750, 0x0200};  // some vendor-defined gadget
}

}  // namespace

SimHidSystem::SimHidSystem(VirtualClock& clock) : clock_(clock) {}

// Handles may outlive the system; clearing their back pointer makes their calls fail and their
// destructors skip Close.
SimHidSystem::~SimHidSystem() {
  std::lock_guard<std::mutex> hold(lock_);
  for (SimHidDevice* device : devices_) device->system_ = nullptr;
}

std::string SimHidSystem::Add(std::unique_ptr<Interface> iface) {
  std::lock_guard<std::mutex> hold(lock_);
  // The index is the count before appending and interfaces are only ever appended, so paths stay
  // unique; the first is sim-hid:0.
  iface->path = "sim-hid:" + std::to_string(interfaces_.size());
  interfaces_.push_back(std::move(iface));
  return interfaces_.back()->path;
}

std::string SimHidSystem::AddCamera(std::shared_ptr<Camera> camera) {
  auto iface = std::make_unique<Interface>();
  iface->attributes = camera->hid().attributes();
  iface->camera = std::move(camera);
  return Add(std::move(iface));
}

std::string SimHidSystem::AddDecoy(DecoyKind kind) {
  auto iface = std::make_unique<Interface>();
  iface->attributes = DecoyAttributes(kind);
  iface->caps = DecoyCaps(kind);
  return Add(std::move(iface));
}

SimHidSystem::Interface* SimHidSystem::Find(const std::string& path) {
  for (auto& iface : interfaces_) {
    if (iface->path == path) return iface.get();
  }
  return nullptr;
}

void SimHidSystem::Unplug(const std::string& path) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Interface* iface = Find(path)) UnplugLocked(*iface);
}

// A second unplug does nothing. The first ends every existing handle's generation, frees the
// interface for a fresh open, and powers the camera off so its pending command and answer are
// lost.
void SimHidSystem::UnplugLocked(Interface& iface) {
  if (!iface.plugged) return;
  iface.plugged = false;
  ++iface.generation;
  iface.openHandles = 0;
  iface.heldExclusively = false;
  if (iface.camera) iface.camera->PowerLoss();
}

void SimHidSystem::UnplugAt(size_t n) {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.UnplugAt(n);
}

void SimHidSystem::FailTransferOn(const std::string& path, size_t n) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Interface* iface = Find(path)) iface->faults.FailOnly(n);
}

void SimHidSystem::UnplugAtOn(const std::string& path, size_t n) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Interface* iface = Find(path)) iface->faults.UnplugAt(n);
}

// Plug only marks the interface present; the camera keeps its powered-off state, and old handles
// stay dead by generation.
void SimHidSystem::Plug(const std::string& path) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Interface* iface = Find(path)) iface->plugged = true;
}

void SimHidSystem::FailTransfer(size_t n) {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.FailOnly(n);
}

void SimHidSystem::FailFrom(size_t n) {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.FailFrom(n);
}

void SimHidSystem::FailReport(uint8_t reportId) {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.FailId(reportId);
}

void SimHidSystem::ClearFaults() {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.Clear();
  for (auto& iface : interfaces_) iface->faults.Clear();
}

void SimHidSystem::HoldTransfer(size_t n) {
  std::lock_guard<std::mutex> hold(lock_);
  holdAt_ = n;
  held_ = false;
}

bool SimHidSystem::WaitUntilHeld() {
  // Returns false if no transfer reached the hold within 10 seconds of real time.
  std::unique_lock<std::mutex> hold(lock_);
  return holdChanged_.wait_for(hold, std::chrono::seconds(10), [this] { return held_; });
}

void SimHidSystem::ReleaseHold() {
  std::lock_guard<std::mutex> hold(lock_);
  // Zero means no hold, which satisfies the held transfer's wait and lets it go on.
  holdAt_ = 0;
  held_ = false;
  holdChanged_.notify_all();
}

void SimHidSystem::SetLatencyMs(uint32_t milliseconds) {
  std::lock_guard<std::mutex> hold(lock_);
  latencyMs_ = milliseconds;
}

std::vector<TransferRecord> SimHidSystem::Log() const {
  std::lock_guard<std::mutex> hold(lock_);
  return log_;
}

std::vector<TransferRecord> SimHidSystem::FeatureLog() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<TransferRecord> features;
  // Keeps only feature transfers, dropping the list, open, query and close entries.
  for (const TransferRecord& record : log_) {
    if (record.kind == CallKind::SetFeature || record.kind == CallKind::GetFeature) {
      features.push_back(record);
    }
  }
  return features;
}

TransferCounters SimHidSystem::Counters() const {
  std::lock_guard<std::mutex> hold(lock_);
  return counters_;
}

void SimHidSystem::SetLogging(bool enabled) {
  std::lock_guard<std::mutex> hold(lock_);
  logging_ = enabled;
}

void SimHidSystem::ClearLog() {
  std::lock_guard<std::mutex> hold(lock_);
  log_.clear();
  counters_ = {};
}

bool SimHidSystem::ListInterfaces(std::vector<std::string>& paths) {
  std::lock_guard<std::mutex> hold(lock_);
  paths.clear();
  for (const auto& iface : interfaces_) {
    if (iface->plugged) paths.push_back(iface->path);
  }
  // List, open, query and close entries are logged whatever SetLogging says; only transfers follow
  // logging_.
  log_.push_back({CallKind::List, {}, {}, true});
  return true;
}

std::unique_ptr<platform::HidDevice> SimHidSystem::Open(const std::string& path,
                                                        const platform::HidOpenMode& mode) {
  std::lock_guard<std::mutex> hold(lock_);
  Interface* iface = Find(path);
  // Refused when the path is unknown, unplugged or held exclusively, or when an exclusive open
  // finds any handle already open.
  const bool ok = iface != nullptr && iface->plugged && !iface->heldExclusively &&
                  !(mode.exclusive && iface->openHandles > 0);
  log_.push_back({CallKind::Open,
                  path,
                  {uint8_t{mode.read}, uint8_t{mode.write}, uint8_t{mode.exclusive}},
                  ok});
  if (!ok) return nullptr;
  auto device = std::make_unique<SimHidDevice>(this, iface, mode);
  ++iface->openHandles;
  // A shared open gets this far only when heldExclusively is already false, so this line only
  // matters for an exclusive open.
  iface->heldExclusively = mode.exclusive;
  devices_.push_back(device.get());
  return device;
}

bool SimHidSystem::Alive(const SimHidDevice& device) const {
  return device.iface_->plugged && device.generation_ == device.iface_->generation;
}

bool SimHidSystem::Query(SimHidDevice& device, platform::HidAttributes* attributes,
                         platform::HidFeatureCaps* caps) {
  std::lock_guard<std::mutex> hold(lock_);
  Interface& iface = *device.iface_;
  const bool ok = Alive(device);
  if (ok && attributes != nullptr) *attributes = iface.attributes;
  // A camera's caps are asked of its HidCamera at each query; the log kind depends on which
  // pointer was passed.
  if (ok && caps != nullptr) *caps = iface.camera ? iface.camera->hid().FeatureCaps() : iface.caps;
  log_.push_back({attributes != nullptr ? CallKind::GetAttributes : CallKind::GetFeatureCaps,
                  iface.path,
                  {},
                  ok});
  return ok;
}

bool SimHidSystem::Transfer(SimHidDevice& device, bool set, uint8_t* buffer, size_t length) {
  std::unique_lock<std::mutex> hold(lock_);
  // n is the number the system-wide plan's Count gives this transfer. If HoldTransfer(n) named it,
  // the transfer stops here with lock_ released until ReleaseHold.
  const size_t n = faults_.Count();
  if (n == holdAt_) {
    held_ = true;
    holdChanged_.notify_all();
    holdChanged_.wait(hold, [this] { return holdAt_ == 0; });
  }
  Interface& iface = *device.iface_;
  const size_t own = iface.faults.Count();
  // The unplug happens before the call, so the Nth request itself finds its handle dead and fails,
  // as every later one does.
  if (faults_.UnplugsAt(n) || iface.faults.UnplugsAt(own)) UnplugLocked(iface);
  // Virtual time passes for every transfer, failed ones included.
  clock_.Advance(latencyMs_);
  const uint8_t reportId = length > 0 ? buffer[0] : 0;  // a get's answer overwrites byte 0

  // A handle opened with neither read nor write access fails every transfer.
  const bool access = device.mode_.read || device.mode_.write;
  const std::optional<uint32_t> faultId =
      length > 0 ? std::optional<uint32_t>(buffer[0]) : std::nullopt;
  // A fault, by request number or by report id, in either plan fails the transfer without it
  // reaching the camera.
  const bool faulted = faults_.Takes(n, faultId) || iface.faults.Takes(own, faultId);
  // A decoy has no camera, so its transfers always fail.
  bool ok = Alive(device) && access && !faulted && iface.camera != nullptr;
  if (ok) {
    ok = set ? iface.camera->hid().SetFeature(buffer, length)
             : iface.camera->hid().GetFeature(buffer, length);
  }

  // A failed transfer still counts as a set or a get, and is counted as failed as well.
  ++(set ? counters_.sets : counters_.gets);
  if (!ok) ++counters_.failed;
  if (logging_)
    log_.push_back({set ? CallKind::SetFeature : CallKind::GetFeature, iface.path,
                    std::vector<uint8_t>(buffer, buffer + length), ok, reportId});
  return ok;
}

void SimHidSystem::Close(SimHidDevice& device) {
  std::lock_guard<std::mutex> hold(lock_);
  Interface& iface = *device.iface_;
  if (device.generation_ == iface.generation) {  // an unplug already forgot older handles
    --iface.openHandles;
    if (device.mode_.exclusive) iface.heldExclusively = false;
  }
  devices_.erase(std::find(devices_.begin(), devices_.end(), &device));
  log_.push_back({CallKind::Close, iface.path, {}, true});
}

}  // namespace sim
