#pragma once
// UTF-8 and UTF-16 text: the host keeps text as UTF-8, device paths and names of the video
// stack and the camera's USB strings are UTF-16.

#include <string>
#include <string_view>

namespace platform {

// Malformed UTF-8 (a bad or cut-short sequence, an overlong form, a surrogate) becomes
// U+FFFD, one per bad byte.
std::u16string Utf16FromUtf8(std::string_view utf8);

// An unpaired surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view utf16);

}  // namespace platform
