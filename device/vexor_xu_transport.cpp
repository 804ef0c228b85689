// The Vexor extension-unit commands, byte for byte.

#include "device/vexor_xu_transport.h"

#include <cstring>

#include "device/lib_trace.h"
#include "device/library_state.h"
#include "device/register_value.h"
#include "device/xu_request.h"
#include "platform/video_guids.h"

namespace {

// EX controls always move a whole 32-byte frame, read or write, with no XU_LENGTH announcement.
constexpr uint32_t kExFrame = 32;
// A variable-length frame is at most 64 bytes, 3 of them the frame's own.
constexpr uint32_t kVariablePayload = 61;
// An EX I2C frame's header: 0, slave, end bit, sub-address length, and the count byte.
constexpr uint32_t kExI2cOverhead = 5;
// An EX read reply holds its count byte and at most 31 data bytes.
constexpr uint32_t kExReadData = kExFrame - 1;

uint8_t EndBit(uint16_t flags) {
  return (flags & kI2cFlagEndBit) ? 1 : 0;
}

// A variable-length SET in its bracket: announce count, SET, (for a read, GET), then
// XU_LENGTH back to 1 whatever happened. When the announcement fails nothing else is sent and
// the operation fails at once.
struct BracketResult {
  // announced is true once XU_LENGTH took the count. set is true once the SET went through. got is
  // only tried when a reply buffer was given and set succeeded.
  bool announced = false;
  bool set = false;
  bool got = false;
};

// reply null means no GET is sent. The reset to 1 runs whenever the announcement succeeded, even
// after a failed SET or GET, so the unit is always left at the one-byte length.
BracketResult Bracketed(platform::VideoDevice* device, uint32_t selector, const uint8_t* frame,
                        uint8_t count, uint8_t* reply = nullptr, uint8_t replyLength = 0) {
  BracketResult result;
  if (!vidxu_SetLength(device, count)) return result;
  result.announced = true;
  result.set = vidxu_VexorSet(device, selector, count, frame);
  if (result.set && reply != nullptr) {
    result.got = vidxu_VexorGet(device, selector, replyLength, reply);
  }
  vidxu_SetLength(device, 1);  // its own result is not used
  return result;
}

}  // namespace

bool vidxu_VexorGet(platform::VideoDevice* device, uint32_t selector, uint32_t length,
                    uint8_t* buffer) {
  // Addresses the node ProbeVexorXu stored in vexorNode, so discovery must have run before any
  // request.
  return vidxu_Get(device, platform::VEXOR_XU_GUID, Library().vexorNode, selector, length, buffer);
}

bool vidxu_VexorSet(platform::VideoDevice* device, uint32_t selector, uint32_t length,
                    const uint8_t* buffer) {
  return vidxu_Set(device, platform::VEXOR_XU_GUID, Library().vexorNode, selector, length, buffer);
}

bool vidxu_SetLength(platform::VideoDevice* device, uint8_t count) {
  return vidxu_VexorSet(device, XU_LENGTH, 1, &count);
}

