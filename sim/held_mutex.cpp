/*
 * Supplies named mutexes that can never be acquired. CreateOrOpen always reports the mutex as
 * already existing. Each Wait advances the shared virtual clock by its full time-out and then
 * fails.
 */
#include "sim/held_mutex.h"

namespace sim {
namespace {

class HeldMutex final : public platform::NamedMutex {
 public:
  explicit HeldMutex(VirtualClock& clock) : clock_(clock) {}
  bool Wait(uint32_t timeoutMs) override {
    // The whole time-out elapses before the failure, so time-out handling sees the wait run its
    // course.
    clock_.Advance(timeoutMs);
    return false;
  }
  // Release fails because the mutex is never held.
  bool Release() override { return false; }

 private:
  VirtualClock& clock_;
};

}  // namespace

std::unique_ptr<platform::NamedMutex> HeldMutexFactory::CreateOrOpen(const std::string&,
                                                                     bool& alreadyExisted) {
  alreadyExisted = true;
  return std::make_unique<HeldMutex>(clock_);
}

}  // namespace sim
