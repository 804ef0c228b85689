// The Windows device notifier: its window and thread start and stay quiet, and the
// WM_DEVICECHANGE messages its window takes become notices, queued, with the event signalled
// exactly while some wait. Real arrivals need a device to plug in; the messages here are the
// ones Windows sends for them, sent to the notifier's window by the test.

#include "platform/windows/windows_device_notifier.h"
// These need windows.h (through the notifier's header) first.
#include <dbt.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <thread>

#include "platform/video_guids.h"
#include "platform/windows/hid_headers.h"
#include "platform/windows/windows_video.h"

namespace {

using platform::DeviceNotice;
using platform::GuidLiteral;
using platform::windows_backend::WindowsDeviceNotifier;
using platform::windows_backend::WindowsGuid;

// Interface classes the arrival test sends beside HID: it expects a removal under the capture
// class to become a "video" notice and an arrival under the camera class to become none.
constexpr platform::Guid kCaptureCategory = GuidLiteral("{65E8773D-8F56-11D0-A3B9-00A0C9223196}");
constexpr platform::Guid kVideoCameraCategory =
    GuidLiteral("{E5323777-F976-4F5B-9B55-B94699C46E44}");

// Asks the HID library for the HID interface class at run time, so the test's broadcasts carry the
// class the system itself reports for HID.
GUID HidClass() {
  GUID hid;
  HidD_GetHidGuid(&hid);
  return hid;
}

// A zero-millisecond wait only samples the event, so this never blocks; WAIT_OBJECT_0 means it is
// signalled right now.
bool Signalled(const WindowsDeviceNotifier& notifier) {
  return WaitForSingleObject(reinterpret_cast<HANDLE>(notifier.EventHandle()), 0) == WAIT_OBJECT_0;
}

// WM_DEVICECHANGE for one device interface, as Windows sends it to a registered window.
void SendInterfaceChange(HWND window, WPARAM event, const GUID& interfaceClass,
                         const std::string& name) {
  // The header declares dbcc_name as a one-character array, so the buffer is sized past it to hold
  // the whole name and its terminator: a 6-character name like "camera" takes the offset plus 7
  // bytes.
  std::vector<uint8_t> storage(offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name) + name.size() +
                               1);
  auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(storage.data());
  // dbcc_size covers the whole buffer, name included, so a reader sees the broadcast's real
  // length.
  broadcast->dbcc_size = static_cast<DWORD>(storage.size());
  broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  broadcast->dbcc_classguid = interfaceClass;
  std::memcpy(broadcast->dbcc_name, name.c_str(), name.size() + 1);
  // SendMessageA returns only after the window procedure has handled the message, so the notice is
  // already queued or dropped on return, and storage outlives the call.
  SendMessageA(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(broadcast));
}

// Each test gets a notifier of its own; a failed Create ends the test in SetUp with Create's error
// text.
class WindowsDeviceNotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    notifier_ = WindowsDeviceNotifier::Create(error);
    ASSERT_NE(notifier_, nullptr) << error;
  }

  std::unique_ptr<WindowsDeviceNotifier> notifier_;
};

TEST_F(WindowsDeviceNotifierTest, StartsQuietAndTimesOutWithoutNotices) {
  EXPECT_NE(notifier_->window(), nullptr);
  EXPECT_FALSE(Signalled(*notifier_));
  DeviceNotice notice;
  // A zero time-out returns at once.
  EXPECT_FALSE(notifier_->NextNotice(0, notice));
  const ULONGLONG start = GetTickCount64();
  EXPECT_FALSE(notifier_->NextNotice(300, notice));
  // The 250 ms floor leaves slack under the 300 ms wait for the tick counter's coarse resolution.
  EXPECT_GE(GetTickCount64() - start, 250u) << "waited for its time-out";

  std::string error;
  // A second notifier is made while the first is alive, so one notifier must not keep another of
  // the same process from starting.
  auto second = platform::CreateDeviceNotifier(error);
  EXPECT_NE(second, nullptr) << "two notifiers of one process: " << error;
}

