#pragma once
// Named mutexes that only this process shares: the library's lock for simulated cameras.
//
// A simulated camera belongs to the process that simulates it, so its lock must not be the
// machine-wide one: two simulations at once would make each other's transfers time out, and a
// simulation could hold up an update of a real camera. The engine's threads still share it,
// with the recursive, thread-owned semantics of the system's named mutexes and real-time waits.

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/named_mutex.h"

namespace sim {

class ProcessMutexFactory final : public platform::NamedMutexFactory {
 public:
  std::unique_ptr<platform::NamedMutex> CreateOrOpen(const std::string& name,
                                                     bool& alreadyExisted) override;

  struct Entry;

 private:
  std::mutex lock_;
  std::unordered_map<std::string, std::weak_ptr<Entry>> entries_;
};

}  // namespace sim
