#pragma once
// `tavelin-fw update IMAGE --all`: the roll-out. Every camera found is checked against the
// image and, where an update is available and its model takes the image, updated, one after
// another in the same session; a camera that fails does not stop the others. The user is
// asked once. At the end a table (slot, serial, before, after, outcome), or with --json one
// object with an entry per camera.
//
// Exit code: 1 when any camera failed (its check or its update), else 4 when any camera is of
// another model, else 2 when nothing needed doing, else 0 (every camera up to date at the end).

#include "cli/command_context.h"
#include "cli/update_options.h"

namespace cli {

void RunUpdateAll(CommandContext& context, const UpdateOptions& options);

}  // namespace cli
