#pragma once
// Commands that read or write the camera's flash need a transport that carries the flash
// commands; over one that does not they stop before any traffic and say why.

#include <optional>
#include <string>

#include "cli/command_context.h"

namespace cli {

// Why the camera in slot dev of the open session cannot have its flash read or written, or
// nothing when it can.
std::optional<std::string> FlashUnreachableReason(int dev);

// With the flash of the context's camera out of reach: the reason on stderr, exit code 1, and
// false.
bool RequireFlashReach(CommandContext& context);

}  // namespace cli
