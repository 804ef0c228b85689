// The video-stack discoveries: listing, finding a device by path, probing its extension units,
// and filling the slots.

#include "device/video_discovery.h"

#include <algorithm>
#include <cstdint>

#include "device/device_transaction.h"
#include "device/dispatch.h"
#include "device/lib_trace.h"
#include "device/library_state.h"
#include "device/sys_property_transport.h"
#include "device/vexor_xu_transport.h"
#include "device/video_slot_merge.h"
#include "platform/services.h"
#include "platform/utf16.h"
#include "platform/video_guids.h"

namespace {

using platform::Guid;
using platform::VideoDevice;

// Seven char16 units; FindCaptureFilter opens only paths that begin with them.
constexpr char16_t kUsbPathPrefix[] = u"\\\\?\\usb";
constexpr size_t kUsbPathPrefixLength = 7;
// A slot keeps the whole path, or the camera is not taken: a cut path could match another
// camera's.
constexpr size_t kSlotPathCapacity = sizeof(DeviceSlot::devicePath) / sizeof(char16_t) - 1;

std::string Text(const std::u16string& text) {
  return platform::Utf8FromUtf16(text);
}

// Runs to the first NUL, or to the end of the array when there is none.
std::u16string SlotPath(const DeviceSlot& slot) {
  const auto* end = std::find(std::begin(slot.devicePath), std::end(slot.devicePath), u'\0');
  return std::u16string(std::begin(slot.devicePath), end);
}

// The array is cleared first so a shorter path leaves no tail of the old one; the capacity keeps
// the last unit NUL.
void SetSlotPath(DeviceSlot& slot, const std::u16string& path) {
  std::fill(std::begin(slot.devicePath), std::end(slot.devicePath), u'\0');
  std::copy_n(path.begin(), std::min(path.size(), kSlotPathCapacity), slot.devicePath);
}

// The pointer value is cut to unsigned for the trace text only.
unsigned HandleText(DeviceHandle handle) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle));
}

// Walks the filter's topology nodes and asks only the device-specific ones; nodeField is written
// only on success. A filter without property control fails at its first device-specific node. With
// firstNodeOnly, the probe gives up after the first device-specific node that does not carry the
// set.
bool ProbeUnit(VideoDevice& filter, const Guid& set, uint32_t& nodeField, bool firstNodeOnly) {
  std::vector<Guid> types;
  if (!filter.TopologyNodes(types) || types.empty()) return false;
  for (size_t i = 0; i < types.size(); ++i) {
    if (types[i] != platform::kNodeTypeDevSpecific) continue;
    if (!filter.HasPropertyControl()) return false;
    platform::KsNodeProperty support;
    support.set = set;
    support.flags = platform::kKsPropertySetSupport | platform::kKsPropertyTopology;
    support.nodeId = static_cast<uint32_t>(i);
    // Only S_OK itself says the node carries the set; other success codes do not.
    if (filter.NodeProperty(support, nullptr, 0) == platform::kKsOk) {
      nodeField = static_cast<uint32_t>(i);
      return true;
    }
    if (firstNodeOnly) return false;
  }
  return false;
}

// Holds an opened filter and what was learned about it until MergeIntoSlots moves the device into
// the library.
struct VideoCandidate {
  std::u16string path;
  std::unique_ptr<VideoDevice> device;
  uint32_t subtype = 0;
  uint8_t chipGen = 0;
};

// Which unit the filter carries, tried in the order Vexor, Aveo, Etron; false for none.
bool IdentifyUnit(VideoDevice& filter, VideoCandidate& candidate) {
  LibraryState& lib = Library();
  const std::string path = Text(candidate.path);
  // The order decides a filter that carries more than one set. Node fields are library-wide, so
  // each successful probe overwrites what the previous camera left. Only Vexor cameras get a
  // chip-generation read; the others keep 0.
  if (ProbeVexorXu(filter)) {
    candidate.subtype = kSubtypeVexor;
    vidxu_GetChipGen(&filter, candidate.chipGen);  // a failed read leaves generation 0
    LibTrace("Get Vexor UVC Device : %s", path.c_str());
  } else if (ProbeAveoXu(filter)) {
    candidate.subtype = kSubtypeAveo;
    LibTrace("Get 6140 UVC Device : %s", path.c_str());
  } else if (ProbeEtronXu(filter)) {
    candidate.subtype = kSubtypeEtron;
    LibTrace("Get 1 Etron UVC Device");
    LibTrace("Etron Node Id:%d", static_cast<int>(lib.etronNode));
  } else {
    return false;
  }
  lib.kind = DeviceKind::VideoClass;
  return true;
}

