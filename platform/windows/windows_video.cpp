/*
 * Lists, opens and queries kernel-streaming video filters through COM. ForEachDevice walks the
 * system device enumerator for a category and reads each device's description from its property
 * bag. ListCategory and Open both drive it with a visitor: the first collects every entry, the
 * second stops at the first device whose path, or failing that whose friendly name, equals the
 * key, and binds it as a filter. WindowsVideoDevice then holds that filter and the topology and
 * control interfaces it offers, and turns requests into KsProperty calls. An access-denied bind is
 * recorded under the lock for LastAccessFailure, and each listing clears it.
 */
#include "platform/windows/windows_video.h"

#include <functional>
#include <optional>

#include "platform/utf16.h"
#include "platform/video_guids.h"
#include "platform/windows/ks_topology_info.h"
#include "platform/windows/windows_error.h"

namespace platform::windows_backend {
namespace {

// The status a request gets when the filter offered no property control, the same HRESULT
// QueryInterface reports for a missing interface.
constexpr KsStatus kNoInterface = static_cast<KsStatus>(0x80004002u);  // E_NOINTERFACE

// Releases a COM interface at the end of a scope.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  // Only a non-null pointer is released, so destroying an empty ComPtr does nothing.
  ~ComPtr() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  // Copying is deleted because two copies would both release the single reference held.
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  // Use only while empty: the call overwrites the pointer, and a reference already held there
  // would never be released.
  Interface** out() { return &pointer_; }
  void** outVoid() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

// A failed read, a value that is not a string, or a null string gives no value rather than an
// empty one.
std::optional<std::u16string> ReadText(IPropertyBag* bag, const wchar_t* name) {
  VARIANT value;
  VariantInit(&value);
  std::optional<std::u16string> text;
  if (SUCCEEDED(bag->Read(name, &value, nullptr)) && value.vt == VT_BSTR &&
      value.bstrVal != nullptr) {
    // The BSTR's stored length is used rather than a terminator, so embedded null characters are
    // kept.
    text = std::u16string(reinterpret_cast<const char16_t*>(value.bstrVal),
                          SysStringLen(value.bstrVal));
  }
  // Cleared on every path, which frees the BSTR a successful read allocated.
  VariantClear(&value);
  return text;
}

// Calls visit for each device of the category, in the enumerator's order, with its moniker
// and description, until it returns true. kKsFalse when the category has no device; the first
// failure of the enumerator, or of a device's description, ends the walk with that status.
KsStatus ForEachDevice(const Guid& category,
                       const std::function<bool(IMoniker*, const VideoDeviceEntry&)>& visit) {
  const GUID enumClass = WindowsGuid(kSystemDeviceEnumClass);
  const GUID enumInterface = WindowsGuid(kCreateDevEnumInterface);
  ComPtr<ICreateDevEnum> devices;
  HRESULT result =
      CoCreateInstance(enumClass, nullptr, CLSCTX_INPROC_SERVER, enumInterface, devices.outVoid());
  if (FAILED(result)) return result;
  const GUID categoryGuid = WindowsGuid(category);
  ComPtr<IEnumMoniker> monikers;
  result = devices->CreateClassEnumerator(categoryGuid, monikers.out(), 0);
  if (FAILED(result)) return result;
  // A null enumerator is treated the same as S_FALSE, so Next is never called on a missing
  // enumerator.
  if (result == S_FALSE || monikers.get() == nullptr) return kKsFalse;  // no device registered

  const GUID bagInterface = WindowsGuid(kPropertyBagInterface);
  bool any = false;
  for (;;) {
    ComPtr<IMoniker> moniker;
    // Fetches one moniker at a time; S_FALSE or a null moniker means the enumeration is exhausted.
    result = monikers->Next(1, moniker.out(), nullptr);
    if (FAILED(result)) return result;
    if (result != S_OK || moniker.get() == nullptr) break;
    // Set as soon as one device is seen, so a visitor that stops at the first device still gets
    // kKsOk.
    any = true;
    ComPtr<IPropertyBag> bag;
    // A device whose property bag cannot be bound ends the whole walk with that status, and later
    // devices are never seen.
    result = moniker->BindToStorage(nullptr, nullptr, bagInterface, bag.outVoid());
    if (FAILED(result)) return result;
    const VideoDeviceEntry entry{ReadText(bag.get(), L"FriendlyName"),
                                 ReadText(bag.get(), L"DevicePath")};
    // The moniker is released at the end of this iteration, so a visitor that needs the device
    // must bind it during the visit.
    if (visit(moniker.get(), entry)) break;
  }
  // Example: two devices and a visitor that always returns false visit both and give kKsOk; an
  // empty enumeration ends at the first Next and gives kKsFalse.
  return any ? kKsOk : kKsFalse;
}

}  // namespace

// Copies field by field between the two GUID layouts; GuidFromWindows does the reverse, so a round
// trip gives back the same value.
GUID WindowsGuid(const Guid& guid) {
  GUID windows;
  windows.Data1 = guid.data1;
  windows.Data2 = guid.data2;
  windows.Data3 = guid.data3;
  for (size_t i = 0; i < 8; ++i) windows.Data4[i] = guid.data4[i];
  return windows;
}

Guid GuidFromWindows(const GUID& guid) {
  Guid ours;
  ours.data1 = guid.Data1;
  ours.data2 = guid.Data2;
  ours.data3 = guid.Data3;
  for (size_t i = 0; i < 8; ++i) ours.data4[i] = guid.Data4[i];
  return ours;
}

KSP_NODE KspNodeFrom(const KsNodeProperty& property) {
  // Zero-initialised, so any KSP_NODE field not set below is zero.
  KSP_NODE node{};
  node.Property.Set = WindowsGuid(property.set);
  node.Property.Id = property.id;
  node.Property.Flags = property.flags;
  node.NodeId = property.nodeId;
  node.Reserved = property.reserved;
  return node;
}

// Takes its own reference on the filter, so the caller keeps and releases its own; each successful
// query adds one more reference, which the destructor gives back.
WindowsVideoDevice::WindowsVideoDevice(IUnknown* filter) : filter_(filter) {
  filter_->AddRef();
  const GUID topologyInterface = WindowsGuid(kKsTopologyInfoInterface);
  const GUID controlInterface = WindowsGuid(kKsControlInterface);
  // A failed query sets the pointer to null explicitly, and that null marks the interface as
  // absent for every later call.
  if (FAILED(filter_->QueryInterface(topologyInterface, reinterpret_cast<void**>(&topology_)))) {
    topology_ = nullptr;
  }
  if (FAILED(filter_->QueryInterface(controlInterface, reinterpret_cast<void**>(&control_)))) {
    control_ = nullptr;
  }
}

// The interfaces obtained from the filter are released before the filter itself.
WindowsVideoDevice::~WindowsVideoDevice() {
  if (control_ != nullptr) control_->Release();
  if (topology_ != nullptr) topology_->Release();
  filter_->Release();
}

bool WindowsVideoDevice::TopologyNodes(std::vector<Guid>& types) {
  // Cleared first, so a false result leaves types empty.
  types.clear();
  DWORD count = 0;
  if (topology_ == nullptr || FAILED(topology_->get_NumNodes(&count))) return false;
  for (DWORD node = 0; node < count; ++node) {
    GUID type{};
    // A node whose type cannot be read still takes its place as a default-constructed Guid, so
    // each index stays equal to its node id.
    types.push_back(SUCCEEDED(topology_->get_NodeType(node, &type)) ? GuidFromWindows(type)
                                                                    : Guid{});
  }
  return true;
}

bool WindowsVideoDevice::HasPropertyControl() {
  return control_ != nullptr;
}

KsStatus WindowsVideoDevice::NodeProperty(const KsNodeProperty& property, uint8_t* data,
                                          uint32_t length) {
  if (control_ == nullptr) return kNoInterface;
  KSP_NODE node = KspNodeFrom(property);
  ULONG returned = 0;
  // The request size is the whole KSP_NODE, not only its KSPROPERTY, so the node id reaches the
  // driver; the returned byte count is not passed on.
  return control_->KsProperty(&node.Property, sizeof node, data, length, &returned);
}

KsStatus WindowsVideoDevice::DeviceProperty(uint8_t* frame, uint32_t length) {
  if (control_ == nullptr) return kNoInterface;
  // The frame must at least hold a KSPROPERTY, because it is passed both as the request and, with
  // the same length, as the buffer for the reply.
  if (frame == nullptr || length < sizeof(KSPROPERTY)) return kKsInvalidArgument;
  ULONG returned = 0;
  return control_->KsProperty(reinterpret_cast<PKSPROPERTY>(frame), length, frame, length,
                              &returned);
}

KsStatus WindowsVideoSystem::ListCategory(const Guid& category,
                                          std::vector<VideoDeviceEntry>& entries) {
  entries.clear();
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Clears the recorded access failure under the lock, so a failure noted by an earlier Open is
    // dropped once devices are listed again.
    failure_ = {};
  }
  // The visitor never stops the walk, so every device is collected; a failure partway returns its
  // status and keeps the entries gathered so far.
  return ForEachDevice(category, [&entries](IMoniker*, const VideoDeviceEntry& entry) {
    entries.push_back(entry);
    return false;
  });
}

