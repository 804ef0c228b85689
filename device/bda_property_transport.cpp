// The BDA property-set commands, byte for byte.

#include "device/bda_property_transport.h"

#include <cstring>

#include "device/property_frame.h"
#include "device/register_value.h"
#include "platform/video_guids.h"

namespace {

constexpr uint8_t kChipItself = 0xFF;  // the chip's registers, addressed as an I2C slave
constexpr uint16_t kAddressFormRegister = 0x000A;
// A value of register 0x000A at or above this marks a chip with 16-bit register addresses.
constexpr uint32_t kWideAddressChips = 0xA0;

PropertyFrame Frame(uint32_t id, bool get, PropertyFrame::Size size) {
  return PropertyFrame(platform::BDA_PROPSET_GUID, id, get, size);
}

bool SendRegisterAddress(platform::VideoDevice* device, const RegRequest& request) {
  PropertyFrame address = Frame(BDA_PROP_REG_ADDR, false, PropertyFrame::Size::Short);
  // The address goes above the low byte and the length into it: address 0x1234 with length 2 gives
  // 0x123402.
  address.SetParameter((uint32_t{request.address} << 8) + request.length);
  return address.Send(device);
}

bool UsesWideAddress(platform::VideoDevice* device, uint16_t address) {
  RegRequest form{kAddressFormRegister, 1, 0};
  vidbda_RegRead(device, form);  // a failed read leaves 0: the 8-bit form
  // Form 0xA5 with address 0x0100 takes the 16-bit path; address 0x00FF stays 8-bit even on such a
  // chip. Every routed call costs this extra register read first.
  return form.value >= kWideAddressChips && address > 0xFF;
}

}  // namespace

bool vidbda_I2cRead(platform::VideoDevice* device, I2cRequest& request) {
  const uint8_t l = request.subAddressLength;
  const uint8_t d = request.dataLength;
  // On a read the sub-address goes out and the data comes back in the same payload, so each only
  // has to fit by itself. A write carries both at once, so their sum is checked instead.
  if (l > kLongFramePayload || d > kLongFramePayload) return false;
  PropertyFrame frame = Frame(BDA_PROP_I2C_XFER, true, PropertyFrame::Size::Long);
  frame.SetCounts(request.slave & 0xFF, l, d);
  std::memcpy(frame.payload(), request.subAddress, l);
  if (!frame.Send(device)) return false;
  std::memcpy(request.data, frame.payload(), d);
  return true;
}

bool vidbda_I2cWrite(platform::VideoDevice* device, const I2cRequest& request) {
  const uint8_t l = request.subAddressLength;
  const uint8_t d = request.dataLength;
  if (l + d > static_cast<int>(kLongFramePayload)) return false;
  PropertyFrame frame = Frame(BDA_PROP_I2C_XFER, false, PropertyFrame::Size::Long);
  // The write sends sub-address and data as one run of l + d bytes, with 0 bytes to read back.
  frame.SetCounts(request.slave & 0xFF, l + d, 0);
  std::memcpy(frame.payload(), request.subAddress, l);
  std::memcpy(frame.payload() + l, request.data, d);
  return frame.Send(device);
}

bool vidbda_RegRead(platform::VideoDevice* device, RegRequest& request) {
  if (!ValidRegisterLength(request.length)) return false;
  PropertyFrame frame = Frame(BDA_PROP_I2C_XFER, true, PropertyFrame::Size::Long);
  // The chip is reached as I2C slave 0xFF with the low address byte as a 1-byte sub-address.
  // Higher address bytes are dropped here, which is why the routed calls take the 16-bit path
  // above 0xFF on chips that have it.
  frame.SetCounts(kChipItself, 1, request.length);
  frame.payload()[0] = request.address & 0xFF;
  if (!frame.Send(device)) return false;
  request.value = WithRegisterBytes(request.value, frame.payload(), request.length);
  return true;
}

bool vidbda_RegWrite(platform::VideoDevice* device, const RegRequest& request) {
  if (!ValidRegisterLength(request.length)) return false;
  PropertyFrame frame = Frame(BDA_PROP_I2C_XFER, false, PropertyFrame::Size::Long);
  // One address byte followed by length value bytes.
  frame.SetCounts(kChipItself, request.length + 1u, 0);
  frame.payload()[0] = request.address & 0xFF;
  LoadRegisterBytes(request.value, request.length, frame.payload() + 1);
  return frame.Send(device);
}

bool vidbda_RegRead16(platform::VideoDevice* device, RegRequest& request) {
  // The data property carries no address, so the address and length must go first; when that send
  // fails, the data property is never sent.
  if (!ValidRegisterLength(request.length) || !SendRegisterAddress(device, request)) return false;
  PropertyFrame data = Frame(BDA_PROP_REG_DATA, true, PropertyFrame::Size::Short);
  if (!data.Send(device)) return false;
  request.value = data.Parameter();
  return true;
}

bool vidbda_RegWrite16(platform::VideoDevice* device, const RegRequest& request) {
  if (!ValidRegisterLength(request.length) || !SendRegisterAddress(device, request)) return false;
  PropertyFrame data = Frame(BDA_PROP_REG_DATA, false, PropertyFrame::Size::Short);
  data.SetParameter(request.value);
  return data.Send(device);
}

bool vidbda_RoutedRegRead(platform::VideoDevice* device, RegRequest& request) {
  // Routing is decided per request; see UsesWideAddress for the rule.
  return UsesWideAddress(device, request.address) ? vidbda_RegRead16(device, request)
                                                  : vidbda_RegRead(device, request);
}

bool vidbda_RoutedRegWrite(platform::VideoDevice* device, const RegRequest& request) {
  return UsesWideAddress(device, request.address) ? vidbda_RegWrite16(device, request)
                                                  : vidbda_RegWrite(device, request);
}
