#pragma once
// The SYS property-set transport (kind VendorVideo): register, I2C and flash-command requests
// as properties of SYS_PROPSET_GUID sent to the camera's driver, a request property that
// states an address or transfer and a data property that carries the bytes.
//
// The register address space is 8 bits wide: only the address's low byte is sent. The
// long frame's payload holds 68 bytes: sub-address plus data, and endFlag plus command plus
// data, beyond that are refused before any traffic.

#include <cstdint>

#include "device/requests.h"
#include "platform/video.h"

enum SysProperty : uint32_t {
  SYS_PROP_REG_ADDR = 4101,
  SYS_PROP_REG_DATA = 4102,
  SYS_PROP_I2C_REQ = 4137,
  SYS_PROP_I2C_DATA = 4138,
  SYS_PROP_FLASH_REQ = 4139,
  SYS_PROP_FLASH_DATA = 4140,
};

bool vidsys_RegRead(platform::VideoDevice* device, RegRequest& request);
bool vidsys_RegWrite(platform::VideoDevice* device, const RegRequest& request);
bool vidsys_I2cRead(platform::VideoDevice* device, I2cRequest& request);
bool vidsys_I2cWrite(platform::VideoDevice* device, const I2cRequest& request);
bool vidsys_FlashCmdRead(platform::VideoDevice* device, FlashCmdRequest& request);
bool vidsys_FlashCmdWrite(platform::VideoDevice* device, const FlashCmdRequest& request);

// Register 0x0000 read as 4 bytes, as over the Vexor unit: generation 2 when its low byte is
// 0xB0..0xBF, else 0 (also when the read fails, which returns false). The generation-2 chips
// keep their firmware identity in flash, which this transport reaches.
bool vidsys_GetChipGen(platform::VideoDevice* device, uint8_t& chipGen);
