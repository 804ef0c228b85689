/*
 * Builds and prints what the tool says when no camera is available. NoCameraMessage checks three
 * cases in order: the library lock held by another program, a HID open that was denied access, and
 * a denied video access. The first that applies decides the message, and when none applies it is
 * "no camera found". ReportEmptySlot covers the other case, where cameras were found but none is
 * in the chosen slot.
 */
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
  const platform::Services& services = platform::CurrentServices();
  // A missing HID or video service yields a default failure record, which does not count as access
  // denied.
  const platform::HidOpenFailure hid =
      services.hid != nullptr ? services.hid->LastOpenFailure() : platform::HidOpenFailure{};
  const platform::VideoAccessFailure video = services.video != nullptr
                                                 ? services.video->LastAccessFailure()
                                                 : platform::VideoAccessFailure{};
  std::string node;
  std::string reason;
  // A denied HID open is preferred to a denied video access when both are recorded.
  if (hid.error == platform::HidOpenError::AccessDenied) {
    node = hid.path;
    reason = hid.reason;
  } else if (video.denied) {
    node = video.node;
    reason = video.reason;
  } else {
    return "no camera found";
  }
  return "access denied to " + node + " (" + reason +
         "): this user may not open the camera; install the udev rule "
         "packaging/70-tavelin-camera.rules (README, \"Camera access on Linux\"), then "
         "reconnect the camera";
}

void ReportEmptySlot(CommandContext& context, int32_t found) {
  // found is the number of cameras; with 3 found the message names slots 0 to 2.
  if (found == 1) {
    std::fprintf(context.err,
                 "tavelin-fw: no camera in slot %d: the one camera found is in slot 0\n",
                 context.device);
  } else {
    std::fprintf(context.err, "tavelin-fw: no camera in slot %d: %d found, in slots 0 to %d\n",
                 context.device, found, found - 1);
  }
  context.exitCode = kExitNoCamera;
}

void ReportNoCamera(CommandContext& context) {
  std::fprintf(context.err, "tavelin-fw: %s\n", NoCameraMessage().c_str());
  // A camera held busy by another program is a failure, not an absent camera, so it gets
  // kExitFailure.
  context.exitCode = InitFoundMutexHeld() ? kExitFailure : kExitNoCamera;
}

}  // namespace cli
