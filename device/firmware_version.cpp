// The firmware version: from the user data of generation-2 chips, through a pointer chain in
// the boot record of older ones.

#include <cstring>

#include "device/boot_config.h"
#include "device/i2c_internal.h"
#include "device/library_state.h"
#include "platform/services.h"

namespace {

constexpr uint8_t kEepromSlave = 0xA0;

// One read of the EEPROM at a two-byte offset, high byte first.
bool ReadEeprom(int dev, uint16_t offset, uint8_t length, uint8_t* data) {
  const uint8_t sub[2] = {static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(offset & 0xFF)};
  return I2cReadTransaction(dev, kEepromSlave, 2, sub, length, data, false) >= 0;
}

}  // namespace

// Follows two pointers. Byte 1 of the EEPROM names a page x, byte 0x32 of that page holds y, and
// the version sits at y+2 in the same page. For example, x=0x03 and y=0x10 read the version at
// 0x0312. The sum wraps within the page, so y=0xFF reads offset 0x01.
VxStatus ReadVersionEepromChain(int dev, uint8_t* high, uint8_t* low) {
  if (PrepareEepromPath(dev) < 0) return E_FAIL;
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t version[2] = {};
  if (!ReadEeprom(dev, 0x0001, 1, &x)) return E_FAIL;
  if (!ReadEeprom(dev, static_cast<uint16_t>(x << 8 | 0x32), 1, &y)) return E_FAIL;
  if (!ReadEeprom(dev, static_cast<uint16_t>(x << 8 | ((y + 2) & 0xFF)), 2, version)) return E_FAIL;
  *high = version[0];
  *low = version[1];
  return S_OK;
}

VxStatus ReadVersionEepromRecord(int dev, uint8_t* high, uint8_t* low) {
  if (PrepareEepromPath(dev) < 0) return E_FAIL;
  uint8_t record[4] = {};
  uint8_t version[2] = {};
  if (!ReadEeprom(dev, 0x0000, 4, record)) return E_FAIL;
  // Uses the page after record byte 1, so 0x04 reads the version at 0x0554, and 0xFF wraps the
  // page to 0x00.
  const uint8_t page = static_cast<uint8_t>(record[1] + 1);
  if (!ReadEeprom(dev, static_cast<uint16_t>(page << 8 | 0x54), 2, version)) return E_FAIL;
  *high = version[0];
  *low = version[1];
  return S_OK;
}

VxStatus ReadVersionFlashRecord(int dev, uint8_t* high, uint8_t* low) {
  uint8_t record[4] = {};
  uint8_t version[2] = {};
  if (!vxVidHidCls_SPI_Flash_Read(dev, 0, 4, record)) return E_FAIL;
  // This is the flash form of the same lookup: record byte 1 as a page plus 0x154, so 0x04 reads
  // offset 0x554.
  if (!vxVidHidCls_SPI_Flash_Read(dev, (uint32_t{record[1]} << 8) + 0x154, 2, version)) {
    return E_FAIL;
  }
  *high = version[0];
  *low = version[1];
  return S_OK;
}

VxStatus vxVidHidCls_GetFwVersion(uint8_t* high, uint8_t* low) {
  return vxVidHidCls_GetFwVersionDev(0, high, low);
}

VxStatus vxVidHidCls_GetFwVersionDev(int dev, uint8_t* high, uint8_t* low) {
  if (SlotDevice(dev) == nullptr) return E_FAIL;
  // Generation-2 chips keep the version in the boot config's user data. When that read fails the
  // result is 0xFF.0xFF, yet the status is still S_OK.
  if (Library().slots[static_cast<size_t>(dev)].chipGen == 2) {
    *high = 0xFF;
    *low = 0xFF;
    BootConfig config;
    if (ReadBootConfig(dev, config)) {
      UserDataBlock block{};
      std::memcpy(&block, config.header, sizeof config.header);
      *high = block.fwVersion >> 8;
      *low = block.fwVersion & 0xFF;
    }
    platform::CurrentServices().clock->Sleep(1);
    return S_OK;
  }
  uint32_t selector = 0;
  // A failed read counts as 0, which steers away from the pointer chain.
  if (vxVidHidCls_RegReadDev(dev, 0x000A, 1, &selector) < 0) selector = 0;
  // Values 0xA0 and up take the EEPROM pointer chain. Otherwise bit 7 of register 0x0005 picks the
  // flash record, and without that bit, or on a failed read, the EEPROM record is used.
  if ((selector & 0xFF) >= 0xA0) return ReadVersionEepromChain(dev, high, low);
  uint32_t boot = 0;
  if (vxVidHidCls_RegReadDev(dev, 0x0005, 1, &boot) >= 0 && (boot & 0x80)) {
    return ReadVersionFlashRecord(dev, high, low);
  }
  return ReadVersionEepromRecord(dev, high, low);
}
