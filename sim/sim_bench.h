#pragma once
// The test bench in one object: a virtual clock, a simulated HID system and video stack and,
// unless told otherwise, the default camera, installed as the process's platform services for
// its lifetime.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "sim/camera.h"
#include "sim/camera_faces.h"
#include "sim/held_mutex.h"
#include "sim/process_mutexes.h"
#include "sim/sim_hid_system.h"
#include "sim/sim_video_system.h"
#include "sim/virtual_clock.h"

namespace sim {

class SimBench {
 public:
  struct Options {
    bool defaultCamera = true;
    CameraFace face = CameraFace::Hid;  // how the default camera shows itself
    int cameras = 1;  // how many default cameras, each with a serial number of its own
    uint32_t clockStart = 0;
    uint32_t latencyMs = 1;
    // The library's mutexes (null: this process's own, as the simulated cameras are) and the
    // session's (null: the system's).
    platform::NamedMutexFactory* mutexes = nullptr;
    bool mutexHeldElsewhere = false;  // every library mutex is held by another process
    platform::TraceSink trace = {};   // empty: discard
  };

  SimBench();
  explicit SimBench(const Options& options);
  ~SimBench();  // restores the system's services
  SimBench(const SimBench&) = delete;
  SimBench& operator=(const SimBench&) = delete;

  VirtualClock& clock() { return clock_; }
  SimHidSystem& hid() { return hid_; }
  SimVideoSystem& video() { return video_; }
  CameraFace face() const { return face_; }
  // The first default camera (null when the bench was made without it) and its path, on the
  // HID system or the video stack as its face says; and all of them, in the order listed.
  std::shared_ptr<Camera> camera() { return cameras_.empty() ? nullptr : cameras_.front(); }
  const std::string& cameraPath() const { return cameraPaths_.front(); }
  const std::vector<std::shared_ptr<Camera>>& cameras() const { return cameras_; }
  const std::vector<std::string>& cameraPaths() const { return cameraPaths_; }

  // How many camera sessions are open on the calling threads: session starts minus ends.
  int sessionThreadDepth() const { return sessionThreadDepth_.load(); }

 private:
  VirtualClock clock_;
  SimHidSystem hid_;
  SimVideoSystem video_;
  HeldMutexFactory heldMutexes_{clock_};
  ProcessMutexFactory processMutexes_;  // the simulated cameras' lock, unless given one
  CameraFace face_;
  std::atomic<int> sessionThreadDepth_{0};
  std::vector<std::shared_ptr<Camera>> cameras_;
  std::vector<std::string> cameraPaths_ = {std::string()};
};

}  // namespace sim
