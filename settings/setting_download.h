#pragma once
// Writing setting tables into the camera's flash, for the engineering dialog and the command
// line alike: every table is loaded and its place checked before anything is erased, so a
// refusal writes nothing; then the tables are written in order, each read back.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

struct SettingTableRequest {
  std::string_view name;  // "backend", "sensor"
  std::filesystem::path file;
  uint32_t address = 0;
};

enum class SettingWriteRoutine {
  SectorsFirst,  // erase every sector the table reaches, then program (the setting download)
  AsWritten,     // erase each sector as the writing enters it (EraseAndProgram)
};

enum class SettingDownloadStatus {
  Written,           // every table is in the flash as loaded
  BinaryUnreadable,  // a ".bin" could not be opened; nothing written
  TextUnreadable,    // a ".txt" could not be read; nothing written
  NoTable,           // a ".txt" holds no table; nothing written
  Refused,           // a table cannot be loaded or may not go where asked; nothing written
  FlashUnknown,      // the flash did not identify itself; nothing written
  WriteFailed,       // erasing, programming or the read-back of table `failed` failed
};

struct SettingDownloadResult {
  SettingDownloadStatus status = SettingDownloadStatus::Written;
  std::string reason;         // a sentence for the user unless Written
  size_t failed = 0;          // the request that was refused or failed
  std::vector<size_t> bytes;  // per request: the table's length (0 before it was loaded)
};

SettingDownloadResult WriteSettingTables(std::span<const SettingTableRequest> requests,
                                         size_t capacity, const std::filesystem::path& logDirectory,
                                         SettingWriteRoutine routine);

}  // namespace settings
