#pragma once
// What both demos, on Qt and on Windows, put behind the updater: the image they offer and the
// simulated camera they update.

#include <chrono>
#include <string>

#include "sim/sim_bench.h"
#include "ui/programs/demo_options.h"
#include "ui/programs/paced_hid_system.h"

namespace ui::demo {

// The image the sample build makes too: TAVELIN Q2, firmware 0x0105, product id 3.
bool WriteDemoImage(const std::string& path, std::string& problem);

// A TAVELIN Q2 with firmware 0x0102 as the process's services, in virtual time: each transfer
// moves its clock by 1 ms, which is what lets the flash's busy times end (the library polls the
// status without sleeping). The HID system in front of it pauses in real time, so that a
// person can follow an update.
class DemoCamera {
 public:
  // The faults of the options go into the camera once it is made, so that the requests a fault
  // counts are the camera's own from the demo's start; a held library mutex is chosen with it.
  DemoCamera(const DemoOptions& options, std::chrono::microseconds pausePerTransfer);

  // The flash from --sim-flash when that file exists; false with the reason otherwise.
  bool LoadFlash(std::string& problem);
  // The flash back into --sim-flash, when it was given; false with the reason otherwise.
  bool SaveFlash(std::string& problem);

  sim::SimBench& bench() { return bench_; }
  PacedHidSystem& paced() { return paced_; }

 private:
  std::string flashFile_;
  sim::SimBench bench_;
  PacedHidSystem paced_;
};

}  // namespace ui::demo
