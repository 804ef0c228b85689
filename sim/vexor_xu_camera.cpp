// The camera side of the Vexor extension unit. Each control here mirrors the host's vidxu_
// operation that uses it; frames are the request's data buffer, byte by byte.

#include "sim/vexor_xu_camera.h"

#include <algorithm>
#include <cstring>

#include "sim/spi_flash.h"

namespace sim {
namespace {

enum : uint32_t {
  XU_LENGTH = 1,
  XU_REG_READ = 2,
  XU_REG_WRITE = 3,
  XU_I2C_READ = 4,
  XU_I2C_WRITE = 5,
  XU_FLASH_CMD_READ = 8,
  XU_FLASH_CMD_WRITE = 9,
  XU_XDATA_READ = 10,
  XU_XDATA_WRITE = 11,
  XU_I2C_READ_EX = 20,
  XU_I2C_WRITE_EX = 21,
  XU_XDATA_EX_READ = 26,
  XU_XDATA_EX_WRITE = 27,
};

// The EX controls always carry 32-byte frames and ignore the length that XU_LENGTH announced.
constexpr uint32_t kExFrame = 32;
constexpr uint8_t kEndTransaction = 1;

bool IsEx(uint32_t selector) {
  return selector == XU_I2C_READ_EX || selector == XU_I2C_WRITE_EX ||
         selector == XU_XDATA_EX_READ || selector == XU_XDATA_EX_WRITE;
}

bool IsXdata(uint32_t selector) {
  return selector == XU_XDATA_READ || selector == XU_XDATA_WRITE;
}

// Selectors 2, 3, 4, 5, 8, 9, 10 and 11 qualify, and 6 and 7 do not.
bool IsVariableLength(uint32_t selector) {
  return selector >= XU_REG_READ && selector <= XU_XDATA_WRITE && selector != 6 && selector != 7;
}

// These are the controls whose SET only makes a request and leaves a reply for the GET of the same
// selector.
bool IsReadControl(uint32_t selector) {
  return selector == XU_REG_READ || selector == XU_I2C_READ || selector == XU_FLASH_CMD_READ ||
         selector == XU_XDATA_READ || selector == XU_I2C_READ_EX || selector == XU_XDATA_EX_READ;
}

bool ValidRegisterLength(uint8_t length) {
  return length >= 1 && length <= 4;
}

// Low byte first. For example, bytes 34 12 with length 2 give 0x1234.
uint32_t LittleEndian(const uint8_t* bytes, uint8_t length) {
  uint32_t value = 0;
  for (uint8_t i = 0; i < length; ++i) value |= uint32_t{bytes[i]} << (8 * i);
  return value;
}

}  // namespace

VexorXuCamera::VexorXuCamera(Chip& chip, Firmware firmware) : chip_(chip), firmware_(firmware) {}

// EX controls exist only on Full, and XDATA controls exist on Full and NoEx. XU_LENGTH and the
// other variable-length controls exist on every firmware, and any other selector is absent.
bool VexorXuCamera::Present(uint32_t selector) const {
  if (IsEx(selector)) return firmware_ == Firmware::Full;
  if (IsXdata(selector)) return firmware_ != Firmware::RegOnly;
  return selector == XU_LENGTH || IsVariableLength(selector);
}

bool VexorXuCamera::Set(uint32_t selector, const uint8_t* data, uint32_t length) {
  if (!Present(selector)) return false;
  if (selector == XU_LENGTH) {
    if (length != 1) return false;
    // The announced size stays until the next XU_LENGTH SET, so several SETs of the same size can
    // follow one announcement.
    announced_ = data[0];
    return true;
  }
  if (IsEx(selector) ? length != kExFrame : length != announced_) return false;
  // Any SET that passes the size check drops the pending reply, so a GET after another SET fails.
  replySelector_ = 0;
  reply_.clear();
  return IsReadControl(selector) ? SetReadRequest(selector, data)
                                 : SetWrite(selector, data, length);
}

bool VexorXuCamera::Get(uint32_t selector, uint8_t* data, uint32_t length) {
  // The GET must name the selector that left the reply and ask for exactly its size. The reply is
  // then forgotten.
  if (!Present(selector) || selector != replySelector_ || length != reply_.size()) return false;
  std::memcpy(data, reply_.data(), length);
  replySelector_ = 0;
  reply_.clear();
  return true;
}

// The value goes in low byte first at offset 0, and the rest of the reply stays zero. For example,
// length 2 with value 0xABCD in a 32-byte EX frame gives CD AB followed by 30 zeros.
bool VexorXuCamera::ReplyRegister(uint16_t address, uint8_t length, size_t replySize) {
  if (!ValidRegisterLength(length)) return false;
  reply_.assign(replySize, 0);
  const uint32_t value = chip_.RegRead(address, length);
  for (uint8_t i = 0; i < length; ++i) reply_[i] = static_cast<uint8_t>(value >> (8 * i));
  return true;
}

bool VexorXuCamera::SetReadRequest(uint32_t selector, const uint8_t* d) {
  bool ok = false;
  switch (selector) {
    case XU_XDATA_EX_READ:  // address-low address-high length
      ok = ReplyRegister(static_cast<uint16_t>(d[0] | d[1] << 8), d[2], kExFrame);
      break;
    case XU_XDATA_READ:  // address-low address-high length
      ok = ReplyRegister(static_cast<uint16_t>(d[0] | d[1] << 8), d[2], d[2]);
      break;
    case XU_REG_READ:  // address-low length
      ok = ReplyRegister(d[0], d[1], d[1]);
      break;
    case XU_I2C_READ_EX: {  // 0 slave end L sub-address... count; reply K data...
      const uint8_t slave = d[1];
      const uint8_t subLength = d[3];
      // The 4 header bytes, the L sub-address bytes and the count byte must fit in 32, so L can be
      // at most 27.
      if (4u + subLength >= kExFrame) return false;
      const uint8_t count = d[4 + subLength];
      // The count can be at most 31, because reply byte 0 holds K.
      if (count > kExFrame - 1) return false;
      reply_.assign(kExFrame, 0);
      const bool answered =
          (subLength == 0 || chip_.I2cWrite(slave, d + 4, subLength, /*legacy=*/false)) &&
          chip_.I2cRead(slave, reply_.data() + 1, count, /*legacy=*/false);
      // A slave that refuses still leaves the SET successful. Its reply is all zeros, so K reads
      // 0, and any bytes read before the refusal are wiped.
      if (answered) {
        reply_[0] = count;
      } else {
        std::fill(reply_.begin(), reply_.end(), uint8_t{0});
      }
      ok = true;
      break;
    }
    // The result of the read is not checked. The reply always holds the count bytes, zero where
    // nothing was read.
    case XU_I2C_READ: {  // slave count 1; a refused read shows in 0x0005 bit 4
      reply_.assign(d[1], 0);
      chip_.I2cRead(d[0], reply_.data(), reply_.size(), /*legacy=*/true);
      ok = true;
      break;
    }
    // This continues the transaction a previous XU_FLASH_CMD_WRITE left open without endFlag, for
    // example the read after opcode 03 and its address.
    case XU_FLASH_CMD_READ: {  // port count endFlag
      SpiFlash* flash = chip_.flash();
      if (flash == nullptr) return false;
      reply_.assign(d[1], 0);
      flash->Receive(reply_.data(), reply_.size());
      if (d[2] == kEndTransaction) flash->Deselect();
      ok = true;
      break;
    }
    default:
      return false;
  }
  // Only a successful request leaves a reply for a GET.
  if (ok) replySelector_ = selector;
  return ok;
}

bool VexorXuCamera::SetWrite(uint32_t selector, const uint8_t* d, uint32_t length) {
  switch (selector) {
    case XU_XDATA_EX_WRITE:  // address-low address-high length value...
    case XU_XDATA_WRITE: {
      const uint8_t registerLength = d[2];
      // The EX frame is fixed at 32 bytes, so only its register length is checked. An XDATA_WRITE
      // must be exactly 3 bytes plus the value.
      if (!ValidRegisterLength(registerLength) ||
          (selector == XU_XDATA_WRITE && length != 3u + registerLength)) {
        return false;
      }
      chip_.RegWrite(static_cast<uint16_t>(d[0] | d[1] << 8), registerLength,
                     LittleEndian(d + 3, registerLength));
      return true;
    }
    case XU_REG_WRITE: {  // address-low length value...
      const uint8_t registerLength = d[1];
      if (!ValidRegisterLength(registerLength) || length != 2u + registerLength) return false;
      chip_.RegWrite(d[0], registerLength, LittleEndian(d + 2, registerLength));
      return true;
    }
    case XU_I2C_WRITE_EX: {  // 0 slave end L sub-address... D data...
      const uint8_t slave = d[1];
      const uint8_t subLength = d[3];
      if (5u + subLength > kExFrame) return false;
      const uint8_t count = d[4 + subLength];
      // For example, L = 2 with D = 20 gives 27 and passes, while D = 26 gives 33 and is refused.
      if (5u + subLength + count > kExFrame) return false;
      uint8_t bytes[kExFrame];
      // The sub-address and the data are joined into one write, sub-address first, leaving out the
      // D byte between them.
      std::memcpy(bytes, d + 4, subLength);
      std::memcpy(bytes + subLength, d + 5 + subLength, count);
      return chip_.I2cWrite(slave, bytes, subLength + count, /*legacy=*/false);
    }
    case XU_I2C_WRITE:  // slave count end bytes...; a refused write shows in 0x0005 bit 4
      if (length != 3u + d[1]) return false;
      // The result is ignored, so the SET succeeds even when the slave refuses the write.
      chip_.I2cWrite(d[0], d + 3, d[1], /*legacy=*/true);
      return true;
    case XU_FLASH_CMD_WRITE: {  // port count endFlag bytes...
      SpiFlash* flash = chip_.flash();
      if (flash == nullptr || length != 3u + d[1]) return false;
      // Without endFlag the transaction stays open, so a following XU_FLASH_CMD_READ can read the
      // command's answer.
      flash->Send(d + 3, d[1]);
      if (d[2] == kEndTransaction) flash->Deselect();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace sim
