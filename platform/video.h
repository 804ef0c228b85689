#pragma once
// Video devices: the camera's video function as the kernel-streaming property interface
// reaches it. Five abilities: list the devices of a category, open one by its path, list its
// topology nodes, send a property request to a node, and send one to the device as a whole.
//
// Results are statuses in the manner of Windows HRESULTs: 0 (kKsOk) is success, other
// non-negative values are successes that say something more (kKsFalse), negative values are
// failures.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/guid.h"

namespace platform {

using KsStatus = int32_t;

inline constexpr KsStatus kKsOk = 0;
inline constexpr KsStatus kKsFalse = 1;
inline constexpr KsStatus kKsFail = static_cast<KsStatus>(0x80004005u);
inline constexpr KsStatus kKsUnexpected = static_cast<KsStatus>(0x8000FFFFu);
inline constexpr KsStatus kKsInvalidArgument = static_cast<KsStatus>(0x80070057u);
// The system refused this user the device.
inline constexpr KsStatus kKsAccessDenied = static_cast<KsStatus>(0x80070005u);
// The node or device does not carry the property set asked for.
inline constexpr KsStatus kKsSetNotFound = static_cast<KsStatus>(0x80070492u);
// The device went away, or the request failed on its way.
inline constexpr KsStatus kKsDeviceGone = static_cast<KsStatus>(0x8007001Fu);

constexpr bool KsSucceeded(KsStatus status) {
  return status >= 0;
}

// Flags of a property request.
inline constexpr uint32_t kKsPropertyGet = 0x00000001;
inline constexpr uint32_t kKsPropertySet = 0x00000002;
inline constexpr uint32_t kKsPropertySetSupport = 0x00000100;  // does the target carry Set?
inline constexpr uint32_t kKsPropertyTopology = 0x10000000;    // addressed to a node

// A property request to one topology node: 32 bytes on the wire, in this order, each field
// little-endian and the set in the GUID wire form.
struct KsNodeProperty {
  Guid set;
  uint32_t id = 0;  // the property, or the control selector of an extension unit
  uint32_t flags = 0;
  uint32_t nodeId = 0;
  uint32_t reserved = 0;
};

// One device of a category as the system describes it. A value the system cannot read is
// absent.
struct VideoDeviceEntry {
  std::optional<std::u16string> friendlyName;
  std::optional<std::u16string> devicePath;
};

// An opened device: the capture filter with its topology and property interfaces. The
// destructor releases it.
class VideoDevice {
 public:
  virtual ~VideoDevice() = default;

  // The type of each topology node, by node index; a type that cannot be read is the null
  // GUID. False when the device has no topology to ask.
  virtual bool TopologyNodes(std::vector<Guid>& types) = 0;

  // Whether the device takes property requests at all.
  virtual bool HasPropertyControl() = 0;

  // One request to a node. A GET fills data[0..length-1]; a SET sends it. A support probe
  // (kKsPropertySetSupport) has no data and answers kKsOk exactly when the node carries the
  // set.
  virtual KsStatus NodeProperty(const KsNodeProperty& property, uint8_t* data, uint32_t length) = 0;

  // One request to the device as a whole. frame is both the property and its data: it begins
  // with the set (16 bytes), the id and the flags (4 each); the device answers in the same
  // frame.
  virtual KsStatus DeviceProperty(uint8_t* frame, uint32_t length) = 0;
};

// Why a device could not be opened, for a caller that found no camera.
struct VideoAccessFailure {
  bool denied = false;  // the system refused this user the device
  std::string node;     // the device node, as the user knows it ("/dev/bus/usb/001/005")
  std::string reason;   // the system's own words
};

class VideoSystem {
 public:
  virtual ~VideoSystem() = default;

  // The last refusal of a device to this user since the last listing; denied is false when
  // there was none or the system cannot tell.
  virtual VideoAccessFailure LastAccessFailure() const { return {}; }

  // The devices of one category, in the system's enumeration order. kKsOk when listed,
  // kKsFalse when the category has no device, a failure when it cannot be listed; a device
  // whose description cannot be read at all ends the list with that failure, the entries
  // before it kept.
  virtual KsStatus ListCategory(const Guid& category, std::vector<VideoDeviceEntry>& entries) = 0;

  // Opens the first device of the category whose device path (for a device without one, its
  // friendly name) equals key exactly. kKsOk and a null device when none matches; the
  // listing's failures as ListCategory gives them; a failure when the match cannot be opened.
  virtual KsStatus Open(const Guid& category, const std::u16string& key,
                        std::unique_ptr<VideoDevice>& device) = 0;
};

}  // namespace platform
