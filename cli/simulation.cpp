/*
 * Builds the simulated camera bench from the command context and carries each simulated camera's
 * flash between runs through files. The constructor parses the faults and creates the SimBench.
 * Load must come next: it arms the faults and then reads any existing flash files. Save runs at
 * the end, appending the transfer log first and then replacing each flash file through a temporary
 * file. With --sim-cameras the flash path names a folder with one file per camera; otherwise it
 * names a single file.
 */
#include "cli/simulation.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cli/sim_log.h"
#include "cli/trace_sink.h"
#include "platform/file_io.h"
#include "sim/injected_fault.h"

namespace cli {

namespace {

// Writes a flash to path whole, or leaves the old file as it was.
bool SaveFlash(const sim::SpiFlash& flash, const std::string& path, std::string& error) {
  // The flash is written to path.tmp and then renamed over path, so a failed save leaves the old
  // file untouched. A failed write removes the partial temporary and ignores any error from that
  // removal.
  const std::string temporary = path + ".tmp";
  if (!flash.Save(temporary, error)) {
    std::error_code ignored;
    std::filesystem::remove(platform::PathFromUtf8(temporary), ignored);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(platform::PathFromUtf8(temporary), platform::PathFromUtf8(path), ec);
  if (ec) {
    error = "cannot replace " + path + ": " + ec.message();
    // ec is reused here only to absorb errors from removing the temporary; error already holds the
    // rename's message.
    std::filesystem::remove(platform::PathFromUtf8(temporary), ec);
    return false;
  }
  return true;
}

}  // namespace

Simulation::Simulation(const CommandContext& context)
    : flashFile_(context.simFlashFile),
      logFile_(context.simLogFile),
      flashFolder_(context.simCameras > 0) {
  // The command line checked every fault already.
  std::vector<sim::InjectedFault> faults;
  for (const std::string& text : context.simFaults) {
    std::string error;
    // A text that fails to parse is dropped silently, and its error text is discarded.
    if (const std::optional<sim::InjectedFault> fault = sim::ParseInjectedFault(text, error)) {
      faults.push_back(*fault);
    }
  }
  sim::SimBench::Options options;
  // An unknown camera name falls back to the HID face.
  options.face = sim::CameraFaceNamed(context.simCamera).value_or(sim::CameraFace::Hid);
  options.mutexHeldElsewhere = sim::HoldsMutex(faults);
  // At least one camera is simulated, even when --sim-cameras is zero or negative.
  options.cameras = std::max(1, context.simCameras);
  if (context.trace) options.trace = StderrTraceSink(context);
  bench_ = std::make_unique<sim::SimBench>(options);
  faults_ = std::move(faults);
}

std::string Simulation::FlashPath(size_t camera) const {
  if (!flashFolder_) return flashFile_;
  // In folder mode, camera 2's file is FOLDER/camera-2.bin. The number is the camera's index in
  // the bench, starting at 0.
  return platform::Utf8FromPath(platform::PathFromUtf8(flashFile_) /
                                ("camera-" + std::to_string(camera) + ".bin"));
}

bool Simulation::Load(std::string& error) {
  // The faults count the requests from here on: loading the flash is not the camera's.
  sim::ApplyFaults(*bench_, faults_);
  // Without --sim-flash, the cameras keep their factory flash and nothing is read.
  if (flashFile_.empty()) return true;
  std::error_code ec;
  const std::filesystem::path flashPath = platform::PathFromUtf8(flashFile_);
  // In folder mode, an existing path that is not a folder is refused. A missing path is allowed,
  // and Save creates it.
  if (flashFolder_ && std::filesystem::exists(flashPath, ec) &&
      !std::filesystem::is_directory(flashPath, ec)) {
    error = flashFile_ + " is not a folder (with --sim-cameras, --sim-flash names a folder)";
    return false;
  }
  const std::vector<std::shared_ptr<sim::Camera>>& cameras = bench_->cameras();
  for (size_t k = 0; k < cameras.size(); ++k) {
    // A missing file starts from the factory contents; it is created when the command ends.
    const std::string path = FlashPath(k);
    // Given an error_code, exists returns false on a filesystem error instead of throwing, so a
    // path that cannot be examined is treated as missing.
    if (std::filesystem::exists(platform::PathFromUtf8(path), ec) &&
        !cameras[k]->flash().Load(path, error))
      return false;
  }
  return true;
}

bool Simulation::Save(std::string& error) const {
  // The log is appended before any flash is written, so a log failure ends Save without saving any
  // flash.
  if (!logFile_.empty() &&
      !AppendSimLog(logFile_, bench_->hid().Log(), bench_->video().Log(), error))
    return false;
  if (flashFile_.empty()) return true;
  std::error_code ec;
  const std::filesystem::path flashPath = platform::PathFromUtf8(flashFile_);
  // The folder is created only when the path is not already a directory.
  if (flashFolder_ && !std::filesystem::is_directory(flashPath, ec) &&
      !std::filesystem::create_directories(flashPath, ec)) {
    error = "cannot make the folder " + flashFile_ + ": " + ec.message();
    return false;
  }
  const std::vector<std::shared_ptr<sim::Camera>>& cameras = bench_->cameras();
  for (size_t k = 0; k < cameras.size(); ++k) {
    // Cameras are saved in order and the first failure stops the loop, so the files of earlier
    // cameras may already have been replaced.
    if (!SaveFlash(cameras[k]->flash(), FlashPath(k), error)) return false;
  }
  return true;
}

}  // namespace cli
