#pragma once
// The firmware the demo's "Simulated camera" window shows and puts into the camera, shared by
// its Qt and Windows windows.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sim/sim_bench.h"

namespace ui::demo {

// The firmware the demo can put into the camera.
struct FirmwareChoice {
  uint16_t version;
  const char* label;
};
inline constexpr FirmwareChoice kFirmwareChoices[] = {
    {0x0102, "0x0102 (as from the factory)"},
    {0x0105, "0x0105 (the image beside the tool)"},
    {0x0200, "0x0200 (newer than the image)"},
};

// The firmware version the flash's user-data block names, or nothing when the boot header or
// the block is not there (an erased or half-written flash).
std::optional<uint16_t> FirmwareVersionInFlash(std::span<const uint8_t> flash);

// Rewrites the whole flash as a camera with that firmware leaves the factory: 0x0102 is the
// simulator's own factory contents, any other version a TAVELIN Q2 image of the image builder
// written from address 0. False, with the reason, when the image cannot be built.
bool PutFirmware(sim::SpiFlash& flash, uint16_t version, std::string& problem);

}  // namespace ui::demo
