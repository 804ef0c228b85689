// The library mutex shared with other processes: time-outs while another process holds it,
// and recovery once that process dies.

#include <chrono>
#include <fstream>

#include "device/session_info.h"
#include "tests/device/device_fixture.h"
#include "tests/support/mutex_holder.h"

#ifndef _WIN32
#include "platform/linux/linux_named_mutex.h"
#endif

namespace testing_support {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Adds no members: every helper used below (AddCamera, Open, Traced, hid, mutexCounts) comes from
// DeviceFixture.
class LibraryMutexTest : public DeviceFixture {};

// Real time: the wait is the platform's own timed wait on a lock another process holds.
template <typename Call>
milliseconds Timed(Call&& call) {
  // steady_clock is monotonic, so a wall-clock change during the wait cannot stretch or shrink the
  // measured time.
  const auto start = steady_clock::now();
  call();
  // duration_cast truncates toward zero, so a wait of 999.9 ms reports 999 ms. The lower bounds
  // below are therefore slightly strict.
  return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
}

TEST_F(LibraryMutexTest, OperationsTimeOutWhileAnotherProcessHoldsItAndRecoverAfterItDies) {
  AddCamera();
  Open();
  // The holder keeps the library mutex in another process. If it never started, nothing below
  // would be waiting on a held lock, so the test stops at once.
  MutexHolder holder(kLibraryMutexName);
  ASSERT_TRUE(holder.started());

  uint32_t value = 0;
  const auto registerWait =
      Timed([&] { EXPECT_EQ(vxVidHidCls_RegRead(0x0000, 4, &value), E_FAIL); });
  // The register read must wait at least one second before failing. The three-second ceiling
  // leaves room for scheduling while still catching a wait that never times out.
  EXPECT_GE(registerWait, milliseconds(1000));
  EXPECT_LT(registerWait, milliseconds(3000));

  uint8_t status = 0;
  const uint8_t readStatus[1] = {0x05};
  const auto spiReadWait =
      Timed([&] { EXPECT_EQ(vxVidHidCls_SPI_CmdRead(0, 1, 1, readStatus, 1, &status), E_FAIL); });
  // The SPI read has its own, shorter window: between 100 ms and one second.
  EXPECT_GE(spiReadWait, milliseconds(100));
  EXPECT_LT(spiReadWait, milliseconds(1000));

  uint8_t chipGen = 0xFF;
  // GetDevChipGen reports the time-out as 0, not E_FAIL, and leaves the reason only in the trace.
  // The trace text is matched with its trailing space.
  EXPECT_EQ(vxVidHidCls_GetDevChipGen(0, &chipGen), 0);
  EXPECT_TRUE(Traced("[vxVidHidCls_GetDevChipGen] mutex time-out "));

  // An empty feature log shows that none of the three calls reached the device while the mutex was
  // held.
  EXPECT_TRUE(hid().FeatureLog().empty()) << "no traffic without the mutex";
  EXPECT_EQ(vxVidHidCls_GetDevCount(), 1) << "the session stays open";

  // Killing the holder process must free the mutex. The same open session then reads successfully
  // without a new Init.
  holder.Kill();
  EXPECT_EQ(vxVidHidCls_RegRead(0x0000, 4, &value), S_OK);
  EXPECT_EQ(value & 0xFF, 0xB2u);
}

TEST_F(LibraryMutexTest, DiscoveryThatCannotTakeTheMutexOpensNothing) {
  AddCamera();
  MutexHolder holder(kLibraryMutexName);
  ASSERT_TRUE(holder.started());
  EXPECT_EQ(vxVidHidCls_Init(), 0);
  EXPECT_EQ(vxVidHidCls_GetDevCount(), 0);
  EXPECT_TRUE(Traced("[hidreq_Init] mutex time-out "));
  // Equal open and close counts mean the mutex handle taken for the failed discovery was closed
  // again on the time-out path.
  EXPECT_EQ(mutexCounts().opened, mutexCounts().closed) << "no mutex handle left open";
  holder.Kill();
  EXPECT_EQ(vxVidHidCls_Init(), 1);
}

TEST_F(LibraryMutexTest, VideoEnumerationWithoutTheMutexListsNothing) {
  AddVideoCamera(sim::CameraFace::Vexor);
  MutexHolder holder(kLibraryMutexName);
  ASSERT_TRUE(holder.started());
  EXPECT_EQ(vxVidHidCls_Init(), 0);
  // The missing "EnumVideoDevice found" trace shows video enumeration never began. Zero open
  // handles shows that no capture device was left open.
  EXPECT_FALSE(TracedPrefix("EnumVideoDevice found"));
  EXPECT_EQ(video().OpenHandles(), 0u);
  EXPECT_EQ(mutexCounts().opened, mutexCounts().closed) << "no mutex handle left open";
  holder.Kill();
  EXPECT_EQ(vxVidHidCls_Init(), 1);
  // Once the mutex is free, the same camera is found as a video class device.
  EXPECT_EQ(CurrentDeviceKind(), DeviceKind::VideoClass);
}

#ifndef _WIN32
// Linux keeps the machine-wide mutex as a lock file in a directory the installation makes.
TEST(LibraryMutexPlacementTest, TheInstallationMakesTheLockFileTheLibraryOpens) {
  // The factory is rooted at the system lock directory, so LockFilePath gives the exact file the
  // library opens for the mutex name.
  const platform::linux_backend::LinuxNamedMutexFactory machine(
      platform::linux_backend::kSystemLockDirectory);
  std::ifstream conf(std::string(TAVELIN_SOURCE_DIR) + "/packaging/tavelin-tmpfiles.conf");
  ASSERT_TRUE(conf) << "packaging/tavelin-tmpfiles.conf";
  std::vector<std::string> lines;
  // Empty lines and lines starting with '#' are dropped. Indented lines are kept as written, so
  // stray whitespace in the file fails the comparison.
  for (std::string line; std::getline(conf, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  // The comparison is ordered: the directory line (0755) must come before the world-writable 0666
  // file inside it. The file path comes from the factory, so the packaging cannot drift from the
  // library.
  const std::vector<std::string> expected = {
      "d " + std::string(platform::linux_backend::kSystemLockDirectory) + " 0755 root root -",
      "f " + machine.LockFilePath(kLibraryMutexName) + " 0666 root root -"};
  EXPECT_EQ(lines, expected);
}
#endif

}  // namespace
}  // namespace testing_support
