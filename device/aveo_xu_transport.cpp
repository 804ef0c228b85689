// The Aveo extension-unit commands, byte for byte.

#include "device/aveo_xu_transport.h"

#include <cstring>

#include "device/lib_trace.h"
#include "device/library_state.h"
#include "device/register_value.h"
#include "device/xu_request.h"
#include "platform/video_guids.h"

namespace {

constexpr uint32_t kFrame = 32;
constexpr uint8_t kAveoRegisterBytes = 2;

enum : uint8_t {
  kRegisterAddress = 0x01,
  kRegisterWriteData = 0x03,
  kI2cWrite = 0x05,
  kI2cRead = 0xE0,
};

// The command frame goes out on AVEO_XU_CMD at the node discovery stored; Get then reads the reply
// back into the same buffer.
bool Set(platform::VideoDevice* device, const uint8_t (&frame)[kFrame]) {
  return vidxu_Set(device, platform::AVEO_XU_GUID, Library().aveoNode, AVEO_XU_CMD, kFrame, frame);
}

bool Get(platform::VideoDevice* device, uint8_t (&frame)[kFrame]) {
  return vidxu_Get(device, platform::AVEO_XU_GUID, Library().aveoNode, AVEO_XU_CMD, kFrame, frame);
}

bool FitsI2cFrame(const I2cRequest& request) {
  // A frame has room for a sub-address of up to 2 bytes and one data byte.
  return request.subAddressLength <= 2 && request.dataLength <= 1;
}

// Bytes 3 to 6 of an I2C frame: the sub-address as a 16-bit little-endian number, the slave
// and the mode.
void PutI2cAddress(const I2cRequest& request, uint8_t (&frame)[kFrame]) {
  const uint8_t l = request.subAddressLength;
  // A 2-byte sub-address {0x12, 0x34}, held high byte first, becomes frame[3]=0x34 and
  // frame[4]=0x12, that is 0x1234 little-endian. Shorter ones are copied as held.
  if (l >= 2) {
    frame[3] = request.subAddress[1];
    frame[4] = request.subAddress[0];
  } else {
    frame[3] = request.subAddress[0];
    frame[4] = request.subAddress[1];
  }
  frame[5] = request.slave & 0xFF;
  // With dataLength 1 and subAddressLength 2: (1>>1)&1 = 0 and ((2>>1)&1)<<4 = 0x10, so the mode
  // byte is 0x10.
  frame[6] = static_cast<uint8_t>(((request.dataLength >> 1) & 1) | ((l >> 1) & 1) << 4);
}

}  // namespace

bool vidxu_Aveo_RegRead(platform::VideoDevice* device, RegRequest& request) {
  if (!ValidRegisterLength(request.length)) return false;
  uint8_t frame[kFrame] = {kRegisterAddress, static_cast<uint8_t>(request.address & 0xFF),
                           static_cast<uint8_t>(request.address >> 8)};
  if (!Set(device, frame) || !Get(device, frame)) {
    LibTrace("vidxu_Aveo_RegRead  Index:0x%08x  -> Fail", request.address);
    return false;
  }
  // The reply holds the value low byte first: bytes 1 and 2 of 0xCD and 0xAB give 0xABCD. All 16
  // bits are read whatever length was asked for.
  request.value = frame[1] + 256u * frame[2];
  LibTrace("vidxu_Aveo_RegRead  Index:0x%08x  -> 0x%08x OK", request.address, request.value);
  return true;
}

bool vidxu_Aveo_RegWrite(platform::VideoDevice* device, const RegRequest& request) {
  // Lengths 1 and 2 send the same two value bytes. The address frame must go out before the data
  // frame.
  if (request.length < 1 || request.length > kAveoRegisterBytes) return false;
  const uint8_t address[kFrame] = {kRegisterAddress, static_cast<uint8_t>(request.address & 0xFF),
                                   static_cast<uint8_t>(request.address >> 8)};
  if (!Set(device, address)) return false;
  const uint8_t data[kFrame] = {kRegisterWriteData, static_cast<uint8_t>(request.value & 0xFF),
                                static_cast<uint8_t>((request.value >> 8) & 0xFF)};
  return Set(device, data);
}

bool vidxu_Aveo_I2cRead(platform::VideoDevice* device, I2cRequest& request) {
  if (!FitsI2cFrame(request)) return false;
  uint8_t frame[kFrame] = {kI2cRead};
  PutI2cAddress(request, frame);
  if (!Set(device, frame) || !Get(device, frame)) {
    LibTrace("vidxu_Aveo_I2cRead  Index:0x%08x  -> Fail",
             request.subAddress[0] * 256 + request.subAddress[1]);
    return false;
  }
  // The reply has overwritten the command frame and carries exactly one byte.
  request.data[0] = frame[1];
  return true;
}

bool vidxu_Aveo_I2cWrite(platform::VideoDevice* device, const I2cRequest& request) {
  if (!FitsI2cFrame(request)) return false;
  uint8_t frame[kFrame] = {kI2cWrite, request.data[0]};
  PutI2cAddress(request, frame);
  return Set(device, frame);
}
