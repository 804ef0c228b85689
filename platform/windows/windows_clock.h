#pragma once

#include "platform/clock.h"

namespace platform::windows_backend {

// The system's tick count (GetTickCount: milliseconds since start-up, wrapping after 49.7
// days) and Sleep.
class WindowsClock final : public Clock {
 public:
  uint32_t TickCount() override;
  void Sleep(uint32_t milliseconds) override;
};

}  // namespace platform::windows_backend
