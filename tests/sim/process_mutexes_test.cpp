// The simulated cameras' lock: shared by the threads of this process under one name, owned by
// a thread recursively, and given up when its handle closes.

#include "sim/process_mutexes.h"

#include <gtest/gtest.h>

#include <future>

namespace {

// Runs Wait on a separate thread and blocks until it answers, so ownership is tested from a thread
// other than the test's. It releases what it won, so no exited thread is left owning the lock.
bool WaitOnAnotherThread(platform::NamedMutex& mutex, uint32_t timeoutMs) {
  return std::async(std::launch::async,
                    [&] {
                      const bool owned = mutex.Wait(timeoutMs);
                      if (owned) mutex.Release();
                      return owned;
                    })
      .get();
}

// The existed flag reports whether the name was already known. Two waits by the owner need two
// releases before another thread may take the lock, and a third release fails.
TEST(ProcessMutexes, OneNameIsOneLockOwnedByAThreadAsOftenAsItWaited) {
  sim::ProcessMutexFactory factory;
  bool existed = true;
  auto first = factory.CreateOrOpen("library", existed);
  EXPECT_FALSE(existed);
  auto second = factory.CreateOrOpen("library", existed);
  EXPECT_TRUE(existed);
  auto other = factory.CreateOrOpen("other", existed);
  EXPECT_FALSE(existed);

  ASSERT_TRUE(first->Wait(0));
  ASSERT_TRUE(first->Wait(0));  // again, by the owner
  EXPECT_FALSE(WaitOnAnotherThread(*second, 20));
  EXPECT_TRUE(WaitOnAnotherThread(*other, 0)) << "another name is another lock";
  EXPECT_FALSE(WaitOnAnotherThread(*second, 0)) << "no thread but the owner may release";
  ASSERT_TRUE(first->Release());
  EXPECT_FALSE(WaitOnAnotherThread(*second, 0)) << "still owned once";
  ASSERT_TRUE(first->Release());
  EXPECT_FALSE(first->Release());
  EXPECT_TRUE(WaitOnAnotherThread(*second, 0));
}

TEST(ProcessMutexes, ClosingAHandleGivesUpWhatItsThreadOwnedThroughIt) {
  sim::ProcessMutexFactory factory;
  bool existed = false;
  auto waiter = factory.CreateOrOpen("library", existed);
  auto holder = factory.CreateOrOpen("library", existed);
  ASSERT_TRUE(holder->Wait(0));
  ASSERT_TRUE(holder->Wait(0));
  // The holder had waited twice; closing its handle gives up both counts at once.
  holder.reset();
  EXPECT_TRUE(WaitOnAnotherThread(*waiter, 0));
}

}  // namespace