// Puts the cameras found into the slots, each keeping its index where the previous
// enumeration knew it.
void MergeIntoSlots(std::vector<VideoCandidate>& candidates) {
  // PlaceVideoCandidates matches the previous slots' paths with the new ones and gives one
  // placement per slot. Slot k receives its candidate's device, and when keepSlotDetails is set,
  // the slot keeps its old path, subtype and generation. The count is remembered for the next
  // enumeration.
  LibraryState& lib = Library();
  std::vector<std::u16string> previousPaths;
  for (int32_t j = 0; j < lib.previousVideoCount; ++j) {
    previousPaths.push_back(SlotPath(lib.slots[static_cast<size_t>(j)]));
  }
  std::vector<std::u16string> candidatePaths;
  for (const VideoCandidate& candidate : candidates) candidatePaths.push_back(candidate.path);

  const std::vector<SlotPlacement> placements = PlaceVideoCandidates(previousPaths, candidatePaths);
  for (size_t k = 0; k < placements.size(); ++k) {
    VideoCandidate& candidate = candidates[static_cast<size_t>(placements[k].candidate)];
    DeviceSlot& slot = lib.slots[k];
    // Assigning replaces and destroys the device held there before; slot.device only borrows the
    // pointer.
    lib.video[k] = std::move(candidate.device);
    slot.device = lib.video[k].get();
    if (!placements[k].keepSlotDetails) {
      SetSlotPath(slot, candidate.path);
      slot.subtype = candidate.subtype;
      slot.chipGen = candidate.chipGen;
    }
  }
  lib.deviceCount = static_cast<int32_t>(placements.size());
  lib.previousVideoCount = lib.deviceCount;
}

// Gives slot deviceCount the device of a vendor property-set discovery.
void TakeVendorDevice(std::unique_ptr<VideoDevice>& device, uint8_t chipGen) {
  LibraryState& lib = Library();
  // Callers check SlotsFull first. Path and subtype are left as they were.
  const auto k = static_cast<size_t>(lib.deviceCount);
  lib.video[k] = std::move(device);
  lib.slots[k].device = lib.video[k].get();
  lib.slots[k].chipGen = chipGen;
  ++lib.deviceCount;
}

// Undoes a vendor discovery that took devices but cannot have the library mutex: without it no
// operation could run.
bool AbandonVendorDiscovery() {
  // Returns false so callers can return its result directly.
  LibraryState& lib = Library();
  for (int32_t i = 0; i < lib.deviceCount; ++i) {
    lib.video[static_cast<size_t>(i)].reset();
    lib.slots[static_cast<size_t>(i)].device = nullptr;
  }
  lib.deviceCount = 0;
  lib.kind = DeviceKind::None;
  return false;
}

bool SlotsFull(const char* tag) {
  if (Library().deviceCount < kMaxDevices) return false;
  LibTrace("%s: all %d slots taken, further devices are not probed", tag, kMaxDevices);
  return true;
}

}  // namespace

// Only entries with a friendly name are kept, and a missing path becomes empty. kKsFalse becomes
// kKsUnexpected, and any other success code becomes kKsOk. Entries are copied whatever the status.
platform::KsStatus ListDevicesInCategory(const Guid& category, std::vector<DeviceListEntry>& list) {
  list.clear();
  platform::VideoSystem* video = platform::CurrentServices().video;
  if (video == nullptr) return platform::kKsUnexpected;  // no video stack: nothing to list
  std::vector<platform::VideoDeviceEntry> entries;
  const platform::KsStatus status = video->ListCategory(category, entries);
  if (status == platform::kKsFalse) return platform::kKsUnexpected;
  for (const platform::VideoDeviceEntry& entry : entries) {
    if (!entry.friendlyName) continue;
    list.push_back({*entry.friendlyName, entry.devicePath.value_or(std::u16string())});
  }
  return platform::KsSucceeded(status) ? platform::kKsOk : status;
}

platform::KsStatus FindCaptureFilter(const Guid& category, const std::u16string& path,
                                     std::unique_ptr<VideoDevice>& filter) {
  filter.reset();
  // A path not starting with the USB prefix is refused without opening anything.
  if (path.compare(0, kUsbPathPrefixLength, kUsbPathPrefix) != 0) return platform::kKsFail;
  platform::VideoSystem* video = platform::CurrentServices().video;
  if (video == nullptr) return platform::kKsUnexpected;
  const platform::KsStatus status = video->Open(category, path, filter);
  return status == platform::kKsFalse ? platform::kKsUnexpected : status;
}

bool ProbeVexorXu(VideoDevice& filter) {
  return ProbeUnit(filter, platform::VEXOR_XU_GUID, Library().vexorNode, true);
}

bool ProbeAveoXu(VideoDevice& filter) {
  return ProbeUnit(filter, platform::AVEO_XU_GUID, Library().aveoNode, false);
}

bool ProbeEtronXu(VideoDevice& filter) {
  return ProbeUnit(filter, platform::ETRON_XU_GUID, Library().etronNode, false);
}

