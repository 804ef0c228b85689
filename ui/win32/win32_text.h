#pragma once
// The window layer's UTF-8 texts as the wide strings the Windows API takes, and back.

#include <string>
#include <string_view>

namespace ui::win32 {

// Malformed input becomes U+FFFD, as MultiByteToWideChar and WideCharToMultiByte make it.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace ui::win32
