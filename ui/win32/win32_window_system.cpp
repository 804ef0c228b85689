/*
 * Runs a top-level dialog modally through a Win32Dialog built on the stack, returning whatever its
 * RunModal(nullptr) gives.
 */
#include "ui/win32/win32_window_system.h"

#include "ui/win32/win32_dialog.h"

namespace ui::win32 {

int Win32WindowSystem::RunModal(const window::DialogTemplate& dialog,
                                window::DialogHandler& handler) {
  Win32Dialog running(dialog, handler);
  return running.RunModal(nullptr);
}

}  // namespace ui::win32
