/*
 * Reads and writes the editable UVC defaults as little-endian 16-bit values at each field's
 * offset, leaving the other bytes of the block untouched; the static_assert keeps every high byte
 * inside the block.
 */
#include "ui/uvc_default_fields.h"

namespace ui {

// Every value's high byte lies inside the block too.
static_assert([] {
  for (const UvcDefaultField& field : kUvcDefaultFields) {
    if (field.offset + 1 >= kUvcDefaultsSize) return false;
  }
  return true;
}());

uint16_t ReadUvcDefault(const uint8_t (&defaults)[kUvcDefaultsSize], const UvcDefaultField& field) {
  // Low byte first: bytes 0x34, 0x12 read as 0x1234.
  return static_cast<uint16_t>(defaults[field.offset] | defaults[field.offset + 1] << 8);
}

void WriteUvcDefault(uint8_t (&defaults)[kUvcDefaultsSize], const UvcDefaultField& field,
                     uint16_t value) {
  defaults[field.offset] = static_cast<uint8_t>(value);
  defaults[field.offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace ui
