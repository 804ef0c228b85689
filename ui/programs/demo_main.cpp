// tavelin-fwupdate-demo and tavelin-fwupdate-engineering-demo: the firmware-update tool, the
// product or the engineering program, on the built-in simulated camera, for trying it without
// a camera. The camera (a TAVELIN Q2 with firmware 0x0102) answers at a pace a person can
// follow, an image with firmware 0x0105 lies in a working directory of the demo's own (for the
// engineering program with a backend and a sensor setting text beside it), and a second window
// unplugs, plugs and reflashes the camera.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
#include "ui/programs/simulated_camera_window.h"
#include "ui/qt/qt_application.h"
#include "ui/updater/updater_app.h"

namespace {

using ui::demo::kExitUsage;
using ui::demo::kProgramName;

void PrintUsage(std::FILE* out) {
  ui::demo::PrintDemoUsage(out, " [Qt options]", "the locale's");
}

// A fresh directory under the system's temporary one, removed with everything in it.
class WorkingDirectory {
 public:
  WorkingDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavelin-fwupdate-demo-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  // Empty when it could not be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Ctrl-C, a closed terminal or a kill end the demo as its window's close does, so that its
// working directory goes too: the handler only writes the signal into a pipe, and the event
// loop, watching the pipe, ends the modal runs. A second signal ends the demo at once.
class StopOnSignals {
 public:
  StopOnSignals() {
    if (::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0) return;
    writeEnd_ = pipe_[1];
    struct sigaction action {};
    action.sa_handler = &StopOnSignals::OnSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
  }
  ~StopOnSignals() {
    watch_.reset();
    writeEnd_ = -1;
    if (pipe_[0] >= 0) {
      ::close(pipe_[0]);
      ::close(pipe_[1]);
    }
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

  // Once the Qt application exists; Unwatch before it goes.
  void Watch() {
    if (pipe_[0] < 0) return;
    watch_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(watch_.get(), &QSocketNotifier::activated, watch_.get(), [] {
      QApplication::exit(0);  // every running modal loop returns
    });
  }
  void Unwatch() { watch_.reset(); }

 private:
  static void OnSignal(int signal) {
    if (writeEnd_ < 0) return;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd_, &byte, 1);
  }

  static inline volatile sig_atomic_t writeEnd_ = -1;
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> watch_;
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

  const WorkingDirectory directory;
  StopOnSignals stopOnSignals;
  std::string problem;
  if (directory.path().empty()) {
    std::fprintf(stderr, "%s: cannot make a working directory: %s\n", kProgramName,
                 std::strerror(errno));
    return 1;
  }
  if (!ui::demo::WriteDemoFiles(
          directory.path(),
          (std::filesystem::path(directory.path()) / ui::demo::kImageName).string())) {
    return 1;
  }

  ui::demo::DemoCamera camera(options, ui::demo::kPausePerTransfer);
  if (!camera.LoadFlash(problem)) {
    std::fprintf(stderr, "%s: --sim-flash: %s\n", kProgramName, problem.c_str());
    return 1;
  }
  sim::SimBench& bench = camera.bench();
  ui::demo::PacedHidSystem& paced = camera.paced();

  std::unique_ptr<ui::demo::SimulatedCameraWindow> cameraWindow;
  ui::UpdaterHooks hooks;
  hooks.mainWindowReady = [&](ui::window::DialogWindow& window) {
    stopOnSignals.Watch();
    cameraWindow = std::make_unique<ui::demo::SimulatedCameraWindow>(bench, paced, window);
    cameraWindow->show();
  };
  hooks.mainWindowClosed = [&] {
    cameraWindow.reset();
    stopOnSignals.Unwatch();
  };
  if (options.language) {
    const ui::Language language = *options.language;
    hooks.chooseLanguage = [language] { return language; };
  }
  const std::string directoryPath = directory.path();
  hooks.currentDirectory = [directoryPath] { return directoryPath; };

  ui::CTarn_Download_OnlyApp app(
      [&argc, argv] { return std::make_unique<ui::qt::QtApplication>(argc, argv); },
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
