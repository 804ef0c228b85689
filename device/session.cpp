// Opening and closing the library session.

#include "device/hid_transport.h"
#include "device/lib_trace.h"
#include "device/library_state.h"
#include "device/video_discovery.h"
#include "platform/services.h"

namespace {

// The discoveries in the order they are tried; the first that finds a camera decides the kind.
struct Discovery {
  bool (*run)();
  const char* found;  // trace text after a success
};

constexpr Discovery kDiscoveries[] = {
    {hidreq_Init, "%s Is HID Device"},
    {EnumVideoDevice, "%sIs Video Class Device"},
    {EnumSysDevice, "%s Is Vendor Video Device"},
    {EnumBdaDevice, "%s Is BDA Vendor Device"},
};

// The platform's per-thread set-up for the video stack (COM on Windows): entered once by init,
// left by the exit that follows, so repeated inits after a failed one never pile up entries.
void EnterSessionThread() {
  LibraryState& lib = Library();
  if (lib.sessionThreadEntered) return;
  if (const auto& enter = platform::CurrentServices().sessionThreadEnter) enter();
  lib.sessionThreadEntered = true;
}

void LeaveSessionThread() {
  LibraryState& lib = Library();
  if (!lib.sessionThreadEntered) return;
  if (const auto& leave = platform::CurrentServices().sessionThreadLeave) leave();
  lib.sessionThreadEntered = false;
}

}  // namespace

int vxVidHidCls_Init() {
  LibTrace("LibBuildTime%s %s ", __DATE__, __TIME__);
  if (Library().kind != DeviceKind::None) vxVidHidCls_Exit();
  Library().initFoundMutexHeld = false;
  EnterSessionThread();
  for (const Discovery& discovery : kDiscoveries) {
    if (discovery.run()) {
      LibTrace(discovery.found, "vxVidHidCls_Init");
      return 1;
    }
  }
  return 0;
}

void vxVidHidCls_Exit() {
  LibraryState& lib = Library();
  if (lib.kind == DeviceKind::None) {
    LeaveSessionThread();
    return;
  }
  if (lib.kind == DeviceKind::Hid) hidreq_CloseAll(lib.hid);
  for (int32_t i = 0; i < lib.deviceCount; ++i) {
    lib.video[static_cast<size_t>(i)].reset();  // the video-stack kinds' devices
    lib.slots[static_cast<size_t>(i)].device = nullptr;
  }
  lib.mutex.reset();
  lib.kind = DeviceKind::None;
  lib.deviceCount = 0;
  LeaveSessionThread();
}

int32_t vxVidHidCls_GetDevCount() {
  const LibraryState& lib = Library();
  return lib.kind == DeviceKind::None ? 0 : lib.deviceCount;
}
