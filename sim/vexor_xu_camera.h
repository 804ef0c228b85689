#pragma once
// The camera's side of the Vexor extension unit: GET and SET requests on its controls.
//
//   1   XU_LENGTH          SET 1 byte: the size of the next variable-length SET
//   2   XU_REG_READ        SET low address, length; GET the value bytes
//   3   XU_REG_WRITE       SET low address, length, value bytes
//   4   XU_I2C_READ        SET slave, count, 1; GET the bytes read
//   5   XU_I2C_WRITE       SET slave, count, end byte, bytes
//   8   XU_FLASH_CMD_READ  SET port, count, endFlag; GET the bytes the flash sent
//   9   XU_FLASH_CMD_WRITE SET port, count, endFlag, bytes
//   10  XU_XDATA_READ      SET address (2 bytes), length; GET the value bytes
//   11  XU_XDATA_WRITE     SET address (2 bytes), length, value bytes
//   20  XU_I2C_READ_EX     32-byte frames: SET 0, slave, end bit, L, sub-address, count;
//                          GET count K, then K bytes (K = 0: the slave did not answer)
//   21  XU_I2C_WRITE_EX    32-byte frame: 0, slave, end bit, L, sub-address, D, data
//   26  XU_XDATA_EX_READ   32-byte frames: SET address, length; GET the value bytes
//   27  XU_XDATA_EX_WRITE  32-byte frame: address, length, value bytes
//
// The controls 2 to 11 have a variable length: a SET whose size is not the one announced on
// XU_LENGTH fails, as the firmware would. A GET must follow the SET of its own control and ask
// for exactly the bytes that SET promised. Register lengths are 1 to 4. The REG controls carry
// only the low address byte. Legacy transfers (4, 5) tell a refused I2C transfer in register
// 0x0005 bit 4; an extended write the slave refuses fails at its SET. The port byte of the
// flash controls is ignored (the chip has one SPI bus).

#include <cstdint>
#include <vector>

#include "sim/chip.h"

namespace sim {

class VexorXuCamera {
 public:
  enum class Firmware {
    Full,     // the EX controls, the XDATA controls and the rest
    NoEx,     // no EX controls: register and I2C access through the variable-length ones
    RegOnly,  // neither EX nor XDATA controls: registers only through XU_REG_*
  };

  VexorXuCamera(Chip& chip, Firmware firmware);

  // False when the camera refuses the request (the host's KsProperty then fails).
  bool Set(uint32_t selector, const uint8_t* data, uint32_t length);
  bool Get(uint32_t selector, uint8_t* data, uint32_t length);

  // The size XU_LENGTH announces now.
  uint8_t announcedLength() const { return announced_; }

 private:
  bool Present(uint32_t selector) const;
  bool SetReadRequest(uint32_t selector, const uint8_t* data);
  bool SetWrite(uint32_t selector, const uint8_t* data, uint32_t length);
  // Reads a register into the reply at its offset; false for a length outside 1..4.
  bool ReplyRegister(uint16_t address, uint8_t length, size_t replySize);

  Chip& chip_;
  Firmware firmware_;
  uint8_t announced_ = 1;
  // What the SET of a read control left for its GET.
  uint32_t replySelector_ = 0;
  std::vector<uint8_t> reply_;
};

}  // namespace sim
