#pragma once
// The camera driver's side of the SYS property set (requests to the device as a whole).
//
//   0x1005 REG_ADDR   SET short: parameter = (address low byte << 8) + code; code 2 or 4 is
//                     the register width, any other code means 1
//   0x1006 REG_DATA   GET short: parameter = the register's value; SET: writes the parameter
//   0x1029 I2C_REQ    SET long: A slave, B sub-address length, C count, payload sub-address;
//                     the driver runs the read then
//   0x102A I2C_DATA   GET long: payload = the bytes read; SET long: A slave, B count, payload
//                     the bytes to write (sub-address first)
//   0x102B FLASH_REQ  SET long: A port, B 1 + command length, C count, payload endFlag then
//                     the command; the driver sends the command and reads count bytes
//   0x102C FLASH_DATA GET long: payload = the bytes read; SET long: A port, B 1 + count,
//                     payload endFlag then the bytes
//
// A frame of the wrong size, a count beyond the payload, a GET with nothing to answer or an
// I2C transfer the slave refuses fails the request. The address space is 8 bits wide. The
// port is ignored (the chip has one SPI bus).

#include <cstdint>
#include <vector>

#include "sim/chip.h"

namespace sim {

class SysPropertyCamera {
 public:
  explicit SysPropertyCamera(Chip& chip) : chip_(chip) {}

  // get: the flags ask for a GET (else a SET). False when the driver refuses the request.
  bool Request(uint32_t id, bool get, uint8_t* frame, uint32_t length);

 private:
  bool Register(bool get, uint8_t* frame);
  bool I2c(uint32_t id, bool get, uint8_t* frame);
  bool Flash(uint32_t id, bool get, uint8_t* frame);
  bool AnswerPending(uint32_t id, uint8_t* frame);

  Chip& chip_;
  uint8_t address_ = 0;
  uint8_t width_ = 1;
  // The bytes a request property left for the GET of its data property.
  uint32_t pendingId_ = 0;
  std::vector<uint8_t> pending_;
};

}  // namespace sim
