#pragma once
// The system's own words for an error, for a person to read.

#include <cstdint>
#include <string>

namespace platform::windows_backend {

// FormatMessage's text for a Win32 error code or an HRESULT, without its trailing full stop and
// line break ("Access is denied"); "error 0x80070005" when the system has no text for it.
std::string SystemErrorText(uint32_t code);

}  // namespace platform::windows_backend
