/*
 * Works on the flash of the job's device. ReadFlashFacts gathers the capacity and the sector of
 * the user-data block for the placement checks. The two writers erase and program a table through
 * the transfer routines, and both then compare a fresh read with the bytes sent through ReadsBack.
 */
#include "settings/setting_flash.h"

#include <algorithm>
#include <vector>

#include "device/flash_layout.h"
#include "device/vxVidHidCls.h"
#include "transfer/engine_state.h"
#include "transfer/flash_routines.h"

namespace settings {
namespace {

// A table programmed without an error can still differ (a worn cell, a page that wrapped):
// only the read-back says it is there.
bool ReadsBack(uint32_t address, std::span<const uint8_t> bytes) {
  std::vector<uint8_t> read(bytes.size());
  // Reads the whole table length in one call; a failed read counts the same as a mismatch.
  if (!vxVidHidCls_SPI_Flash_Read(transfer::JobDevice(), address,
                                  static_cast<uint32_t>(read.size()), read.data())) {
    return false;
  }
  // Compares both ranges in full, so a difference in length would also fail.
  return std::equal(read.begin(), read.end(), bytes.begin(), bytes.end());
}

}  // namespace

bool ReadFlashFacts(FlashFacts& facts) {
  SpiFlashInfo info{};
  const int device = transfer::JobDevice();
  if (!vxVidHidCls_SPI_Flash_GetInfo(device, &info)) return false;
  facts.capacity = info.capacity;
  // Reset first, so facts reused from an earlier read never keep a stale sector.
  facts.userDataSector.reset();
  uint8_t header[kBootHeaderSize] = {};
  // Without a readable boot header carrying both magic bytes the user-data sector stays unknown,
  // yet the flash still counts as identified.
  if (vxVidHidCls_SPI_Flash_Read(device, 0, kBootHeaderSize, header) && header[0] == kBootMagic0 &&
      header[1] == kBootMagic1) {
    // Masking rounds the user-data address down to the start of its 4 KB sector; for example,
    // 0x12345 becomes 0x12000.
    facts.userDataSector = UserDataAddress(DecodeBootHeader(header)) & ~(kSettingSectorSize - 1);
  }
  return true;
}

bool WriteSettingTable(uint32_t address, std::span<const uint8_t> bytes) {
  const PlannedTable table{"", address, bytes.size()};
  // A 64-bit counter, because the end of the last sector can be 2^32; example: 0x1800 bytes at
  // 0x9000 erase the sectors at 0x9000 and 0xA000.
  for (uint64_t sector = FirstSector(table); sector < EndOfSectors(table);
       sector += kSettingSectorSize) {
    if (!transfer::EraseSector(static_cast<uint32_t>(sector))) return false;
  }
  return transfer::ProgramWithProgress(address, static_cast<uint32_t>(bytes.size()),
                                       bytes.data()) &&
         ReadsBack(address, bytes);
}

bool EraseProgramAndVerify(uint32_t address, std::span<const uint8_t> bytes) {
  return transfer::EraseAndProgram(address, static_cast<uint32_t>(bytes.size()), bytes.data()) &&
         ReadsBack(address, bytes);
}

}  // namespace settings
