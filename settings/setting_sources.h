#pragma once
// Where the setting tables come from before they go into the camera's flash: the two setting
// files in a directory, the flash addresses a chip variant keeps them at, and a table's bytes
// from a ready binary (".bin") or a setting text (".txt") converted on the way.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

inline constexpr std::string_view kBackendSettingName = "backend_init.txt";
inline constexpr std::string_view kSensorSettingName = "SensorSetting.txt";

// What a table may take: the setting download's buffer, and the one "Txt Make Bin" converts
// into.
inline constexpr std::size_t kSettingBufferSize = 65536;
inline constexpr std::size_t kTextMakeBinBufferSize = 4096;

struct SettingAddressTexts {
  std::string_view backend;
  std::string_view sensor;
};

// The flash addresses, as hexadecimal text, of the backend and the sensor table on a chip of
// this variant (the layout its identity record reports); none for a variant without defaults.
std::optional<SettingAddressTexts> DefaultSettingAddresses(uint32_t chipVariant);

// An address as an engineer types it: leading blanks, an optional "0x", then hexadecimal digits
// up to the first other character. No digit gives 0; a value beyond 32 bits gives 0xFFFFFFFF.
uint32_t ParseSettingAddress(std::string_view text);

// The file called name in directory: the exact name, else the first one, in sorted order, that
// matches it when case is ignored (as the desktop the files come from finds them). Empty when
// there is none.
std::filesystem::path FindSettingFile(const std::filesystem::path& directory,
                                      std::string_view name);

enum class SettingFileKind { Binary, Text, Other };

// By the extension, in any case: ".bin" or ".txt".
SettingFileKind KindOfSettingFile(const std::filesystem::path& path);

enum class SettingLoadProblem {
  None,
  BinaryUnreadable,  // a ".bin" that cannot be opened or read
  TextUnreadable,    // a ".txt" that cannot be read (or its log not written)
  NoTable,           // a ".txt" without any table
  Refused,           // anything else: too large, empty, another extension
};

struct LoadedSettingTable {
  std::vector<std::uint8_t> bytes;  // what goes into the flash
  SettingLoadProblem problem = SettingLoadProblem::None;
  std::string reason;  // a sentence for the user when problem is not None
};

// A ".bin" file is taken whole, a ".txt" file converted with its log in logDirectory; either
// must fit capacity bytes. A table that does not fit is refused, never cut.
LoadedSettingTable LoadSettingTable(const std::filesystem::path& file, std::size_t capacity,
                                    const std::filesystem::path& logDirectory);

}  // namespace settings
