#pragma once
// Which requests a simulated device system fails on purpose: the nth, every one from the nth
// on (as an unplugged camera), or every one of some ids (a report id, a control selector, a
// property id). Requests are counted from 1 since the last Clear. Not locked: its owner's lock
// covers it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

class FaultPlan {
 public:
  void FailOnly(size_t n) { only_ = n; }
  void FailFrom(size_t n) { from_ = n; }
  void FailId(uint32_t id) { ids_.push_back(id); }
  // Forgets every fault and starts counting afresh.
  void Clear() { *this = FaultPlan{}; }

  // Counts one request; its number.
  size_t Count() { return ++count_; }
  // Whether a fault takes request number n of this id (none when the id is not known).
  bool Takes(size_t n, std::optional<uint32_t> id) const {
    return n == only_ || (from_ != 0 && n >= from_) ||
           (id && std::find(ids_.begin(), ids_.end(), *id) != ids_.end());
  }

 private:
  size_t count_ = 0;
  size_t only_ = 0;
  size_t from_ = 0;
  std::vector<uint32_t> ids_;
};

}  // namespace sim
