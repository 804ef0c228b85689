/*
 * Reads the firmware version out of a flash image by following the boot header to the user-data
 * block, and rewrites a whole flash for a chosen version. Both work on the raw bytes of the
 * simulated flash.
 */
#include "ui/programs/simulated_camera_firmware.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "device/flash_layout.h"
#include "sim/factory_contents.h"
#include "transfer/image_builder.h"

namespace ui::demo {

std::optional<uint16_t> FirmwareVersionInFlash(std::span<const uint8_t> flash) {
  if (flash.size() < kBootHeaderSize) return std::nullopt;
  const BootHeader header = DecodeBootHeader(flash.data());
  if (header.magic[0] != kBootMagic0 || header.magic[1] != kBootMagic1) return std::nullopt;
  const uint32_t address = UserDataAddress(header);
  // Written as a subtraction so that an address near the top of the range cannot overflow a sum;
  // an address past the end is refused by the first test.
  if (address > flash.size() || flash.size() - address < sizeof(UserDataBlock)) {
    return std::nullopt;
  }
  UserDataBlock block;
  // Copied out rather than read in place, since the address need not suit the block's alignment.
  std::memcpy(&block, flash.data() + address, sizeof block);
  if (block.signature != kUserDataSignature) return std::nullopt;
  return block.fwVersion;
}

bool PutFirmware(sim::SpiFlash& flash, uint16_t version, std::string& problem) {
  if (version == sim::FactoryIdentity().fwVersion) {
    sim::WriteFactoryContents(flash);
    return true;
  }
  transfer::ImageRecipe recipe;
  recipe.identity = sim::FactoryIdentity();
  recipe.identity.fwVersion = version;
  std::vector<uint8_t> file;
  if (!transfer::BuildImage(recipe, file, problem)) return false;
  // The file is the flash image from address 0 behind its 4-byte checksum.
  std::vector<uint8_t>& memory = flash.memory();
  // min keeps an image longer than the flash from overrunning it: only the bytes that fit are
  // copied.
  const size_t payload = std::min(file.size() - transfer::kImageChecksumSize, memory.size());
  // 0xFF, the erased value, fills everything the image does not reach, so nothing of the earlier
  // firmware stays behind it.
  std::fill(memory.begin(), memory.end(), uint8_t{0xFF});
  std::copy_n(file.begin() + transfer::kImageChecksumSize, payload, memory.begin());
  return true;
}

}  // namespace ui::demo
