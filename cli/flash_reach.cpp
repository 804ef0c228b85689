/*
 * Decides, per slot, whether the camera's transport reaches its SPI flash. RequireFlashReach
 * applies this to the context's device, printing the reason and setting exit code 1, for commands
 * to call before any flash traffic.
 */
#include "cli/flash_reach.h"

#include <cstdio>

#include "device/session_info.h"

namespace cli {

std::optional<std::string> FlashUnreachableReason(int dev) {
  if (SlotTransportReachesFlash(dev)) return std::nullopt;
  return std::string("the camera answers through its ") + SlotTransportName(dev) +
         ", which carries no SPI flash commands: its flash, firmware version and identity "
         "cannot be read or written this way";
}

bool RequireFlashReach(CommandContext& context) {
  const std::optional<std::string> reason = FlashUnreachableReason(context.device);
  if (!reason) return true;
  std::fprintf(context.err, "tavelin-fw: %s\n", reason->c_str());
  context.exitCode = kExitFailure;
  return false;
}

}  // namespace cli
