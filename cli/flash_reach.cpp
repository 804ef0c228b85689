#include "cli/flash_reach.h"

#include <cstdio>

#include "device/session_info.h"

namespace cli {

std::optional<std::string> FlashUnreachableReason() {
  if (SlotTransportReachesFlash(0)) return std::nullopt;
  return std::string("the camera answers through its ") + SlotTransportName(0) +
         ", which carries no SPI flash commands: its flash, firmware version and identity "
         "cannot be read or written this way";
}

bool RequireFlashReach(CommandContext& context) {
  const std::optional<std::string> reason = FlashUnreachableReason();
  if (!reason) return true;
  std::fprintf(context.err, "tavelin-fw: %s\n", reason->c_str());
  context.exitCode = kExitFailure;
  return false;
}

}  // namespace cli
