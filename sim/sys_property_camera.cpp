// The driver side of the SYS property set; each property mirrors the host's vidsys_ operation
// that sends it.

#include "sim/sys_property_camera.h"

#include <cstring>

#include "sim/property_frame.h"
#include "sim/spi_flash.h"

namespace sim {
namespace {

using namespace property_frame;

enum : uint32_t {
  SYS_PROP_REG_ADDR = 0x1005,
  SYS_PROP_REG_DATA = 0x1006,
  SYS_PROP_I2C_REQ = 0x1029,
  SYS_PROP_I2C_DATA = 0x102A,
  SYS_PROP_FLASH_REQ = 0x102B,
  SYS_PROP_FLASH_DATA = 0x102C,
};

// The value of the first payload byte that makes Flash release chip select after its transfer; any
// other value keeps the flash transaction open, so the next FLASH request continues it.
constexpr uint8_t kEndTransaction = 1;

// Only the two register properties use short frames; every other id, unknown ones too, must come
// in a long frame. An unknown id in a long frame still reaches the default case of Request and
// fails there.
uint32_t FrameSize(uint32_t id) {
  return id == SYS_PROP_REG_ADDR || id == SYS_PROP_REG_DATA ? kShort : kLong;
}

// For example, code 4 gives width 4, while code 3 or code 0 gives width 1.
uint8_t WidthOfCode(uint32_t code) {
  return code == 2 || code == 4 ? static_cast<uint8_t>(code) : 1;
}

}  // namespace

bool SysPropertyCamera::Request(uint32_t id, bool get, uint8_t* frame, uint32_t length) {
  if (length != FrameSize(id)) return false;
  switch (id) {
    case SYS_PROP_REG_ADDR:
      if (get) return false;
      // Only bits 8..15 of the parameter are kept. For example, 0x1204 selects address 0x12 with
      // width 4.
      address_ = (Read32(frame, kParameter) >> 8) & 0xFF;
      width_ = WidthOfCode(Read32(frame, kParameter) & 0xFF);
      return true;
    case SYS_PROP_REG_DATA:
      return Register(get, frame);
    case SYS_PROP_I2C_REQ:
    case SYS_PROP_I2C_DATA:
      return I2c(id, get, frame);
    case SYS_PROP_FLASH_REQ:
    case SYS_PROP_FLASH_DATA:
      return Flash(id, get, frame);
    default:
      return false;
  }
}

bool SysPropertyCamera::Register(bool get, uint8_t* frame) {
  if (get) {
    Write32(frame, kParameter, chip_.RegRead(address_, width_));
  } else {
    chip_.RegWrite(address_, width_, Read32(frame, kParameter));
  }
  return true;
}

// Answers one GET, and only for the property the last request filled. It zeroes the frame from kA
// to the end, copies the bytes in at the payload, then forgets them, so a second GET fails.
bool SysPropertyCamera::AnswerPending(uint32_t id, uint8_t* frame) {
  if (pendingId_ != id) return false;
  std::memset(frame + kA, 0, kLong - kA);
  std::memcpy(frame + kPayloadAt, pending_.data(), pending_.size());
  pendingId_ = 0;
  pending_.clear();
  return true;
}

bool SysPropertyCamera::I2c(uint32_t id, bool get, uint8_t* frame) {
  const auto slave = static_cast<uint8_t>(Read32(frame, kA));
  const uint32_t b = Read32(frame, kB);
  const uint32_t c = Read32(frame, kC);
  const uint8_t* payload = frame + kPayloadAt;
  if (id == SYS_PROP_I2C_DATA) {
    if (get) return AnswerPending(id, frame);
    return b <= kPayload && chip_.I2cWrite(slave, payload, b, /*legacy=*/false);
  }
  if (get || b > kPayload || c > kPayload) return false;
  // The slot is cleared before the transfer, so a failed read leaves nothing behind and an older
  // answer cannot be returned.
  pendingId_ = 0;
  std::vector<uint8_t> data(c);
  // With B = 0 there is no sub-address to write, and the read runs straight away.
  if ((b > 0 && !chip_.I2cWrite(slave, payload, b, /*legacy=*/false)) ||
      !chip_.I2cRead(slave, data.data(), c, /*legacy=*/false)) {
    return false;
  }
  pendingId_ = SYS_PROP_I2C_DATA;
  pending_ = std::move(data);
  return true;
}

// B counts the endFlag byte plus the command, so B = 0 is refused, and B = 5 sends an endFlag and
// then four command bytes. The order is send, then receive, then release, because the flash runs a
// program or erase only when chip select is released.
bool SysPropertyCamera::Flash(uint32_t id, bool get, uint8_t* frame) {
  SpiFlash* flash = chip_.flash();
  const uint32_t b = Read32(frame, kB);
  const uint32_t c = Read32(frame, kC);
  const uint8_t* payload = frame + kPayloadAt;
  // The GET is answered before the flash is looked up, so it needs only the bytes a FLASH_REQ
  // left. A FLASH_DATA SET does not clear those bytes.
  if (id == SYS_PROP_FLASH_DATA && get) return AnswerPending(id, frame);
  if (get || flash == nullptr || b < 1 || b > kPayload || c > kPayload) return false;
  const bool end = payload[0] == kEndTransaction;
  flash->Send(payload + 1, b - 1);
  if (id == SYS_PROP_FLASH_REQ) {
    pending_.assign(c, 0);
    flash->Receive(pending_.data(), c);
    pendingId_ = SYS_PROP_FLASH_DATA;
  }
  // The release comes after the read-back, so the command's answer is still read inside the same
  // transaction.
  if (end) flash->Deselect();
  return true;
}

}  // namespace sim
