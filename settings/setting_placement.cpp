/*
 * Checks planned tables against the flash by the 4 KB sectors each one's erase would reach. Each
 * table alone is checked against the end of the flash, sector 0 and the user-data sector, then
 * every pair is checked for a shared sector. The first rule broken becomes the sentence returned.
 */
#include "settings/setting_placement.h"

#include <cstdio>

namespace settings {
namespace {

std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

bool Reaches(const PlannedTable& table, uint32_t sector) {
  return sector >= FirstSector(table) && sector < EndOfSectors(table);
}

std::string Describe(const PlannedTable& table) {
  return "the " + std::string(table.name) + " table (" + std::to_string(table.length) +
         " bytes at " + Hex(table.address) + ")";
}

}  // namespace

uint32_t FirstSector(const PlannedTable& table) {
  // Rounds down to a sector start: address 0x9100 gives 0x9000.
  return table.address & ~(kSettingSectorSize - 1);
}

uint64_t EndOfSectors(const PlannedTable& table) {
  // Summed in 64 bits so an end at 2^32 does not wrap; example: 0x1001 bytes at 0x9000 give last
  // 0xA000 and an end of 0xB000.
  const uint64_t last = uint64_t{table.address} + table.length - 1;
  return (last | (kSettingSectorSize - 1)) + 1;
}

std::string SettingPlacementRefusal(std::span<const PlannedTable> tables, const FlashFacts& facts) {
  for (const PlannedTable& table : tables) {
    // The 64-bit sum cannot wrap round to a value below the capacity.
    if (uint64_t{table.address} + table.length > facts.capacity) {
      return Describe(table) + " reaches past the end of the " + std::to_string(facts.capacity) +
             "-byte flash";
    }
    if (Reaches(table, 0)) {
      return Describe(table) + " would erase sector 0x0, which holds the camera's boot header";
    }
    if (facts.userDataSector && Reaches(table, *facts.userDataSector)) {
      return Describe(table) + " would erase sector " + Hex(*facts.userDataSector) +
             ", which holds the camera's identity";
    }
  }
  for (size_t i = 0; i < tables.size(); ++i) {
    for (size_t k = i + 1; k < tables.size(); ++k) {
      // Half-open ranges overlap when each starts before the other ends; tables in neighbouring
      // sectors, such as [0x8000, 0x9000) and [0x9000, 0xA000), pass.
      if (FirstSector(tables[i]) < EndOfSectors(tables[k]) &&
          FirstSector(tables[k]) < EndOfSectors(tables[i])) {
        return Describe(tables[i]) + " and " + Describe(tables[k]) +
               " share a flash sector: writing the second would erase the first";
      }
    }
  }
  return {};
}

}  // namespace settings
