// The Windows build's platform services.

#include <objbase.h>
#include <windows.h>

#include <vector>

#include "platform/services.h"
#include "platform/windows/windows_clock.h"
#include "platform/windows/windows_hid.h"
#include "platform/windows/windows_named_mutex.h"
#include "platform/windows/windows_video.h"

namespace platform {
namespace {

// COM, single-threaded, on the thread that opens a camera session, for the video stack's
// device enumerator and controls. A thread that runs COM in another mode already keeps it; each
// leave undoes only what its enter did.
thread_local std::vector<bool> comEntered;

void EnterSessionThread() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  comEntered.push_back(SUCCEEDED(result));  // S_FALSE (already initialised) counts too
}

void LeaveSessionThread() {
  if (comEntered.empty()) return;
  if (comEntered.back()) CoUninitialize();
  comEntered.pop_back();
}

}  // namespace

Services SystemServices() {
  static windows_backend::WindowsClock clock;
  // The logon session's namespace serves both: the camera library's mutex is shared with every
  // program of the session that uses the same name, as the maker's library does.
  static windows_backend::WindowsNamedMutexFactory mutexes;
  static windows_backend::WindowsHidSystem hid;
  // Runs in the COM apartment that sessionThreadEnter gave the session's thread.
  static windows_backend::WindowsVideoSystem video;
  Services services;
  services.clock = &clock;
  services.mutexes = &mutexes;
  services.sessionMutexes = &mutexes;
  services.hid = &hid;
  services.video = &video;
  services.sessionThreadEnter = EnterSessionThread;
  services.sessionThreadLeave = LeaveSessionThread;
  return services;
}

}  // namespace platform
