#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_context.h"

namespace cli {

// `list`: open the library session and show the transport, the camera count and, per slot,
// what tells the cameras apart: transport, chip generation, firmware version, product, serial
// number and (for video devices) the device path.
void AddListCommand(CLI::App& app, CommandContext& context);

}  // namespace cli
