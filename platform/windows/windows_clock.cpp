/*
 * Implements the Clock interface with the Win32 tick count and the Win32 Sleep call.
 */
#include "platform/windows/windows_clock.h"

#include <windows.h>

namespace platform::windows_backend {

uint32_t WindowsClock::TickCount() {
  return static_cast<uint32_t>(::GetTickCount());
}

void WindowsClock::Sleep(uint32_t milliseconds) {
  ::Sleep(milliseconds);
}

}  // namespace platform::windows_backend
