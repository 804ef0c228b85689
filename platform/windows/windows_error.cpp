/*
 * Turns a Win32 error code or HRESULT into FormatMessageA's system text, trimmed of trailing line
 * breaks, spaces and full stops, with a hexadecimal fallback when no text comes back.
 */
#include "platform/windows/windows_error.h"

#include <windows.h>

#include <cstdio>

namespace platform::windows_backend {

std::string SystemErrorText(uint32_t code) {
  char buffer[512];
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, buffer, sizeof buffer, nullptr);
  std::string text(buffer, length);
  while (!text.empty() &&
         (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  // The text is also empty when FormatMessageA fails and returns length 0.
  if (text.empty()) {
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "error 0x%08lX", static_cast<unsigned long>(code));
    text = fallback;
  }
  return text;
}

}  // namespace platform::windows_backend
