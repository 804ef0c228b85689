/*
 * Builds the bottom-to-top order of a dialog's control ids in three passes: ring surfaces, then
 * other non-input controls in template order, then input controls reversed so the template's first
 * lies on top.
 */
#include "ui/window/control_stacking.h"

#include <algorithm>

namespace ui::window {
namespace {

bool TakesInput(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::Edit:
    case ControlKind::Link:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<int> StackingOrder(const DialogTemplate& dialog) {
  std::vector<int> order;
  order.reserve(dialog.controls.size());
  for (const ControlTemplate& control : dialog.controls) {
    if (control.kind == ControlKind::RingSurface) order.push_back(control.id);
  }
  for (const ControlTemplate& control : dialog.controls) {
    if (control.kind != ControlKind::RingSurface && !TakesInput(control.kind)) {
      order.push_back(control.id);
    }
  }
  // Bottom first: the last of the controls that take input goes in first.
  const size_t firstInput = order.size();
  for (const ControlTemplate& control : dialog.controls) {
    if (TakesInput(control.kind)) order.push_back(control.id);
  }
  // Only the input group is reversed: buttons 10, 20, 30 are pushed as 10, 20, 30 and become 30,
  // 20, 10, leaving 10 topmost.
  std::reverse(order.begin() + static_cast<std::ptrdiff_t>(firstInput), order.end());
  return order;
}

}  // namespace ui::window
