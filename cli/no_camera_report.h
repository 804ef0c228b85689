#pragma once
// What the tool says when the library found no camera: that none is there; when the system
// refused this user a camera's interface, that access was denied and how to grant it; when
// another program kept the camera library's lock, that the camera is busy.

#include <string>

#include "cli/command_context.h"

namespace cli {

// "no camera found", or "access denied to /dev/hidraw3 (Permission denied): ..." (or the
// camera's USB device node, for its video face) with what to do. Asks the HID system and the
// video stack of the services in force, so it is right just after a discovery.
std::string NoCameraMessage();

// Prints "tavelin-fw: " and NoCameraMessage() on stderr and sets kExitNoCamera (kExitFailure
// for a camera that is there but busy).
void ReportNoCamera(CommandContext& context);

// The context's slot holds no camera though others were found: says so and sets kExitNoCamera.
void ReportEmptySlot(CommandContext& context, int32_t found);

}  // namespace cli
