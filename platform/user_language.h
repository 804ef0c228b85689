#pragma once
// The language the user has chosen in the operating system, where it keeps one for programs.

#include <cstdint>
#include <optional>

namespace platform {

// Windows: the user's default language id (primary language in the low bits, sublanguage
// above). Linux keeps no such id; a program there reads the locale variables instead, so
// this gives nothing.
std::optional<uint16_t> UserDefaultLanguageId();

}  // namespace platform
