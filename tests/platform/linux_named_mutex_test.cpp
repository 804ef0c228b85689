// Named mutexes: recursion, thread ownership, time-outs, and other processes.

#include "platform/linux/linux_named_mutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/isolated_mutexes.h"
#include "tests/support/mutex_holder.h"

namespace testing_support {
namespace {

using std::chrono::milliseconds;

// existed is an out-parameter that each call overwrites, so the tests set it to the opposite of
// what they expect before calling.
std::unique_ptr<platform::NamedMutex> Open(const std::string& name, bool& existed) {
  return IsolatedMutexes().CreateOrOpen(name, existed);
}

TEST(LinuxNamedMutexTest, ReportsWhetherItExistedWhileAnyHandleIsOpen) {
  bool existed = true;
  auto first = Open("existence", existed);
  ASSERT_TRUE(first);
  EXPECT_FALSE(existed);
  auto second = Open("existence", existed);
  EXPECT_TRUE(existed);
  // Both handles have to be closed before the name is gone. If only one were closed, the third
  // open would still report that the mutex existed.
  first.reset();
  second.reset();
  auto third = Open("existence", existed);
  EXPECT_FALSE(existed) << "gone once every handle is closed";
}

TEST(LinuxNamedMutexTest, OwnerMayWaitAgainAndMustReleaseAsOften) {
  bool existed = false;
  auto mutex = Open("recursion", existed);
  ASSERT_TRUE(mutex->Wait(0));
  ASSERT_TRUE(mutex->Wait(0));
  std::atomic<bool> otherGotIt{true};
  // The other attempt runs on its own thread, because a Wait from the owning thread only adds to
  // its own count. The join makes sure the result is written before it is checked.
  auto tryFromOtherThread = [&] { std::thread([&] { otherGotIt = mutex->Wait(20); }).join(); };
  EXPECT_TRUE(mutex->Release());
  tryFromOtherThread();
  // Two Waits and one Release leave the count at one, so the mutex is still held.
  EXPECT_FALSE(otherGotIt) << "still owned once";
  EXPECT_TRUE(mutex->Release());
  // A third Release finds no ownership left and returns false. Only after this can another thread
  // take the mutex.
  EXPECT_FALSE(mutex->Release()) << "not the owner any more";
  std::thread([&] {
    otherGotIt = mutex->Wait(20);
    if (otherGotIt) mutex->Release();
  }).join();
  EXPECT_TRUE(otherGotIt);
}

TEST(LinuxNamedMutexTest, WaiterWakesWhenOwnerThreadReleases) {
  bool existed = false;
  auto mutex = Open("handover", existed);
  ASSERT_TRUE(mutex->Wait(0));
  std::atomic<bool> got{false};
  std::thread waiter([&] {
    got = mutex->Wait(5000);
    if (got) mutex->Release();
  });
  // The sleep gives the waiter time to block inside Wait before the release, so the test checks a
  // wake-up rather than an uncontended take. The 5000 ms limit only bounds how long a failure
  // takes.
  std::this_thread::sleep_for(milliseconds(20));
  mutex->Release();
  waiter.join();
  EXPECT_TRUE(got);
}

TEST(LinuxNamedMutexTest, OtherProcessHoldsUntilItDies) {
  MutexHolder holder("crossprocess");
  ASSERT_TRUE(holder.started());
  bool existed = false;
  auto mutex = Open("crossprocess", existed);
  EXPECT_TRUE(existed) << "the other process has it open";
  // The holder process owns the mutex, so this wait times out. After Kill, the next wait succeeds
  // even though the dead process never called Release.
  EXPECT_FALSE(mutex->Wait(50));
  holder.Kill();
  EXPECT_TRUE(mutex->Wait(1000)) << "a dead owner does not lock others out";
  EXPECT_TRUE(mutex->Release());
}

using platform::linux_backend::LinuxNamedMutexFactory;

// A machine-wide lock directory as the installation makes it: root's, 0755, with the lock file
// readable and writable for all.
class MachineMutexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char system[] = "/tmp/tavelin-machine-XXXXXX";
    char fallback[] = "/tmp/tavelin-session-XXXXXX";
    ASSERT_NE(mkdtemp(system), nullptr);
    ASSERT_NE(mkdtemp(fallback), nullptr);
    system_ = system;
    fallback_ = fallback;
    // mkdtemp creates folders with mode 0700. Mode 0755 lets other users enter the directory but
    // not create files in it, which is why the lock file is made here in advance.
    ASSERT_EQ(chmod(system, 0755), 0);
    const std::string lock = LinuxNamedMutexFactory(system_).LockFilePath(kName);
    const int fd = open(lock.c_str(), O_CREAT | O_RDWR, 0666);
    ASSERT_GE(fd, 0);
    // The mode passed to open is reduced by the umask, so fchmod sets 0666 exactly and any user
    // can open the file read-write.
    fchmod(fd, 0666);
    close(fd);
  }
  void TearDown() override {
    std::filesystem::remove_all(system_);
    std::filesystem::remove_all(fallback_);
  }

