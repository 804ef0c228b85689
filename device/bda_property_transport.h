#pragma once
// The BDA property-set transport (kind BdaVendor): one general I2C transfer property of
// BDA_PROPSET_GUID, through which the chip's own registers are reached as I2C slave 0xFF with
// an 8-bit address, and an address/data pair for 16-bit register addresses. It carries no
// flash commands.
//
// The long frame's payload holds 68 bytes: sub-address plus data beyond that, and register
// lengths outside 1..4, are refused before any traffic.

#include <cstdint>

#include "device/requests.h"
#include "platform/video.h"

enum BdaProperty : uint32_t {
  BDA_PROP_REG_ADDR = 4101,
  BDA_PROP_REG_DATA = 4102,
  BDA_PROP_I2C_XFER = 4150,
};

bool vidbda_RegRead(platform::VideoDevice* device, RegRequest& request);  // 8-bit address form
bool vidbda_RegWrite(platform::VideoDevice* device, const RegRequest& request);
bool vidbda_RegRead16(platform::VideoDevice* device, RegRequest& request);  // 16-bit form
bool vidbda_RegWrite16(platform::VideoDevice* device, const RegRequest& request);
bool vidbda_I2cRead(platform::VideoDevice* device, I2cRequest& request);
bool vidbda_I2cWrite(platform::VideoDevice* device, const I2cRequest& request);

// The address form of a register request: register 0x000A, read with vidbda_RegRead (0 when
// that fails), tells whether the chip has the 16-bit form; it is used for addresses above
// 0xFF on such chips, the 8-bit form otherwise.
bool vidbda_RoutedRegRead(platform::VideoDevice* device, RegRequest& request);
bool vidbda_RoutedRegWrite(platform::VideoDevice* device, const RegRequest& request);
