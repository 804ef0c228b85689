#pragma once
// The window layer on Windows: each top-level dialog runs modally with the dialog manager's
// own loop (DialogBoxIndirectParamW), which is the program's only message loop.

#include "ui/window/window_system.h"

namespace ui::win32 {

class Win32WindowSystem final : public window::WindowSystem {
 public:
  int RunModal(const window::DialogTemplate& dialog, window::DialogHandler& handler) override;
};

}  // namespace ui::win32
