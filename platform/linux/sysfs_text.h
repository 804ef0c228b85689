#pragma once
// Reading the small text files of sysfs: one value per file, numbers in hexadecimal or decimal,
// names that carry numbers.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::linux_backend {

// The file's first line without its line end; nothing when it cannot be read.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& file);

// A hexadecimal number that fills the whole text; false for anything else.
bool ParseHex(std::string_view text, uint32_t& value);

// Names ordered with every run of digits compared as a number: hidraw2 before hidraw10, port
// 1-4.2 before 1-10. Names equal as numbers still get one order.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace platform::linux_backend