// The mutex is created, then waited on for kMutexWaitMs; on timeout, the handle is dropped and
// initFoundMutexHeld is set for InitFoundMutexHeld. Once held, it covers listing, probing and
// merging, and it is released before the result is known.
bool EnumVideoDevice() {
  static const char kTag[] = "EnumVideoDevice";
  LibraryState& lib = Library();
  if (!CreateLibraryMutex()) return false;
  if (!WaitLibraryMutex(kMutexWaitMs)) {
    lib.mutex.reset();  // another process holds it: nothing is listed and nothing kept
    lib.initFoundMutexHeld = true;
    return false;
  }

  std::vector<DeviceListEntry> list;
  ListDevicesInCategory(platform::kVideoInputDeviceCategory, list);
  LibTrace("EnumVideoDevice found %d Cap Filters", static_cast<int>(list.size()));

  // The mutex stays held for the whole enumeration, so the chip-generation reads run under it.
  std::vector<VideoCandidate> candidates;
  for (const DeviceListEntry& entry : list) {
    if (candidates.size() == static_cast<size_t>(kMaxDevices)) {
      LibTrace("%s: all %d slots taken, further devices are not probed", kTag, kMaxDevices);
      break;
    }
    std::unique_ptr<VideoDevice> filter;
    FindCaptureFilter(platform::kVideoInputDeviceCategory, entry.devicePath, filter);
    if (!filter) continue;
    // The path is checked only after opening; continue destroys the filter.
    if (entry.devicePath.size() > kSlotPathCapacity) {
      LibTrace("%s: a device path of %d characters does not fit a slot; device skipped", kTag,
               static_cast<int>(entry.devicePath.size()));
      continue;
    }
    VideoCandidate candidate;
    candidate.path = entry.devicePath;
    // A filter with no known unit is destroyed at the end of the iteration.
    if (!IdentifyUnit(*filter, candidate)) continue;
    candidate.device = std::move(filter);
    candidates.push_back(std::move(candidate));
  }

  // Runs even with no candidates, which resets deviceCount to 0.
  MergeIntoSlots(candidates);
  ReleaseLibraryMutex();
  if (lib.deviceCount == 0) {
    lib.kind = DeviceKind::None;
    lib.mutex.reset();
    return false;
  }
  LibTrace("Found UVC Device:%d Mutex:%x", lib.previousVideoCount,
           lib.mutexAlreadyExisted ? 1u : 0u);
  return true;
}

// Nothing is locked during this discovery; the mutex is only created once a device was taken, and
// failing that undoes everything. A device must answer a SYS read of register 0x000A to be taken.
// A failed generation read leaves 0.
bool EnumSysDevice() {
  LibraryState& lib = Library();
  std::vector<DeviceListEntry> list;
  ListDevicesInCategory(platform::kVideoInputDeviceCategory, list);
  lib.deviceCount = 0;
  lib.kind = DeviceKind::VendorVideo;
  for (const DeviceListEntry& entry : list) {
    if (SlotsFull("EnumSysDevice")) break;
    std::unique_ptr<VideoDevice> device;
    FindCaptureFilter(platform::kVideoInputDeviceCategory, entry.devicePath, device);
    if (!device || !device->HasPropertyControl()) continue;
    RegRequest probe{0x000A, 1, 0};
    if (!vidsys_RegRead(device.get(), probe)) continue;
    uint8_t chipGen = 0;
    vidsys_GetChipGen(device.get(), chipGen);
    TakeVendorDevice(device, chipGen);
  }
  if (lib.deviceCount == 0) {
    lib.kind = DeviceKind::None;
    return false;
  }
  if (!CreateLibraryMutex()) return AbandonVendorDiscovery();
  LibTrace("Found SYS Device");
  return true;
}

// The kind is set first because DispatchRegRead routes the probe by it. Receiver components are
// asked first, and the mutex is created after each device taken.
bool EnumBdaDevice() {
  LibraryState& lib = Library();
  lib.deviceCount = 0;
  lib.kind = DeviceKind::BdaVendor;  // the probe goes through the BDA row of the routing

  // One pass over a category; false when the library mutex cannot be had.
  const auto pass = [&lib](const Guid& category, bool videoInputPass) {
    std::vector<DeviceListEntry> list;
    ListDevicesInCategory(category, list);
    for (const DeviceListEntry& entry : list) {
      if (SlotsFull("EnumBdaDevice")) break;
      std::unique_ptr<VideoDevice> device;
      FindCaptureFilter(category, entry.devicePath, device);
      if (!device || !device->HasPropertyControl()) continue;
      RegRequest probe{0x000A, 1, 0};
      if (!DispatchRegRead(device.get(), probe)) continue;
      TakeVendorDevice(device, 0);
      if (!CreateLibraryMutex()) return false;
      if (videoInputPass) {
        // The handle printed is slot 0's, not the newest one.
        LibTrace("Found BDA Device Num:%d DeviceHandle:0x%X", lib.deviceCount - 1,
                 HandleText(lib.slots[0].device));
      }
    }
    return true;
  };

  if (!pass(platform::kBdaReceiverComponentCategory, false)) return AbandonVendorDiscovery();
  // Receivers were found, so the video-input pass is skipped.
  if (lib.deviceCount > 0) {
    LibTrace("Found BDA Device Handle:0x%X", HandleText(lib.slots[0].device));
    return true;
  }
  // Video capture devices are asked only when no receiver component answered.
  if (!pass(platform::kVideoInputDeviceCategory, true)) return AbandonVendorDiscovery();
  if (lib.deviceCount == 0) {
    lib.kind = DeviceKind::None;
    return false;
  }
  return true;
}
