/*
 * Create starts a thread that runs Run. Run registers a message-only window class, makes the
 * window with this notifier as its creation parameter, and registers that window for
 * device-interface notices of each watched class. Create blocks on started_ until Run reports
 * success or an error. WindowProc passes WM_DEVICECHANGE to Take, which turns arrivals and
 * completed removals of a watched class into DeviceNotice entries on queue_ and sets the event.
 * NextNotice drains the queue from any thread under lock_, and the destructor posts WM_CLOSE to
 * end the window's loop before joining the thread.
 */
#include "platform/windows/windows_device_notifier.h"

#include <dbt.h>

#include <cstddef>
#include <cstring>

#include "platform/guid.h"
#include "platform/video_guids.h"
#include "platform/windows/hid_headers.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_video.h"

namespace platform::windows_backend {
namespace {

constexpr char kWindowClass[] = "TavelinDeviceNotices";

// KSCATEGORY_CAPTURE, the interface class of capture filters.
constexpr Guid kCaptureCategory = GuidLiteral("{65E8773D-8F56-11D0-A3B9-00A0C9223196}");

}  // namespace

std::unique_ptr<WindowsDeviceNotifier> WindowsDeviceNotifier::Create(std::string& error) {
  // Manual reset and initially unsignalled, so it stays set until NextNotice empties the queue,
  // and a waiter on EventHandle sees it for as long as notices remain.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) {
    error = "CreateEvent: " + SystemErrorText(GetLastError());
    return nullptr;
  }
  std::unique_ptr<WindowsDeviceNotifier> notifier(new WindowsDeviceNotifier(event));
  // The thread gets the raw pointer while the unique_ptr keeps ownership; its destructor joins the
  // thread, so the notifier outlives Run.
  notifier->thread_ = std::thread(&WindowsDeviceNotifier::Run, notifier.get());
  std::unique_lock<std::mutex> hold(notifier->lock_);
  // Run sets startDone_ under lock_ once the window and registrations are made or have failed. The
  // predicate covers spurious wakeups and also the case where Run finishes before this wait
  // begins.
  notifier->started_.wait(hold, [&] { return notifier->startDone_; });
  if (!notifier->startError_.empty()) {
    error = notifier->startError_;
    return nullptr;  // its thread has ended already; the notifier's destructor joins it
  }
  return notifier;
}

WindowsDeviceNotifier::WindowsDeviceNotifier(HANDLE event) : event_(event) {
  GUID hidClass;
  // The HID class GUID comes from hid.dll at run time, while the two video classes are converted
  // from the shared table's Guid to the Windows GUID type.
  HidD_GetHidGuid(&hidClass);
  classes_ = {{hidClass, "hid"},
              {WindowsGuid(kCaptureCategory), "video"},
              {WindowsGuid(kBdaReceiverComponentCategory), "video"}};
}

WindowsDeviceNotifier::~WindowsDeviceNotifier() {
  if (thread_.joinable()) {
    // DefWindowProcA destroys the window on WM_CLOSE, and WM_DESTROY then unregisters and posts
    // the quit message that ends Run's loop, so join returns. When start failed, window_ is null
    // and Run has already returned.
    if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  CloseHandle(event_);
}

intptr_t WindowsDeviceNotifier::EventHandle() const {
  return reinterpret_cast<intptr_t>(event_);
}

bool WindowsDeviceNotifier::NextNotice(uint32_t timeoutMs, DeviceNotice& notice) {
  // Example: timeoutMs 100 at tick 5000 gives a deadline of 5100, so a wake at 5040 with an empty
  // queue waits 60 more. GetTickCount64 keeps this sum from wrapping the way the 32-bit tick count
  // does.
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (!queue_.empty()) {
        notice = std::move(queue_.front());
        queue_.pop_front();
        // The reset happens under lock_, the same lock Take sets the event under, which keeps the
        // event signalled exactly while the queue holds notices.
        if (queue_.empty()) ResetEvent(event_);
        return true;
      }
    }
    DWORD wait = INFINITE;
    // An INFINITE timeout waits on the event with no deadline check.
    if (timeoutMs != INFINITE) {
      const ULONGLONG now = GetTickCount64();
      if (now >= deadline) return false;
      wait = static_cast<DWORD>(deadline - now);
    }
    // Both a signalled event and a timeout loop back, where the queue is checked before the
    // deadline. A timeout therefore returns false only when the queue is still empty.
    if (WaitForSingleObject(event_, wait) == WAIT_FAILED) return false;
  }
}

