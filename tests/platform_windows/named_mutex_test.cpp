// Windows named mutexes across processes: another process's mutex of the same name is the same
// mutex, holds off this one's waits, and a holder killed as a crash would leave it abandoned,
// which the next wait takes over.

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/windows/windows_named_mutex.h"
#include "tests/support/isolated_mutexes.h"
#include "tests/support/mutex_holder.h"

namespace {

using platform::windows_backend::WindowsNamedMutexFactory;
using testing_support::MutexHolder;

// The session's namespace is shared by every process: the holder takes the name with this test
// process's own prefix.
std::string HeldName(const char* name) {
  return testing_support::ProcessMutexDirectory() + name;
}

TEST(WindowsNamedMutexTest, AnotherProcessSharesTheMutexAndHoldsItOff) {
  MutexHolder holder("shared");
  ASSERT_TRUE(holder.started());
  WindowsNamedMutexFactory mutexes;
  bool existed = false;
  auto mutex = mutexes.CreateOrOpen(HeldName("shared"), existed);
  ASSERT_NE(mutex, nullptr);
  EXPECT_TRUE(existed) << "the other process made it";
  EXPECT_FALSE(mutex->Wait(100)) << "the other process owns it";
  EXPECT_FALSE(mutex->Release()) << "not this thread's to release";

  bool existedAgain = false;
  auto fresh = mutexes.CreateOrOpen(HeldName("unshared"), existedAgain);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(existedAgain);
}

TEST(WindowsNamedMutexTest, AKilledHoldersMutexGoesToTheNextWaiter) {
  MutexHolder holder("abandoned");
  ASSERT_TRUE(holder.started());
  WindowsNamedMutexFactory mutexes;
  bool existed = false;
  auto mutex = mutexes.CreateOrOpen(HeldName("abandoned"), existed);
  ASSERT_NE(mutex, nullptr);
  ASSERT_FALSE(mutex->Wait(50));
  holder.Kill();
  EXPECT_TRUE(mutex->Wait(1000)) << "an abandoned mutex is taken over, not waited out";
  EXPECT_TRUE(mutex->Release());
}

}  // namespace
