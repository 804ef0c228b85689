/*
 * Named mutexes shared only within this process, with recursive, thread-owned semantics. The
 * factory maps each name to a shared Entry through weak pointers, so all handles opened under one
 * name share one owner and one recursion count while any of them lives. A name whose handles have
 * all closed starts afresh. Each ProcessMutex handle also counts the levels taken through it, so
 * closing it gives up just those.
 */
#include "sim/process_mutexes.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <thread>

namespace sim {

// owner is the default id while the mutex is free; recursion counts the owner's levels taken
// through every handle.
struct ProcessMutexFactory::Entry {
  std::mutex lock;
  std::condition_variable released;
  std::thread::id owner;
  uint32_t recursion = 0;
};

namespace {

class ProcessMutex final : public platform::NamedMutex {
 public:
  explicit ProcessMutex(std::shared_ptr<ProcessMutexFactory::Entry> entry)
      : entry_(std::move(entry)) {}

  ~ProcessMutex() override {
    // Closing a handle gives up what its thread still owns through it, as a system mutex's
    // handle does when its holder goes away.
    std::lock_guard<std::mutex> guard(entry_->lock);
    // Another handle on the same thread may hold levels too: with 2 taken here and 1 through
    // another, closing this handle leaves recursion at 1 and the owner unchanged.
    if (entry_->owner == std::this_thread::get_id() && heldHere_ > 0) {
      entry_->recursion -= std::min(entry_->recursion, heldHere_);
      if (entry_->recursion == 0) Drop();
    }
  }

  bool Wait(uint32_t timeoutMs) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(entry_->lock);
    // The owning thread may take it again at once; a zero timeout still checks the predicate once.
    const bool free = entry_->released.wait_until(guard, deadline, [&] {
      return entry_->owner == std::thread::id() || entry_->owner == self;
    });
    if (!free) return false;
    entry_->owner = self;
    ++entry_->recursion;
    ++heldHere_;
    return true;
  }

  bool Release() override {
    std::lock_guard<std::mutex> guard(entry_->lock);
    // Releasing a mutex the calling thread does not own is refused and changes nothing.
    if (entry_->owner != std::this_thread::get_id() || entry_->recursion == 0) return false;
    if (heldHere_ > 0) --heldHere_;
    if (--entry_->recursion == 0) Drop();
    return true;
  }

 private:
  void Drop() {
    entry_->owner = std::thread::id();
    entry_->released.notify_all();
  }

  std::shared_ptr<ProcessMutexFactory::Entry> entry_;
  uint32_t heldHere_ = 0;  // the levels taken through this handle
};

}  // namespace

std::unique_ptr<platform::NamedMutex> ProcessMutexFactory::CreateOrOpen(const std::string& name,
                                                                        bool& alreadyExisted) {
  std::lock_guard<std::mutex> guard(lock_);
  // An expired or absent entry reads as null, so alreadyExisted is false once every handle of that
  // name is gone.
  std::shared_ptr<Entry> entry = entries_[name].lock();
  alreadyExisted = entry != nullptr;
  if (!entry) {
    entry = std::make_shared<Entry>();
    entries_[name] = entry;
  }
  return std::make_unique<ProcessMutex>(std::move(entry));
}

}  // namespace sim
