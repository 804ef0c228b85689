// I2C transfers through the camera chip.

#include <cstring>

#include "device/device_transaction.h"
#include "device/dispatch.h"
#include "device/i2c_internal.h"

namespace {

constexpr uint8_t kEepromSlave = 0xA0;
constexpr uint16_t kI2cControlRegister = 0x0006;
constexpr uint32_t kEepromGateBit = 0x04;

// The chip reaches the EEPROM only while bit 2 of register 0x0006 is clear. A failed read skips
// the write; the transfer is tried in any case.
void PrepareEepromAccess(DeviceHandle device) {
  RegRequest control{kI2cControlRegister, 1, 0};
  if (!DispatchRegRead(device, control)) return;
  // Clears only bit 2 of the low byte, so 0x0F becomes 0x0B. The mask also drops any bits above
  // the first byte.
  control.value &= ~kEepromGateBit & 0xFF;
  DispatchRegWrite(device, control);
}

}  // namespace

// The lambda always reports success, so a failed register read or write is not passed back through
// the returned status.
VxStatus PrepareEepromPath(int dev) {
  return RunDeviceTransaction(dev, kMutexWaitMs, [](DeviceHandle device) {
    PrepareEepromAccess(device);
    return true;
  });
}

VxStatus I2cReadTransaction(int dev, uint8_t slave, uint8_t subLength, const uint8_t* subAddress,
                            uint8_t dataLength, uint8_t* data, bool prepareEeprom) {
  I2cRequest request{};
  // Lengths are checked against the request's fixed buffers before anything is copied. A zero
  // subLength sends no sub-address and leaves the flags clear.
  if (subLength > sizeof request.subAddress || dataLength > sizeof request.data) return E_FAIL;
  request.slave = slave;
  if (subLength > 0) {
    request.flags = kI2cFlagSubAddress;
    request.subAddressLength = subLength;
    std::memcpy(request.subAddress, subAddress, subLength);
  }
  request.dataLength = dataLength;
  return RunDeviceTransaction(dev, kMutexWaitMs, [&](DeviceHandle device) {
    // The firmware-version readers call PrepareEepromPath first and then pass false here, which
    // skips a second round of gate clearing. Only slave 0xA0 is gated.
    if (prepareEeprom && slave == kEepromSlave) PrepareEepromAccess(device);
    if (!DispatchI2cRead(device, request)) return false;
    // Data is copied out only after a successful transport read, so the caller's buffer is
    // untouched on failure.
    std::memcpy(data, request.data, dataLength);
    return true;
  });
}

VxStatus vxVidHidCls_I2C_Read(uint8_t slave, uint8_t subLength, const uint8_t* subAddress,
                              uint8_t dataLength, uint8_t* data) {
  return vxVidHidCls_I2C_ReadDev(0, slave, subLength, subAddress, dataLength, data);
}

VxStatus vxVidHidCls_I2C_ReadDev(int dev, uint8_t slave, uint8_t subLength,
                                 const uint8_t* subAddress, uint8_t dataLength, uint8_t* data) {
  return I2cReadTransaction(dev, slave, subLength, subAddress, dataLength, data, true);
}

// The whole buffer goes out as data with no sub-address, and writes to slave 0xA0 always clear the
// EEPROM gate first.
VxStatus vxVidHidCls_I2C_WriteDev(int dev, uint8_t slave, uint8_t length, const uint8_t* data) {
  I2cRequest request{};
  if (length > sizeof request.data) return E_FAIL;
  request.slave = slave;
  request.dataLength = length;
  std::memcpy(request.data, data, length);
  return RunDeviceTransaction(dev, kMutexWaitMs, [&](DeviceHandle device) {
    if (slave == kEepromSlave) PrepareEepromAccess(device);
    return DispatchI2cWrite(device, request);
  });
}
