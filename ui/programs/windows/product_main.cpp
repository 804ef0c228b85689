// tavelin-fwupdate.exe: the firmware-update tool on Windows, for the person at the machine; built
// with every engineering switch on, tavelin-fwupdate-engineering.exe. It takes no command line,
// reaches the camera through the system's devices and looks again whenever Windows reports a device
// interface arriving or leaving.

#include <memory>

#include "ui/updater/updater_app.h"
#include "ui/win32/win32_dialog.h"
#include "ui/win32/win32_window_system.h"

int main() {
  ui::UpdaterHooks hooks;
  hooks.mainWindowReady = [](ui::window::DialogWindow& window) {
    if (auto* dialog = dynamic_cast<ui::win32::Win32Dialog*>(&window)) {
      dialog->ListenForDeviceChanges();
    }
  };
  // The windows are made only in the one copy that runs; a second copy ends without one.
  ui::CTarn_Download_OnlyApp app([] { return std::make_unique<ui::win32::Win32WindowSystem>(); },
                                 std::move(hooks));
  app.InitInstance();
  return 0;
}