// Three methods in turn: the EX read, the bracketed XDATA read, and the REG read, each tried when
// the previous one fails. A refused XU_LENGTH announcement ends the read at once. The bytes read
// are merged into request.value through WithRegisterBytes.
bool vidxu_RegRead(platform::VideoDevice* device, RegRequest& request) {
  const uint16_t address = request.address;
  const uint8_t length = request.length;
  if (!ValidRegisterLength(length)) return false;
  const uint8_t low = address & 0xFF;
  const uint8_t high = address >> 8;

  // Example: address 0x1234, length 2 sets [0x34, 0x12, 2, 0, ...]; the GET of the same control
  // returns the value bytes from frame[0].
  uint8_t frame[kExFrame] = {low, high, length};
  if (vidxu_VexorSet(device, XU_XDATA_EX_READ, kExFrame, frame)) {
    std::memset(frame, 0, sizeof frame);
    if (vidxu_VexorGet(device, XU_XDATA_EX_READ, kExFrame, frame)) {
      request.value = WithRegisterBytes(request.value, frame, length);
      LibTrace("vidxu_RegRead XU_XDATA_EX_READ Get Index:0x%04x  Len:%x -> 0x%x OK", address,
               length, request.value);
      return true;
    }
    LibTrace("vidxu_RegRead XU_XDATA_EX_READ Get Index:0x%04x  Len:%x -> 0x%x Fail", address,
             length, request.value);
  }

  const uint8_t xdata[3] = {low, high, length};
  uint8_t value[kMaxRegisterLength] = {};
  const BracketResult x = Bracketed(device, XU_XDATA_READ, xdata, 3, value, length);
  // The REG_READ fallback needs the same announcement, so it is not tried.
  if (!x.announced) return false;
  if (x.got) {
    request.value = WithRegisterBytes(request.value, value, length);
    LibTrace("vidxu_RegRead XU_XDATA_READ Get Index:0x%04x  Len:%x -> 0x%08x OK", address, length,
             request.value);
    return true;
  }
  if (x.set) {
    LibTrace("vidxu_RegRead XU_XDATA_READ Get Index:0x%04x  Len:%x -> Fail 0x%x", address, length,
             0);
  } else {
    LibTrace("vidxu_RegRead XU_XDATA_READ Set Index:0x%04x  Len:%x -> Fail 0x%x", address, length,
             0);
  }

  // This method carries only the low address byte.
  const uint8_t reg[2] = {low, length};
  // Example: address 0x1234, length 1 sends [0x34, 1], so register 0x0034 is the one read.
  const BracketResult r = Bracketed(device, XU_REG_READ, reg, 2, value, length);
  if (!r.announced) return false;
  if (r.got) {
    request.value = WithRegisterBytes(request.value, value, length);
    LibTrace("vidxu_RegRead XU_REG_READ Get Index:0x%08x  Len:%x -> 0x%08x OK", address, length,
             request.value);
    return true;
  }
  if (r.set) {
    LibTrace("vidxu_RegRead XU_REG_READ Get Index:0x%08x  Len:%x -> Fail", address, length);
  } else {
    LibTrace("vidxu_RegRead XU_REG_READ Set Index:0x%08x  Len:%x -> Fail", address, length);
  }
  return false;
}

// Same order as the read: EX write, then XDATA, then REG. A refused announcement ends the write.
bool vidxu_RegWrite(platform::VideoDevice* device, const RegRequest& request) {
  const uint16_t address = request.address;
  const uint8_t length = request.length;
  if (!ValidRegisterLength(length)) return false;
  const uint8_t low = address & 0xFF;
  const uint8_t high = address >> 8;

  uint8_t frame[kExFrame] = {low, high, length};
  // Example: 0x1234, length 2 gives a frame starting 34 12 02 v0 v1; the XDATA fallback resends
  // just those 5 bytes.
  LoadRegisterBytes(request.value, length, frame + 3);
  if (vidxu_VexorSet(device, XU_XDATA_EX_WRITE, kExFrame, frame)) {
    LibTrace("vidxu_RegWrite XU_XDATA_EX_WRITE Index:0x%04x  Len:%x OK", address, length);
    return true;
  }
  LibTrace("vidxu_RegWrite XU_XDATA_EX_WRITE Index:0x%04x  Len:%x -> Fail 0x%x", address, length,
           0);

  // The XDATA frame is the EX frame's first length + 3 bytes.
  const BracketResult x = Bracketed(device, XU_XDATA_WRITE, frame, length + 3);
  if (!x.announced) return false;
  if (x.set) {
    LibTrace("vidxu_RegWrite XU_XDATA_WRITE Index:0x%04x  Len:%x OK", address, length);
    return true;
  }
  LibTrace("vidxu_RegWrite XU_XDATA_WRITE Index:0x%04x  Len:%x -> Fail 0x%x", address, length, 0);

  // The REG frame is [low, length, value bytes], length + 2 bytes, with the high address byte
  // dropped.
  uint8_t reg[2 + kMaxRegisterLength] = {low, length};
  LoadRegisterBytes(request.value, length, reg + 2);
  const BracketResult r = Bracketed(device, XU_REG_WRITE, reg, length + 2);
  if (!r.announced) return false;
  if (r.set) {
    LibTrace("vidxu_RegWrite  XU_REG_WRITE Index:0x%08x  Len:%x -> 0x%08x OK", address, length,
             request.value);
    return true;
  }
  LibTrace("vidxu_RegWite  XU_REG_WRITE Index:0x%08x  Len:%x -> Fail", address, length);
  return false;
}

