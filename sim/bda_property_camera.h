#pragma once
// The camera driver's side of the BDA property set (requests to the device as a whole).
//
//   0x1036 I2C_XFER   GET long: A slave, B sub-address length, C count, payload sub-address;
//                     the answer's payload holds the bytes read. SET long: A slave, B count,
//                     payload the bytes to write (sub-address first). Slave 0xFF is the chip
//                     itself: the first payload byte is a register address (8 bits), the
//                     bytes after it (or read back) its value, at most 4.
//   0x1005 REG_ADDR   SET short: parameter = (16-bit address << 8) + width
//   0x1006 REG_DATA   GET short: parameter = the register's value; SET: writes the parameter
//
// A frame of the wrong size, a count beyond the payload or the register width, or an I2C
// transfer the slave refuses fails the request. There are no flash properties.

#include <cstdint>

#include "sim/chip.h"

namespace sim {

class BdaPropertyCamera {
 public:
  explicit BdaPropertyCamera(Chip& chip) : chip_(chip) {}

  bool Request(uint32_t id, bool get, uint8_t* frame, uint32_t length);

 private:
  bool Transfer(bool get, uint8_t* frame);

  Chip& chip_;
  uint16_t address_ = 0;
  uint8_t width_ = 1;
};

}  // namespace sim