TEST_F(WindowsDeviceNotifierTest, ArrivalsAndRemovalsOfTheWatchedClassesBecomeNotices) {
  const HWND window = notifier_->window();
  const std::string hidPath =
      "\\\\?\\HID#VID_3A5C&PID_0003&MI_02#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
  const std::string capturePath =
      "\\\\?\\USB#VID_3A5C&PID_0003&MI_00#6&2&0&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}"
      "\\GLOBAL";
  // Six messages go in but only three notices come out: a query-remove is not a change, the camera
  // class is not watched, and a volume broadcast is not a device interface.
  SendInterfaceChange(window, DBT_DEVICEARRIVAL, HidClass(), hidPath);
  SendInterfaceChange(window, DBT_DEVICEQUERYREMOVE, HidClass(), hidPath);  // not a change
  SendInterfaceChange(window, DBT_DEVICEARRIVAL, WindowsGuid(kVideoCameraCategory), "camera");
  SendInterfaceChange(window, DBT_DEVICEREMOVECOMPLETE, WindowsGuid(kCaptureCategory), capturePath);
  SendInterfaceChange(window, DBT_DEVICEARRIVAL,
                      WindowsGuid(platform::kBdaReceiverComponentCategory), "bda");
  // A bare header of volume type, with no interface fields behind it, so it has to be turned away
  // on its device type alone.
  DEV_BROADCAST_HDR volume{sizeof volume, DBT_DEVTYP_VOLUME, 0};
  SendMessageA(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume));

  struct Expected {
    const char* action;
    const char* subsystem;
    std::string node;
  };
  // Notices come out in the order the messages went in: the HID arrival, then the capture removal,
  // then the BDA arrival.
  const Expected expected[] = {
      {"add", "hid", hidPath}, {"remove", "video", capturePath}, {"add", "video", "bda"}};
  for (const Expected& want : expected) {
    // The event is checked before each take, so it must stay signalled as long as any notice is
    // left, not only for the first.
    EXPECT_TRUE(Signalled(*notifier_)) << "pending: " << want.node;
    DeviceNotice notice;
    ASSERT_TRUE(notifier_->NextNotice(0, notice));
    EXPECT_EQ(notice.action, want.action);
    EXPECT_EQ(notice.subsystem, want.subsystem);
    EXPECT_EQ(notice.node, want.node);
  }
  DeviceNotice notice;
  EXPECT_FALSE(notifier_->NextNotice(0, notice)) << "nothing else became a notice";
  EXPECT_FALSE(Signalled(*notifier_)) << "reset once the queue is empty";
}

TEST_F(WindowsDeviceNotifierTest, AWaitEndsWhenANoticeComes) {
  // The window handle is copied into the thread, which sends after 100 ms while the main thread is
  // already blocked in NextNotice.
  std::thread plug([window = notifier_->window()] {
    Sleep(100);
    SendInterfaceChange(window, DBT_DEVICEARRIVAL, HidClass(), "\\\\?\\hid#late");
  });
  const ULONGLONG start = GetTickCount64();
  DeviceNotice notice;
  const bool got = notifier_->NextNotice(10000, notice);
  // Joined before any ASSERT can return early, since destroying a joinable std::thread ends the
  // process.
  plug.join();
  ASSERT_TRUE(got);
  // Far under the 10 s time-out, so the wait ended on the notice rather than running out.
  EXPECT_LT(GetTickCount64() - start, 5000u);
  EXPECT_EQ(notice.node, "\\\\?\\hid#late");
}

TEST_F(WindowsDeviceNotifierTest, KeepsTheNewestNoticesWhenNobodyTakesThem) {
  // Three more arrivals than the queue holds, named "0" upward, none taken until all are sent.
  const size_t sent = WindowsDeviceNotifier::kQueueLimit + 3;
  for (size_t i = 0; i < sent; ++i) {
    SendInterfaceChange(notifier_->window(), DBT_DEVICEARRIVAL, HidClass(), std::to_string(i));
  }
  DeviceNotice notice;
  ASSERT_TRUE(notifier_->NextNotice(0, notice));
  // With the oldest three dropped, the first left is "3" and the last is kQueueLimit + 2, that is
  // sent - 1.
  EXPECT_EQ(notice.node, "3") << "the three oldest made way";
  // Starts at 1 to count the notice already taken above.
  size_t left = 1;
  while (notifier_->NextNotice(0, notice)) ++left;
  EXPECT_EQ(left, WindowsDeviceNotifier::kQueueLimit);
  EXPECT_EQ(notice.node, std::to_string(sent - 1));
}

}  // namespace
