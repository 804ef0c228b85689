/*
 * Builds the 4-byte boot record for SPI and EEPROM chips and maps an image type to its kind-0 size
 * limit and its EEPROM clear size. Unknown types fall back to the buffer size or the whole EEPROM.
 */
#include "transfer/boot_record.h"

#include "transfer/engine_state.h"

namespace transfer {

BootRecord SpiBootRecord(uint8_t imageFlags) {
  // Only bits 0 and 2 of the flags survive: flags 0x07 give option 0x05.
  const uint8_t option = imageFlags & 0x05;  // bits 0 and 2
  return {kBootRecordMarker, static_cast<uint8_t>(kSpiImageAddress >> 8), option, 0x00};
}

BootRecord EepromBootRecord(uint8_t imageType, uint8_t imageFlags) {
  uint8_t option = imageFlags & 0x05;
  const bool largeType = imageType == 5 || imageType == 7 || imageType == 8;
  // Types 5, 7 and 8 always get bit 1. For example, type 5 with flags 0x01 gives option 0x03.
  if (largeType && (imageFlags & 0x02) == 0) option |= 0x02;
  return {kBootRecordMarker, 0x00, option, 0x00};
}

uint32_t ImageSizeLimit(uint8_t imageType, bool bootsFromSpi) {
  switch (imageType) {
    case 0:
      return 2048;
    case 1:
    case 2:
      return 4096;
    case 3:
    case 4:
    case 6:
      return 8192;
    case 5:
    case 7:
      return 16384;
    case 8:
      return 20480;
    default:
      return bootsFromSpi ? kImageBufferSize : kEepromCapacity;
  }
}

uint32_t EepromClearSize(uint8_t imageType) {
  switch (imageType) {
    case 0:
    case 1:
      return 4096;
    case 2:
    case 3:
      return 8192;
    case 4:
    case 5:
      return 16384;
    default:
      return kEepromCapacity;
  }
}

}  // namespace transfer