KsStatus WindowsVideoSystem::Open(const Guid& category, const std::u16string& key,
                                  std::unique_ptr<VideoDevice>& device) {
  // Reset first, so any outcome other than a successful bind leaves device empty.
  device.reset();
  HRESULT bound = S_OK;
  const KsStatus listed =
      ForEachDevice(category, [&](IMoniker* moniker, const VideoDeviceEntry& entry) {
        // Matching uses the path when a device has one and the friendly name only otherwise, so a
        // key that is a name never matches a device that reports a path.
        const std::optional<std::u16string>& name =
            entry.devicePath ? entry.devicePath : entry.friendlyName;
        if (!name || *name != key) return false;
        ComPtr<IBaseFilter> filter;
        bound = moniker->BindToObject(nullptr, nullptr, WindowsGuid(kBaseFilterInterface),
                                      filter.outVoid());
        // The new device takes its own reference; the ComPtr then releases the one the bind
        // returned.
        if (SUCCEEDED(bound)) device = std::make_unique<WindowsVideoDevice>(filter.get());
        // Stops at the first match whatever the bind's outcome, so a second device with the same
        // key is never tried.
        return true;
      });
  // An enumeration failure takes precedence over the bind's result.
  if (!KsSucceeded(listed)) return listed;
  if (FAILED(bound)) {
    // Only access denied is recorded; any other bind failure is returned without a note.
    if (bound == E_ACCESSDENIED) {
      std::lock_guard<std::mutex> guard(lock_);
      failure_ = {true, Utf8FromUtf16(key), SystemErrorText(static_cast<uint32_t>(bound))};
    }
    return bound;
  }
  // With no device in the category the result is kKsFalse; a category with devices but no match
  // gives kKsOk and an empty device.
  return listed == kKsFalse ? kKsFalse : kKsOk;
}

VideoAccessFailure WindowsVideoSystem::LastAccessFailure() const {
  // The failure is copied under the lock, so a concurrent Open or listing cannot tear it.
  std::lock_guard<std::mutex> guard(lock_);
  return failure_;
}

}  // namespace platform::windows_backend
