#pragma once
// Which control lies over which where their rectangles meet, the same in every window layer.
// From the top:
// - the controls a user works (push buttons, check boxes, edits, links), in template order,
//   each over those after it: Windows' dialog manager takes its tab order and the first focus
//   from this order, so it must follow the template;
// - the texts, group boxes, pictures and progress bars, each over those before it, so that a
//   group box coming before the labels it frames lies beneath them;
// - the ring surfaces, the ground the ring is drawn on, so that a text or a button placed over
//   the ring shows however the surface paints.

#include <vector>

#include "ui/window/dialog_template.h"

namespace ui::window {

// The template's control ids from the bottom of the stack to the top.
std::vector<int> StackingOrder(const DialogTemplate& dialog);

}  // namespace ui::window
