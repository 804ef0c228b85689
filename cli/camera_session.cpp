/*
 * Opens the camera library for one command. After the devices are prepared, it counts cameras and
 * reports when there are none or when the chosen slot is past the count, leaving found_ false in
 * those cases; the destructor exits the library.
 */
#include "cli/camera_session.h"

#include "cli/no_camera_report.h"
#include "device/vxVidHidCls.h"

namespace cli {

CameraSession::CameraSession(CommandContext& context) {
  if (!context.PrepareDevices()) return;
  vxVidHidCls_Init();
  const int32_t count = vxVidHidCls_GetDevCount();
  found_ = count > 0;
  if (!found_) {
    ReportNoCamera(context);
  } else if (context.device >= count) {
    ReportEmptySlot(context, count);
    found_ = false;
  }
}

CameraSession::~CameraSession() {
  vxVidHidCls_Exit();
}

}  // namespace cli
