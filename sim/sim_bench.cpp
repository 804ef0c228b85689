// The test bench: the simulator installed as the process's platform services.

#include "sim/sim_bench.h"

#include "sim/factory_contents.h"

namespace sim {

SimBench::SimBench() : SimBench(Options{}) {}

SimBench::SimBench(const Options& options)
    : clock_(options.clockStart), hid_(clock_), video_(clock_), face_(options.face) {
  hid_.SetLatencyMs(options.latencyMs);
  video_.SetLatencyMs(options.latencyMs);
  platform::Services services;
  services.clock = &clock_;
  // mutexHeldElsewhere wins over a given factory, which in turn wins over this process's own
  // mutexes.
  services.mutexes = options.mutexHeldElsewhere   ? &heldMutexes_
                     : options.mutexes != nullptr ? options.mutexes
                                                  : &processMutexes_;
  services.sessionMutexes = options.mutexes;  // null: the system's
  services.hid = &hid_;
  services.video = &video_;
  services.trace = options.trace;
  services.sessionThreadEnter = [this] { ++sessionThreadDepth_; };
  services.sessionThreadLeave = [this] { --sessionThreadDepth_; };
  // Services are installed before any camera is added; the destructor's ResetServices undoes this.
  platform::InstallServices(services);
  if (options.defaultCamera) {
    // Drops the empty placeholder path that keeps cameraPath() usable on a bench made without
    // default cameras.
    cameraPaths_.clear();
    for (int i = 0; i < options.cameras; ++i) {
      auto camera = MakeDefaultCamera(clock_, FactorySerial(i));
      // Each path is pushed at the same index as its camera, which @K fault lookups rely on.
      cameraPaths_.push_back(options.face == CameraFace::Hid
                                 ? hid_.AddCamera(camera)
                                 : video_.Add(camera, VideoFunctionOf(options.face)));
      cameras_.push_back(std::move(camera));
    }
  }
}

SimBench::~SimBench() {
  platform::ResetServices();
}

}  // namespace sim
