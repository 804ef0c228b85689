// The SYS property-set commands, byte for byte.

#include "device/sys_property_transport.h"

#include <cstring>

#include "device/property_frame.h"
#include "device/register_value.h"
#include "platform/video_guids.h"

namespace {

// Every SYS request is a frame of SYS_PROPSET_GUID; get marks a GET, otherwise a SET. The short
// frames here carry one parameter, and the long ones carry counts and a payload.
PropertyFrame Frame(uint32_t id, bool get, PropertyFrame::Size size) {
  return PropertyFrame(platform::SYS_PROPSET_GUID, id, get, size);
}

// The register address request: the low address byte, then the width code (2 or 4, anything
// else is 1).
bool SendRegisterAddress(platform::VideoDevice* device, const RegRequest& request) {
  // Example: address 0x1234 with length 4 sends the parameter (0x34 << 8) + 4 = 0x3404; the high
  // byte 0x12 is never sent.
  const uint32_t code = request.length == 2 ? 2 : request.length == 4 ? 4 : 1;
  PropertyFrame address = Frame(SYS_PROP_REG_ADDR, false, PropertyFrame::Size::Short);
  address.SetParameter(((request.address & 0xFFu) << 8) + code);
  return address.Send(device);
}

// A long-frame request followed by the GET of its data property; the first count payload
// bytes of the answer are the data.
bool RequestThenRead(platform::VideoDevice* device, PropertyFrame& frame, uint32_t dataProperty,
                     uint8_t* data, uint8_t count) {
  // The request must be taken before the data GET is sent; when it is refused, no GET goes out.
  if (!frame.Send(device)) return false;
  PropertyFrame answer = Frame(dataProperty, true, PropertyFrame::Size::Long);
  answer.ClearBody();
  if (!answer.Send(device)) return false;
  // Both callers refuse a count above kLongFramePayload before they get here.
  std::memcpy(data, answer.payload(), count);
  return true;
}

}  // namespace

// Two steps: the address property names the register and its width, then a GET of the data
// property returns the value as that frame's parameter, which replaces request.value whole.
bool vidsys_RegRead(platform::VideoDevice* device, RegRequest& request) {
  if (!ValidRegisterLength(request.length) || !SendRegisterAddress(device, request)) return false;
  PropertyFrame data = Frame(SYS_PROP_REG_DATA, true, PropertyFrame::Size::Short);
  if (!data.Send(device)) return false;
  request.value = data.Parameter();
  return true;
}

// The data property carries no address of its own, so the address step must come first, then a SET
// carrying the value.
bool vidsys_RegWrite(platform::VideoDevice* device, const RegRequest& request) {
  if (!ValidRegisterLength(request.length) || !SendRegisterAddress(device, request)) return false;
  PropertyFrame data = Frame(SYS_PROP_REG_DATA, false, PropertyFrame::Size::Short);
  data.SetParameter(request.value);
  return data.Send(device);
}

// The request frame states the slave's low byte, the l sub-address bytes sent and the d bytes
// wanted, followed by the sub-address. Because request and answer are separate frames, each count
// alone may reach the payload size.
bool vidsys_I2cRead(platform::VideoDevice* device, I2cRequest& request) {
  const uint8_t l = request.subAddressLength;
  const uint8_t d = request.dataLength;
  if (l > kLongFramePayload || d > kLongFramePayload) return false;
  PropertyFrame frame = Frame(SYS_PROP_I2C_REQ, false, PropertyFrame::Size::Long);
  frame.SetCounts(request.slave & 0xFF, l, d);
  std::memcpy(frame.payload(), request.subAddress, l);
  return RequestThenRead(device, frame, SYS_PROP_I2C_DATA, request.data, d);
}

// One SET of the data property: the counts say l+d bytes out and none back. Example: l 1, d 4
// gives counts (slave, 5, 0) and payload [sub, d0..d3].
bool vidsys_I2cWrite(platform::VideoDevice* device, const I2cRequest& request) {
  const uint8_t l = request.subAddressLength;
  const uint8_t d = request.dataLength;
  // The sum is an int, so 200 + 100 is 300 and is refused instead of wrapping.
  if (l + d > static_cast<int>(kLongFramePayload)) return false;
  PropertyFrame frame = Frame(SYS_PROP_I2C_DATA, false, PropertyFrame::Size::Long);
  frame.SetCounts(request.slave & 0xFF, l + d, 0);
  std::memcpy(frame.payload(), request.subAddress, l);
  std::memcpy(frame.payload() + l, request.data, d);
  return frame.Send(device);
}

bool vidsys_FlashCmdRead(platform::VideoDevice* device, FlashCmdRequest& request) {
  const uint8_t c = request.commandLength;
  const uint8_t d = request.dataLength;
  if (1 + c > static_cast<int>(kLongFramePayload) || d > kLongFramePayload) return false;
  PropertyFrame frame = Frame(SYS_PROP_FLASH_REQ, false, PropertyFrame::Size::Long);
  // The payload starts with endFlag, so one more byte goes out than the command holds. Example: a
  // one-byte command 05 reading 1 byte gives counts (port, 2, 1) and payload [endFlag, 05].
  frame.SetCounts(request.port & 0xFF, c + 1u, d);
  frame.payload()[0] = request.endFlag;
  std::memcpy(frame.payload() + 1, request.command, c);
  return RequestThenRead(device, frame, SYS_PROP_FLASH_DATA, request.data, d);
}

// One SET packs endFlag, command and data. Example: a 4-byte command with 32 data bytes is 37
// bytes, within the payload.
bool vidsys_FlashCmdWrite(platform::VideoDevice* device, const FlashCmdRequest& request) {
  const uint8_t c = request.commandLength;
  const uint8_t d = request.dataLength;
  if (1 + c + d > static_cast<int>(kLongFramePayload)) return false;
  PropertyFrame frame = Frame(SYS_PROP_FLASH_DATA, false, PropertyFrame::Size::Long);
  frame.SetCounts(request.port & 0xFF, 1u + c + d, 0);
  frame.payload()[0] = request.endFlag;
  std::memcpy(frame.payload() + 1, request.command, c);
  std::memcpy(frame.payload() + 1 + c, request.data, d);
  return frame.Send(device);
}

bool vidsys_GetChipGen(platform::VideoDevice* device, uint8_t& chipGen) {
  RegRequest chipId{0x0000, 4, 0};
  // Cleared first, so a failed read leaves generation 0.
  chipGen = 0;
  if (!vidsys_RegRead(device, chipId)) return false;
  chipGen = ChipGenerationOfVideoChipId(chipId.value);
  return true;
}
