#include "platform/linux/uvc_descriptors.h"

namespace platform::linux_backend {
namespace {

constexpr uint8_t kInterfaceDescriptor = 0x04;
constexpr uint8_t kClassInterfaceDescriptor = 0x24;  // CS_INTERFACE
constexpr uint8_t kVcFirstNodeSubtype = 0x02;        // VC_INPUT_TERMINAL
constexpr uint8_t kVcLastNodeSubtype = 0x07;         // VC_ENCODING_UNIT
constexpr size_t kExtensionUnitHead = 20;            // length, type, subtype, id, the 16-byte GUID

}  // namespace

std::optional<std::vector<UvcNode>> VideoControlNodes(const std::vector<uint8_t>& descriptors,
                                                      uint8_t interfaceNumber) {
  bool inside = false;
  std::vector<UvcNode> nodes;
  for (size_t at = 0; at < descriptors.size();) {
    const uint8_t length = descriptors[at];
    // A zero length would never move on; a descriptor past the end is a broken file.
    if (length < 2 || at + length > descriptors.size()) return std::nullopt;
    const uint8_t* d = descriptors.data() + at;
    const uint8_t type = d[1];
    if (type == kInterfaceDescriptor) {
      if (inside) return nodes;  // the next interface ends the class-specific part
      inside = length >= 9 && d[2] == interfaceNumber && d[3] == 0 && d[5] == kVideoClass &&
               d[6] == kVideoControlSubclass;
    } else if (inside && type == kClassInterfaceDescriptor && length >= 4) {
      const uint8_t subtype = d[2];
      // The header and any other class-specific descriptor are not nodes.
      if (subtype >= kVcFirstNodeSubtype && subtype <= kVcLastNodeSubtype) {
        UvcNode node{subtype, d[3], std::nullopt};
        if (subtype == kVcExtensionUnit) {
          if (length < kExtensionUnitHead) return std::nullopt;
          node.extensionCode = GuidFromBytes(d + 4);
        }
        nodes.push_back(node);
      }
    }
    at += length;
  }
  if (inside) return nodes;
  return std::nullopt;
}

}  // namespace platform::linux_backend
