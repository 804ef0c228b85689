#pragma once
// The VideoControl interface of a USB video function as its descriptors describe it: the
// units and terminals of its class-specific descriptors, in descriptor order. They are the
// function's topology nodes; an extension unit is a device-specific node whose property set is
// its guidExtensionCode.
//
// Descriptors as the kernel keeps them in sysfs: the device descriptor (18 bytes), then the raw
// configuration descriptors, each followed by its interface, endpoint and class-specific ones.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/guid.h"

namespace platform::linux_backend {

inline constexpr uint8_t kVideoClass = 0x0E;
inline constexpr uint8_t kVideoControlSubclass = 0x01;

struct UvcNode {
  uint8_t subtype = 0;  // VC_INPUT_TERMINAL 2 ... VC_EXTENSION_UNIT 6, VC_ENCODING_UNIT 7
  uint8_t id = 0;       // bTerminalID or bUnitID
  std::optional<Guid> extensionCode;  // extension units only
};

inline constexpr uint8_t kVcExtensionUnit = 0x06;

// The units and terminals that follow the VideoControl interface descriptor of interface
// number interfaceNumber (alternate setting 0) in the descriptors, up to the next interface.
// Nothing when no such interface is there or a descriptor is cut short or overruns the data.
std::optional<std::vector<UvcNode>> VideoControlNodes(const std::vector<uint8_t>& descriptors,
                                                      uint8_t interfaceNumber);

}  // namespace platform::linux_backend
