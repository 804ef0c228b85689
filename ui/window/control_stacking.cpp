#include "ui/window/control_stacking.h"

namespace ui::window {

std::vector<int> StackingOrder(const DialogTemplate& dialog) {
  std::vector<int> order;
  order.reserve(dialog.controls.size());
  for (const ControlTemplate& control : dialog.controls) {
    if (control.kind == ControlKind::RingSurface) order.push_back(control.id);
  }
  for (const ControlTemplate& control : dialog.controls) {
    if (control.kind != ControlKind::RingSurface) order.push_back(control.id);
  }
  return order;
}

}  // namespace ui::window
