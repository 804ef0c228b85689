/*
 * Programs and erases SPI flash on JobDevice's camera in chunks that ChunkAt keeps inside one
 * flash page. ProgramWithProgress only programs, so its range must already be erased.
 * EraseAndProgram erases as it goes, remembering in current the last sector it erased, so each
 * sector, reached in ascending order, is erased once. Both return false at the first failed call
 * and leave the flash part-written.
 */
#include "transfer/flash_routines.h"

#include <algorithm>

#include "device/vxVidHidCls.h"
#include "transfer/engine_state.h"
#include "transfer/transfer_events.h"
#include "transfer/transfer_window.h"

namespace transfer {
namespace {

// Clears the low bits, which is right only while kSectorSize is a power of two; e.g. 0x5123 gives
// 0x5000.
constexpr uint32_t SectorOf(uint32_t address) {
  return address & ~(kSectorSize - 1);
}

// Up to the end of the page that holds address: a page program wraps inside its page, so a
// chunk from an address that is not page-aligned must stop at the boundary.
uint32_t ChunkAt(uint32_t address, uint32_t remaining, uint32_t pageSize) {
  // E.g. address 496, page 256, 1,000 bytes left: 256 - 240 gives a 16-byte chunk, and every later
  // chunk is page-aligned.
  return std::min(remaining, pageSize - address % pageSize);
}

}  // namespace

bool ProgramWithProgress(uint32_t address, uint32_t length, const uint8_t* data) {
  SpiFlashInfo info{};
  // ChunkAt takes the address modulo the page size, so a zero page size fails the call instead.
  if (!vxVidHidCls_SPI_Flash_GetInfo(JobDevice(), &info) || info.pageSize == 0) return false;
  PostTransferEvent(SetTotal, static_cast<int32_t>(length));
  PostTransferEvent(WriteProgress, 0);
  for (uint32_t done = 0; done < length;) {
    const uint32_t chunk = ChunkAt(address, length - done, info.pageSize);
    if (!vxVidHidCls_SPI_Flash_PageProgram(JobDevice(), address, chunk, data + done)) return false;
    address += chunk;
    done += chunk;
    PostTransferEvent(WriteProgress, static_cast<int32_t>(done));
  }
  return true;
}

bool EraseAndProgram(uint32_t address, uint32_t length, const uint8_t* data) {
  uint32_t current = SectorOf(address);
  SpiFlashInfo info{};
  if (!vxVidHidCls_SPI_Flash_GetInfo(JobDevice(), &info) || info.pageSize == 0) return false;
  // The first sector is erased even for a zero length, where the loop below does nothing.
  if (!EraseSector(current)) return false;
  if (Engine().job.progressSwitch) {
    PostTransferEvent(WriteProgress, 0);
    PostTransferEvent(SetTotal, static_cast<int32_t>(length));
  }
  for (uint32_t done = 0; done < length;) {
    const uint32_t chunk = ChunkAt(address, length - done, info.pageSize);
    // Every sector the chunk reaches is erased before it is programmed.
    for (uint32_t sector = SectorOf(address); sector <= SectorOf(address + chunk - 1);
         sector += kSectorSize) {
      if (sector == current) continue;
      current = sector;
      if (!EraseSector(current)) return false;
    }
    if (!vxVidHidCls_SPI_Flash_PageProgram(JobDevice(), address, chunk, data + done)) return false;
    address += chunk;
    done += chunk;
  }
  return true;
}

bool EraseSector(uint32_t address) {
  return vxVidHidCls_SPI_Flash_SectorErase(JobDevice(), address) != 0;
}

void ProtectFlashAgain() {
  vxVidHidCls_SPI_Flash_SetWriteEnable(JobDevice(), 1);
  vxVidHidCls_SPI_Flash_SetProtect(JobDevice(), 1);
  vxVidHidCls_SPI_Flash_SetWriteEnable(JobDevice(), 0);
}

}  // namespace transfer
