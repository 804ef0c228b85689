#pragma once
// Device notices from WM_DEVICECHANGE: a message-only window, on a thread of its own, registered
// with RegisterDeviceNotificationA for the arrival and removal of device interfaces of these
// classes:
//   - the HID interface class (HidD_GetHidGuid): subsystem "hid";
//   - KSCATEGORY_CAPTURE, the class of the capture filters that DirectShow's video input
//     category lists (a device's "DevicePath" is its path of this class), and the BDA receiver
//     component category the vendor's BDA driver registers: subsystem "video".
// KSCATEGORY_VIDEO_CAMERA is left out: only the camera drivers of Windows 10 and later register
// it, the vendor's own drivers do not, and a camera that does also registers KSCATEGORY_CAPTURE,
// so it would only double every notice. Audio capture devices register KSCATEGORY_CAPTURE too;
// their notices are harmless, a listener only looks again.
//
// The action is "add" or "remove", the node the interface's path as the notice names it (ANSI,
// as the narrow SetupAPI functions give the HID paths). Notices queue until taken; the event
// handle is a manual-reset event that is signalled exactly while the queue is not empty.

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/device_notifier.h"

namespace platform::windows_backend {

class WindowsDeviceNotifier final : public DeviceNotifier {
 public:
  // At most this many notices wait; older ones make way for newer ones.
  static constexpr size_t kQueueLimit = 256;

  // The window made and registered; null, with the reason in error, when it cannot be.
  static std::unique_ptr<WindowsDeviceNotifier> Create(std::string& error);
  // Unregisters, closes the window and ends its thread.
  ~WindowsDeviceNotifier() override;
  WindowsDeviceNotifier(const WindowsDeviceNotifier&) = delete;
  WindowsDeviceNotifier& operator=(const WindowsDeviceNotifier&) = delete;

  // The event, a HANDLE.
  intptr_t EventHandle() const override;
  bool NextNotice(uint32_t timeoutMs, DeviceNotice& notice) override;

  // The message-only window the notices come to.
  HWND window() const { return window_; }

 private:
  struct WatchedClass {
    GUID interfaceClass;
    const char* subsystem;
  };

  explicit WindowsDeviceNotifier(HANDLE event);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The window's thread: makes the window, registers it, and runs its messages until it closes.
  void Run();
  bool Register(std::string& error);
  void Unregister();
  void Take(WPARAM event, LPARAM data);

  HANDLE event_;
  std::vector<WatchedClass> classes_;
  std::thread thread_;
  HWND window_ = nullptr;
  std::vector<HDEVNOTIFY> registrations_;  // the window thread's own

  std::mutex lock_;  // guards what follows
  std::condition_variable started_;
  bool startDone_ = false;
  std::string startError_;
  std::deque<DeviceNotice> queue_;
};

}  // namespace platform::windows_backend
