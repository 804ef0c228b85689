// tavelin-fwupdate-demo.exe and tavelin-fwupdate-engineering-demo.exe: the firmware-update
// tool on Windows, the product or the engineering program, on the built-in simulated camera,
// for trying it without a camera. The camera (a TAVELIN Q2 with firmware 0x0102)
// answers at a pace a person can follow, and an image with firmware 0x0105 lies in a working
// directory of the demo's own under the user's temporary folder, removed at the end (for the
// engineering program with a backend and a sensor setting text beside it). A second
// window, "Simulated camera", unplugs, plugs and reflashes the camera.

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "sim/sim_bench.h"
#include "transfer/engine.h"
#include "ui/programs/demo_camera.h"
#include "ui/programs/demo_options.h"
#include "ui/programs/demo_program.h"
#include "ui/programs/paced_hid_system.h"
#include "ui/programs/windows/simulated_camera_dialog.h"
#include "ui/updater/updater_app.h"
#include "ui/win32/win32_dialog.h"
#include "ui/win32/win32_window_system.h"

namespace {

using ui::demo::kExitUsage;
using ui::demo::kProgramName;

void PrintUsage(std::FILE* out) {
  ui::demo::PrintDemoUsage(out, "", "the user's");
}

// A fresh directory under the user's temporary folder, removed with everything in it.
class WorkingDirectory {
 public:
  WorkingDirectory() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate =
          base / ("tavelin-fwupdate-demo-" + std::to_string(GetCurrentProcessId()) + "-" +
                  std::to_string(attempt));
      if (std::filesystem::create_directory(candidate, error)) {
        path_ = candidate;
        return;
      }
    }
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  // Empty when it could not be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  const ui::demo::DemoOptions options = ui::demo::TakeDemoOptions(argc, argv);
  if (options.help) {
    PrintUsage(stdout);
    return 0;
  }
  if (!options.problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, options.problem.c_str());
    PrintUsage(stderr);
    return kExitUsage;
  }
  if (argc > 1) {
    std::fprintf(stderr, "%s: unknown argument %s\n", kProgramName, argv[1]);
    PrintUsage(stderr);
    return kExitUsage;
  }

  const WorkingDirectory directory;
  if (directory.path().empty()) {
    std::fprintf(stderr, "%s: cannot make a working directory\n", kProgramName);
    return 1;
  }
  // The window layer and the image files take UTF-8 paths.
  const std::u8string utf8Path = directory.path().u8string();
  const std::string directoryPath(utf8Path.begin(), utf8Path.end());
  if (!ui::demo::WriteDemoFiles(directoryPath, directoryPath + "\\" + ui::demo::kImageName)) {
    return 1;
  }

  std::string problem;
  ui::demo::DemoCamera camera(options, ui::demo::kPausePerTransfer);
  if (!camera.LoadFlash(problem)) {
    std::fprintf(stderr, "%s: --sim-flash: %s\n", kProgramName, problem.c_str());
    return 1;
  }
  sim::SimBench& bench = camera.bench();
  ui::demo::PacedHidSystem& paced = camera.paced();

  std::unique_ptr<ui::demo::SimulatedCameraDialog> cameraWindow;
  ui::UpdaterHooks hooks;
  hooks.mainWindowReady = [&](ui::window::DialogWindow& window) {
    auto* mainWindow = dynamic_cast<ui::win32::Win32Dialog*>(&window);
    if (mainWindow == nullptr) return;
    cameraWindow = std::make_unique<ui::demo::SimulatedCameraDialog>(bench, paced, *mainWindow);
    if (!cameraWindow->Open()) {
      std::fprintf(stderr, "%s: cannot show the \"Simulated camera\" window\n", kProgramName);
    }
  };
  hooks.mainWindowClosed = [&] { cameraWindow.reset(); };
  if (options.language) {
    const ui::Language language = *options.language;
    hooks.chooseLanguage = [language] { return language; };
  }
  hooks.currentDirectory = [directoryPath] { return directoryPath; };

  ui::CTarn_Download_OnlyApp app([] { return std::make_unique<ui::win32::Win32WindowSystem>(); },
                                 std::move(hooks));
  app.InitInstance();
  // The window does not close while a job runs; this only makes sure no worker outlives the
  // simulated camera it talks to.
  transfer::WaitForWorkerToEnd();
  if (!camera.SaveFlash(problem)) {
    std::fprintf(stderr, "%s: --sim-flash: %s\n", kProgramName, problem.c_str());
    return 1;
  }
  return 0;
}