// The EX path is used when it fits; a failed EX SET or GET falls through to the variable-length
// path, but a wrong reply count does not.
bool vidxu_I2cRead(platform::VideoDevice* device, I2cRequest& request) {
  const uint8_t l = request.subAddressLength;
  const uint8_t d = request.dataLength;
  if (l > kVariablePayload || d > kVariablePayload) return false;

  // The EX frames carry at most 27 sub-address bytes and return at most 31 data bytes; a
  // larger request goes straight to the variable-length controls.
  if (kExI2cOverhead + l <= kExFrame && d <= kExReadData) {
    // Layout [0, slave, end bit, l, sub-address, d]. Example: l 2, d 4 gives 0, slave, end, 2, s0,
    // s1, 4.
    uint8_t frame[kExFrame] = {0, static_cast<uint8_t>(request.slave & 0xFF), EndBit(request.flags),
                               l};
    std::memcpy(frame + 4, request.subAddress, l);
    frame[4 + l] = d;
    if (vidxu_VexorSet(device, XU_I2C_READ_EX, kExFrame, frame)) {
      std::memset(frame, 0, sizeof frame);
      if (vidxu_VexorGet(device, XU_I2C_READ_EX, kExFrame, frame)) {
        // The camera read what it says it read: only the count asked for is a complete
        // answer (0 is a slave that did not answer).
        const uint8_t k = frame[0];
        // The camera did answer, so a short count fails the read outright without trying the
        // legacy controls.
        if (k != d) {
          LibTrace("Vidxu I2c Read XU_I2C_READ_EX Read Add:0x%x Len:%x -> K:0x%x Fail",
                   request.slave & 0xFF, d, k);
          return false;
        }
        std::memcpy(request.data, frame + 1, k);
        LibTrace("Vidxu I2c Read XU_I2C_READ_EX Read Add:0x%x SubAdd[00:0x%x Len:%x -> [0]0x%x OK",
                 request.slave & 0xFF, request.subAddress[0], d, frame[1]);
        return true;
      }
    }
  }

  // Legacy path: when flagged, the sub-address goes first as a write with no data, then
  // XU_I2C_READ brackets [slave, d, 1] with a GET of d bytes.
  if (l != 0 && (request.flags & kI2cFlagSubAddress)) {
    I2cRequest address = request;
    address.dataLength = 0;
    if (!vidxu_I2cWrite(device, address)) return false;
  }
  const uint8_t command[3] = {static_cast<uint8_t>(request.slave & 0xFF), d, 1};
  const BracketResult r = Bracketed(device, XU_I2C_READ, command, 3, request.data, d);
  if (!r.set || !r.got) return false;
  // Even when the bytes came back, the read counts only if status bit 0x10 is clear.
  return vidxu_I2cBusy(device) == 0;
}

