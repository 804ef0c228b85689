#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_context.h"

namespace cli {

// `settings convert IN.txt OUT.bin`: convert a setting text into the camera's setting binary,
// with the log written beside tavelin-fw. Needs no camera.
// `settings write [--backend FILE] [--backend-address HEX] [--sensor FILE]
// [--sensor-address HEX]`: write the setting tables into the camera's flash.
void AddSettingsCommand(CLI::App& app, CommandContext& context);

}  // namespace cli
