#pragma once
// The camera's side of the Aveo extension unit: one control, selector 2, that takes and
// returns 32-byte command frames (bytes not listed are 0).
//
//   SET 01 addr-low addr-high                  latches a register address; the GET that
//                                              follows returns bytes 1, 2 = its 16-bit value
//   SET 03 value-low value-high                writes 16 bits at the latched address
//   SET 05 data 0 sub-a sub-b slave mode       I2C write of one data byte after the
//                                              sub-address
//   SET E0 0 0 sub-a sub-b slave mode          I2C read of one byte after the sub-address;
//                                              the GET that follows returns it in byte 1
//
// The mode byte's bit 4 marks a two-byte sub-address (sub-b is its high byte, sent first);
// without it the sub-address is the one byte sub-a. An I2C transfer the slave refuses fails
// its SET.

#include <cstdint>

#include "sim/chip.h"

namespace sim {

class AveoXuCamera {
 public:
  explicit AveoXuCamera(Chip& chip) : chip_(chip) {}

  bool Set(uint32_t selector, const uint8_t* data, uint32_t length);
  bool Get(uint32_t selector, uint8_t* data, uint32_t length);

 private:
  static constexpr uint32_t kFrame = 32;

  Chip& chip_;
  uint16_t address_ = 0;
  bool replyReady_ = false;
  uint8_t reply_[kFrame] = {};
};

}  // namespace sim
