#pragma once
// A library mutex that some other process holds for good: every wait times out, in virtual
// time (the wait advances the clock by its time-out and fails), so a command can rehearse a
// camera that another program keeps busy without waiting for real.

#include <memory>
#include <string>

#include "platform/named_mutex.h"
#include "sim/virtual_clock.h"

namespace sim {

class HeldMutexFactory final : public platform::NamedMutexFactory {
 public:
  explicit HeldMutexFactory(VirtualClock& clock) : clock_(clock) {}

  // Always "already existed": its holder made it.
  std::unique_ptr<platform::NamedMutex> CreateOrOpen(const std::string& name,
                                                     bool& alreadyExisted) override;

 private:
  VirtualClock& clock_;
};

}  // namespace sim