  static constexpr const char* kName = "Vexor VideoClass HidClass Library";
  std::string system_;
  std::string fallback_;
};

TEST_F(MachineMutexTest, AProcessOfAnotherUserSharesTheInstalledLock) {
  if (geteuid() != 0) GTEST_SKIP() << "running a process as another user needs root";
  MutexHolder holder(system_, kName, 65534);  // nobody
  ASSERT_TRUE(holder.started());
  auto mutexes = LinuxNamedMutexFactory::ForMachine(system_, fallback_);
  bool existed = false;
  auto mutex = mutexes->CreateOrOpen(kName, existed);
  ASSERT_TRUE(mutex);
  EXPECT_TRUE(existed) << "the other user's process has it open";
  EXPECT_FALSE(mutex->Wait(50));
  holder.Kill();
  EXPECT_TRUE(mutex->Wait(1000));
  EXPECT_TRUE(mutex->Release());
  // When the installed directory can be used, the factory must not touch the fallback at all.
  EXPECT_TRUE(std::filesystem::is_empty(fallback_)) << "nothing in the session's directory";
}

TEST_F(MachineMutexTest, WithoutTheInstalledDirectoryTheSessionsDirectoryIsUsed) {
  // A folder that does not exist stands for a machine without the installed directory, so the lock
  // has to be created in the session's fallback instead.
  auto mutexes = LinuxNamedMutexFactory::ForMachine(system_ + "/missing", fallback_);
  bool existed = true;
  auto mutex = mutexes->CreateOrOpen(kName, existed);
  ASSERT_TRUE(mutex);
  EXPECT_FALSE(existed);
  EXPECT_TRUE(std::filesystem::exists(LinuxNamedMutexFactory(fallback_).LockFilePath(kName)));
}

TEST_F(MachineMutexTest, PrivateTemporaryDirectoryIsNeverOneAnotherUserCouldPrepare) {
  const std::string made = platform::linux_backend::PrivateTemporaryDirectory(fallback_);
  ASSERT_FALSE(made.empty());
  struct stat info {};
  ASSERT_EQ(lstat(made.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A second call returns the same folder as long as it is still private.
  EXPECT_EQ(platform::linux_backend::PrivateTemporaryDirectory(fallback_), made) << "taken again";

  ASSERT_EQ(chmod(made.c_str(), 0777), 0);
  EXPECT_TRUE(platform::linux_backend::PrivateTemporaryDirectory(fallback_).empty())
      << "others may write into it";
  std::filesystem::remove_all(made);
  // A symlink put where the folder was must be refused as well, not followed into the folder it
  // points to.
  std::filesystem::create_directory_symlink(system_, made);
  EXPECT_TRUE(platform::linux_backend::PrivateTemporaryDirectory(fallback_).empty())
      << "a link someone planted";
}

}  // namespace
}  // namespace testing_support
