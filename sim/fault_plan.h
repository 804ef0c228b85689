#pragma once
// Which requests a simulated device system fails on purpose: the nth, every one from the nth
// on, or every one of some ids (a report id, a control selector, a property id); and at which
// request the camera is unplugged (loses power, so that request and every later one fails).
// Requests are counted from 1 since the last Clear. Not locked: its owner's lock covers it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

class FaultPlan {
 public:
  void FailOnly(size_t n) { only_.push_back(n); }
  void FailFrom(size_t n) { from_ = n; }
  void FailId(uint32_t id) { ids_.push_back(id); }
  void UnplugAt(size_t n) { unplugAt_ = n; }
  // Forgets every fault and starts counting afresh.
  void Clear() { *this = FaultPlan{}; }

  // Counts one request; its number.
  size_t Count() { return ++count_; }
  // Whether the camera goes away at request number n.
  bool UnplugsAt(size_t n) const { return n == unplugAt_; }
  // Whether a fault takes request number n of this id (none when the id is not known).
  bool Takes(size_t n, std::optional<uint32_t> id) const {
    return std::find(only_.begin(), only_.end(), n) != only_.end() || (from_ != 0 && n >= from_) ||
           (id && std::find(ids_.begin(), ids_.end(), *id) != ids_.end());
  }

 private:
  size_t count_ = 0;
  std::vector<size_t> only_;
  size_t from_ = 0;
  size_t unplugAt_ = 0;
  std::vector<uint32_t> ids_;
};

}  // namespace sim
