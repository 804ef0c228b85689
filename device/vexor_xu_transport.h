#pragma once
// The Vexor extension-unit transport: register, I2C and flash-command requests as GET and SET
// requests on the controls of the camera's Vexor unit (VEXOR_XU_GUID, at the topology node
// the discovery stored in vexorNode).
//
// Registers and I2C try the fixed 32-byte EX controls first and fall back to the
// variable-length ones; flash commands use only variable-length controls. A variable-length
// control's size is announced on XU_LENGTH before its SET, and XU_LENGTH is set back to 1
// afterwards whatever happened; a failing announcement fails the whole operation. Requests
// beyond what the frames can carry (register length outside 1..4; sub-address plus data, or
// command plus data, above 61 bytes) are refused before any traffic.
//
// The operations run inside the caller's hold of the library mutex; none locks or retries.

#include <cstdint>

#include "device/requests.h"
#include "platform/video.h"

// Control selectors of the Vexor unit.
enum VexorSelector : uint32_t {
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

// One GET or SET of a Vexor control.
bool vidxu_VexorGet(platform::VideoDevice* device, uint32_t selector, uint32_t length,
                    uint8_t* buffer);
bool vidxu_VexorSet(platform::VideoDevice* device, uint32_t selector, uint32_t length,
                    const uint8_t* buffer);
// Announces the byte count of the next variable-length SET.
bool vidxu_SetLength(platform::VideoDevice* device, uint8_t count);

bool vidxu_RegRead(platform::VideoDevice* device, RegRequest& request);
bool vidxu_RegWrite(platform::VideoDevice* device, const RegRequest& request);
bool vidxu_I2cRead(platform::VideoDevice* device, I2cRequest& request);
bool vidxu_I2cWrite(platform::VideoDevice* device, const I2cRequest& request);
bool vidxu_FlashCmdRead(platform::VideoDevice* device, FlashCmdRequest& request);
bool vidxu_FlashCmdWrite(platform::VideoDevice* device, const FlashCmdRequest& request);

// Register 0x0000 read as 4 bytes: generation 2 when its low byte is 0xB0..0xBF, else 0 (also
// when the read fails, which returns false).
bool vidxu_GetChipGen(platform::VideoDevice* device, uint8_t& chipGen);

// Register 0x0005 AND 0x10: non-zero when the last legacy I2C transfer failed. A status that
// cannot be read counts as failed: nothing then shows the transfer went through.
int vidxu_I2cBusy(platform::VideoDevice* device);
