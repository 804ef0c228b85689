#pragma once
// Whether setting tables may go where they are asked to: every 4 KB sector a table reaches is
// erased before it is written, so a table must not reach the sectors that hold the camera's
// boot header or its identity, must lie inside the flash, and two tables must not share a
// sector (the second one's erase would wipe the first).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace settings {

inline constexpr uint32_t kSettingSectorSize = 4096;

// What the camera's flash holds that no setting table may touch.
struct FlashFacts {
  uint32_t capacity = 0;  // bytes
  // The sector of the user-data block (the camera's identity), when the boot header names one.
  std::optional<uint32_t> userDataSector;
  // The boot header lies in sector 0.
};

struct PlannedTable {
  std::string_view name;  // "backend", "sensor"
  uint32_t address = 0;
  std::size_t length = 0;  // at least 1
};

// The first sector and the one past the last that a table reaches.
uint32_t FirstSector(const PlannedTable& table);
uint64_t EndOfSectors(const PlannedTable& table);

// Why the tables may not be written as planned, as a sentence; empty when they may.
std::string SettingPlacementRefusal(std::span<const PlannedTable> tables, const FlashFacts& facts);

}  // namespace settings
