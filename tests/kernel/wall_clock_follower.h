#pragma once
// Keeps the simulator's virtual clock in step with real time: a real host waits for the
// flash's program and erase cycles in real milliseconds, so before each request the virtual
// clock moves on by the wall time that has passed since the last one. The fraction of a
// millisecond left over is carried to the next step, so the clock does not fall behind.

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#include "sim/virtual_clock.h"

namespace kernel_bench {

class WallClockFollower {
 public:
  using Now = std::function<std::chrono::steady_clock::time_point()>;

  explicit WallClockFollower(sim::VirtualClock& clock, Now now = std::chrono::steady_clock::now)
      : clock_(clock), now_(std::move(now)), last_(now_()) {}

  // Moves the virtual clock on by the whole milliseconds passed since the last call.
  void CatchUp() {
    const auto now = now_();
    carried_ += now - last_;
    last_ = now;
    const auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(carried_);
    if (whole.count() <= 0) return;
    carried_ -= whole;
    clock_.Advance(static_cast<uint32_t>(whole.count()));
  }

 private:
  sim::VirtualClock& clock_;
  Now now_;
  std::chrono::steady_clock::time_point last_;
  std::chrono::steady_clock::duration carried_{};
};

}  // namespace kernel_bench
