/*
 * Builds the demo's firmware image and its simulated camera. WriteDemoImage gives the factory
 * identity firmware 0x0105 and the Q2 product id, then writes the built file. DemoCamera makes the
 * bench, puts a pacing HID system in front of the bench's HID and installs that as the process's
 * HID service. LoadFlash and SaveFlash move the simulated flash to and from the --sim-flash file,
 * and do nothing when none was given.
 */
#include "ui/programs/demo_camera.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/file_io.h"
#include "platform/services.h"
#include "sim/factory_contents.h"
#include "sim/injected_fault.h"
#include "transfer/image_builder.h"

namespace ui::demo {
namespace {

sim::SimBench::Options BenchOptions(const DemoOptions& options) {
  sim::SimBench::Options bench;
  bench.latencyMs = 1;
  // Only whether a fault holds the mutex is decided here, since the bench is built with it;
  // ApplyFaults in the constructor then gives the camera every fault.
  bench.mutexHeldElsewhere = sim::HoldsMutex(options.faults);
  return bench;
}

}  // namespace

bool WriteDemoImage(const std::string& path, std::string& problem) {
  transfer::ImageRecipe recipe;
  recipe.identity = sim::FactoryIdentity();
  recipe.identity.fwVersion = 0x0105;
  recipe.identity.pid = sim::kSimProductIdQ2;
  std::vector<uint8_t> file;
  return transfer::BuildImage(recipe, file, problem) &&
         transfer::WriteImageFile(path, file, problem);
}

DemoCamera::DemoCamera(const DemoOptions& options, std::chrono::microseconds pausePerTransfer)
    : flashFile_(options.simFlashFile),
      bench_(BenchOptions(options)),
      paced_(bench_.hid(), pausePerTransfer) {
  sim::ApplyFaults(bench_, options.faults);
  platform::Services services = platform::CurrentServices();
  // Only the HID entry is replaced, and every other service stays as CurrentServices returned it,
  // so the library's transfers now pass through paced_ and its pause.
  services.hid = &paced_;
  platform::InstallServices(services);
}

bool DemoCamera::LoadFlash(std::string& problem) {
  std::error_code missing;
  // A missing file is no error, because the camera keeps the factory contents it was made with.
  // The error_code overload keeps exists from throwing, and a failed check counts as missing.
  if (flashFile_.empty() || !std::filesystem::exists(platform::PathFromUtf8(flashFile_), missing)) {
    return true;
  }
  return bench_.camera()->flash().Load(flashFile_, problem);
}

bool DemoCamera::SaveFlash(std::string& problem) {
  return flashFile_.empty() || bench_.camera()->flash().Save(flashFile_, problem);
}

}  // namespace ui::demo
