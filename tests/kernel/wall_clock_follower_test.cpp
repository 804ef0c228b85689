#include "tests/kernel/wall_clock_follower.h"

#include <gtest/gtest.h>

namespace kernel_bench {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Requests come every 0.6 ms through hidraw under emulation: rounding each step down would
// stop the clock, and the flash would stay busy for ever.
TEST(WallClockFollowerTest, FractionsOfAMillisecondAddUp) {
  sim::VirtualClock clock(100);
  std::chrono::steady_clock::time_point now{};
  WallClockFollower follower(clock, [&now] { return now; });
  for (int i = 0; i < 10; ++i) {
    now += microseconds(600);
    follower.CatchUp();
  }
  EXPECT_EQ(clock.TickCount(), 106u);
  now += milliseconds(250);
  follower.CatchUp();
  EXPECT_EQ(clock.TickCount(), 356u);
}

}  // namespace
}  // namespace kernel_bench
