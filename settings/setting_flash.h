#pragma once
// Setting tables into the camera's flash through the engine's flash routines, each checked by
// reading it back: all on the camera the routines work on (transfer::JobDevice, slot 0 unless a
// job named another).

#include <cstdint>
#include <span>

#include "settings/setting_placement.h"

namespace settings {

// The flash's capacity and the sector of the camera's identity. False when the flash does not
// identify itself.
bool ReadFlashFacts(FlashFacts& facts);

// Erases every 4 KB sector the bytes reach, programs them with progress events
// (ProgramWithProgress) and reads them back. False at the first failing step or a mismatch.
bool WriteSettingTable(uint32_t address, std::span<const uint8_t> bytes);

// The same through EraseAndProgram, which erases each sector as the writing enters it.
bool EraseProgramAndVerify(uint32_t address, std::span<const uint8_t> bytes);

}  // namespace settings
