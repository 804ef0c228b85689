/*
 * Opens the transfer engine's device session for a command. It reports when no camera opens or the
 * chosen slot is past the device count, clearing open_ then; the destructor closes the session.
 */
#include "cli/engine_session.h"

#include "cli/no_camera_report.h"
#include "transfer/engine.h"

namespace cli {

EngineSession::EngineSession(CommandContext& context) {
  if (!context.PrepareDevices()) return;
  open_ = transfer::OpenDeviceSession() != 0;
  if (!open_) {
    ReportNoCamera(context);
  } else if (const int32_t count = vxVidHidCls_GetDevCount(); context.device >= count) {
    ReportEmptySlot(context, count);
    open_ = false;
  }
}

EngineSession::~EngineSession() {
  transfer::CloseDeviceSession();
}

}  // namespace cli
