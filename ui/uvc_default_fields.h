#pragma once
// The UVC control defaults an engineer edits, where they lie in the identity record's 30
// uvcDefaults bytes: unsigned 16-bit little-endian values at unaligned offsets. The bytes
// between them belong to other controls and are carried unchanged by every edit.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "device/vxVidHidCls.h"

namespace ui {

struct UvcDefaultField {
  std::string_view name;  // as the command line names it: "brightness"
  size_t offset;          // of the low byte in DeviceInfo::uvcDefaults
};

// In the order the EEPROM settings panel shows them.
inline constexpr std::array<UvcDefaultField, 7> kUvcDefaultFields = {{
    {"brightness", 11},
    {"contrast", 13},
    {"hue", 18},
    {"saturation", 21},
    {"sharpness", 23},
    {"gamma", 25},
    {"gain", 15},
}};

inline constexpr size_t kUvcDefaultsSize = sizeof(DeviceInfo::uvcDefaults);

uint16_t ReadUvcDefault(const uint8_t (&defaults)[kUvcDefaultsSize], const UvcDefaultField& field);
void WriteUvcDefault(uint8_t (&defaults)[kUvcDefaultsSize], const UvcDefaultField& field,
                     uint16_t value);

}  // namespace ui