bool vidxu_I2cWrite(platform::VideoDevice* device, const I2cRequest& request) {
  const uint8_t l = request.subAddressLength;
  const uint8_t d = request.dataLength;
  if (l + d > kVariablePayload) return false;
  const uint8_t slave = request.slave & 0xFF;

  // This test means l + d ≤ 27. Example: l 1, d 3 gives the frame 0, slave, end, 1, s0, 3, d0, d1,
  // d2.
  if (kExI2cOverhead + l + d <= kExFrame) {
    uint8_t frame[kExFrame] = {0, slave, EndBit(request.flags), l};
    std::memcpy(frame + 4, request.subAddress, l);
    frame[4 + l] = d;
    std::memcpy(frame + 5 + l, request.data, d);
    if (vidxu_VexorSet(device, XU_I2C_WRITE_EX, kExFrame, frame)) {
      LibTrace("Vidxu I2c Read XU_I2C_WRITE_EX Write Add:0x%x SubAdd[0]:0x%x Len:%x -> [0]0x%x OK",
               slave, request.subAddress[0], d, request.data[0]);
      return true;
    }
  }

  // Header [slave, l+d, end byte]. The end byte is forced to 1 when data follows; only an
  // address-only write, as the read's sub-address step, takes it from the flag.
  uint8_t frame[3 + kVariablePayload] = {slave, static_cast<uint8_t>(l + d),
                                         d > 0 ? uint8_t{1} : EndBit(request.flags)};
  size_t at = 3;
  if (l > 0 && (request.flags & kI2cFlagSubAddress)) {
    std::memcpy(frame + at, request.subAddress, l);
    at += l;
  }
  std::memcpy(frame + at, request.data, d);
  // At most 61 + 3 = 64 bytes, which the check at the top assures.
  const BracketResult r = Bracketed(device, XU_I2C_WRITE, frame, static_cast<uint8_t>(l + d + 3));
  if (!r.set) return false;
  return vidxu_I2cBusy(device) == 0;
}

// Only the variable-length control carries flash commands. The frame is [port, c+d, endFlag,
// command, data]. Example: the one-byte command 06 announces 4 bytes: port, 1, endFlag, 06.
bool vidxu_FlashCmdWrite(platform::VideoDevice* device, const FlashCmdRequest& request) {
  const uint8_t c = request.commandLength;
  const uint8_t d = request.dataLength;
  if (c + d > kVariablePayload) return false;
  uint8_t frame[3 + kVariablePayload] = {static_cast<uint8_t>(request.port & 0xFF),
                                         static_cast<uint8_t>(c + d), request.endFlag};
  std::memcpy(frame + 3, request.command, c);
  std::memcpy(frame + 3 + c, request.data, d);
  return Bracketed(device, XU_FLASH_CMD_WRITE, frame, static_cast<uint8_t>(c + d + 3)).set;
}

// Example: command 05 with d 1 first writes [port, 1, 0, 05], then sets [port, 1, endFlag] and
// gets one byte. The request's endFlag decides whether the read ends the transaction.
bool vidxu_FlashCmdRead(platform::VideoDevice* device, FlashCmdRequest& request) {
  const uint8_t d = request.dataLength;
  if (request.commandLength > kVariablePayload || d > kVariablePayload) return false;
  if (request.commandLength != 0) {
    // The command goes first, with chip select kept asserted for the read.
    FlashCmdRequest command = request;
    command.endFlag = 0;
    command.dataLength = 0;
    if (!vidxu_FlashCmdWrite(device, command)) return false;
  }
  const uint8_t frame[3] = {static_cast<uint8_t>(request.port & 0xFF), d, request.endFlag};
  const BracketResult r = Bracketed(device, XU_FLASH_CMD_READ, frame, 3, request.data, d);
  return r.set && r.got;
}

bool vidxu_GetChipGen(platform::VideoDevice* device, uint8_t& chipGen) {
  RegRequest chipId{0x0000, 4, 0};
  // Zeroed first, so a failed read leaves generation 0.
  chipGen = 0;
  if (!vidxu_RegRead(device, chipId)) return false;
  chipGen = ChipGenerationOfVideoChipId(chipId.value);
  return true;
}

// Returns 1 when the status cannot be read; otherwise it returns 0 or 0x10, the bit itself.
int vidxu_I2cBusy(platform::VideoDevice* device) {
  RegRequest status{0x0005, 1, 0};
  if (!vidxu_RegRead(device, status)) return 1;
  return static_cast<int>(status.value & 0x10);
}
