#pragma once
// Which control lies over which where their rectangles meet. A ring surface is the ground the
// ring is drawn on: it lies beneath every other control of its dialog, so that a text or a
// button placed over the ring shows however the surface paints. The other controls lie in
// template order, each over those before it.

#include <vector>

#include "ui/window/dialog_template.h"

namespace ui::window {

// The template's control ids from the bottom of the stack to the top.
std::vector<int> StackingOrder(const DialogTemplate& dialog);

}  // namespace ui::window