void WindowsDeviceNotifier::Run() {
  std::string error;
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &WindowsDeviceNotifier::WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kWindowClass;
  // Another notifier of the process may have registered the class already.
  if (RegisterClassExA(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    error = "RegisterClassEx: " + SystemErrorText(GetLastError());
  }
  if (error.empty()) {
    // HWND_MESSAGE makes a message-only window. Passing this as the creation parameter lets
    // WindowProc store it at WM_NCCREATE, before any notice can arrive.
    window_ =
        CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
    if (window_ == nullptr) error = "CreateWindowEx: " + SystemErrorText(GetLastError());
  }
  // After a failed registration, the registrations already made are released and the window is
  // destroyed. Its WM_DESTROY runs Unregister again on the now-empty list.
  if (error.empty() && !Register(error)) {
    Unregister();
    DestroyWindow(window_);
    window_ = nullptr;
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    startError_ = error;
    startDone_ = true;
  }
  started_.notify_all();
  // Create is released only at this point; on error the thread ends here, so the destructor's join
  // returns at once.
  if (!error.empty()) return;

  MSG message;
  // GetMessageA returns 0 for WM_QUIT and -1 on error, and either one ends the loop.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

bool WindowsDeviceNotifier::Register(std::string& error) {
  for (const WatchedClass& watched : classes_) {
    // Each watched class gets one filter, and every handle is kept so Unregister can release all
    // of them, including those made before a failure.
    DEV_BROADCAST_DEVICEINTERFACE_A filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = watched.interfaceClass;
    HDEVNOTIFY registration =
        RegisterDeviceNotificationA(window_, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (registration == nullptr) {
      error = "RegisterDeviceNotification (" + FormatGuid(GuidFromWindows(watched.interfaceClass)) +
              "): " + SystemErrorText(GetLastError());
      return false;
    }
    registrations_.push_back(registration);
  }
  return true;
}

void WindowsDeviceNotifier::Unregister() {
  for (HDEVNOTIFY registration : registrations_) UnregisterDeviceNotification(registration);
  registrations_.clear();
}

LRESULT CALLBACK WindowsDeviceNotifier::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
  // WM_NCCREATE carries the this pointer given to CreateWindowExA. Storing it in the window's user
  // data lets later messages find the notifier, while messages that come before it see null.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<WindowsDeviceNotifier*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_DEVICECHANGE:
      if (self != nullptr) self->Take(wParam, lParam);
      // Returning TRUE grants any query-type device change; only arrivals and completed removals
      // are acted on, in Take.
      return TRUE;
    case WM_DESTROY:
      if (self != nullptr) self->Unregister();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void WindowsDeviceNotifier::Take(WPARAM event, LPARAM data) {
  const char* action = event == DBT_DEVICEARRIVAL          ? "add"
                       : event == DBT_DEVICEREMOVECOMPLETE ? "remove"
                                                           : nullptr;
  // The header's dbch_size covers the whole structure including the name. Requiring at least the
  // name's offset keeps dbcc_classguid inside it and bounds the strnlen below.
  constexpr size_t kNameAt = offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name);
  const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
  if (action == nullptr || header == nullptr ||
      header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE || header->dbch_size < kNameAt) {
    return;
  }
  const auto* broadcast = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(header);
  for (const WatchedClass& watched : classes_) {
    if (!IsEqualGUID(watched.interfaceClass, broadcast->dbcc_classguid)) continue;
    // The name ends at its null or at the end of the structure, whichever comes first.
    std::string node(broadcast->dbcc_name,
                     strnlen(broadcast->dbcc_name, header->dbch_size - kNameAt));
    std::lock_guard<std::mutex> guard(lock_);
    // A full queue drops its oldest notice first: with kQueueLimit 256, the 257th notice pushes
    // out the first one.
    if (queue_.size() == kQueueLimit) queue_.pop_front();
    queue_.push_back({action, watched.subsystem, std::move(node)});
    // Set under lock_, which pairs it with the reset in NextNotice.
    SetEvent(event_);
    return;
  }
}

}  // namespace platform::windows_backend

namespace platform {

// The Windows platform factory, which returns null with error filled in when the window thread
// cannot start.
std::unique_ptr<DeviceNotifier> CreateDeviceNotifier(std::string& error) {
  return windows_backend::WindowsDeviceNotifier::Create(error);
}

}  // namespace platform
