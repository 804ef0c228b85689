#include "cli/no_camera_report.h"

#include "device/library_state.h"
#include "device/session_info.h"
#include "platform/services.h"

namespace cli {

std::string NoCameraMessage() {
  if (InitFoundMutexHeld()) {
    return "the camera is busy: another program holds the camera library's lock (\"" +
           std::string(kLibraryMutexName) +
           "\") and did not let go within a second; close the other camera program (another "
           "updater?) and try again";
  }
  const platform::HidSystem* hid = platform::CurrentServices().hid;
  const platform::HidOpenFailure failure =
      hid != nullptr ? hid->LastOpenFailure() : platform::HidOpenFailure{};
  if (failure.error != platform::HidOpenError::AccessDenied) return "no camera found";
  return "access denied to " + failure.path + " (" + failure.reason +
         "): this user may not open the camera; install the udev rule "
         "packaging/70-tavelin-camera.rules (README, \"Camera access on Linux\"), then "
         "reconnect the camera";
}

void ReportNoCamera(CommandContext& context) {
  std::fprintf(context.err, "tavelin-fw: %s\n", NoCameraMessage().c_str());
  context.exitCode = InitFoundMutexHeld() ? kExitFailure : kExitNoCamera;
}

}  // namespace cli
