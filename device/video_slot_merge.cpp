#include "device/video_slot_merge.h"

std::vector<SlotPlacement> PlaceVideoCandidates(const std::vector<std::u16string>& previousPaths,
                                                const std::vector<std::u16string>& candidatePaths) {
  const size_t p = previousPaths.size();
  const size_t n = candidatePaths.size();
  std::vector<SlotPlacement> slots;
  if (p == 0) {
    for (size_t i = 0; i < n; ++i) slots.push_back({static_cast<int>(i), false});
    return slots;
  }

  // One candidate per previous slot: the first with that path not taken yet (paths are unique
  // on a real system, but two equal ones must still land in two slots).
  std::vector<int> matchOfSlot(p, -1);
  std::vector<bool> taken(n, false);
  for (size_t j = 0; j < p; ++j) {
    for (size_t i = 0; i < n; ++i) {
      if (!taken[i] && candidatePaths[i] == previousPaths[j]) {
        matchOfSlot[j] = static_cast<int>(i);
        taken[i] = true;
        break;
      }
    }
  }
  size_t survivors = 0;
  for (int match : matchOfSlot) survivors += match >= 0 ? 1 : 0;
  const bool allStayed = survivors == p;
  const bool noneArrived = survivors == n;

  if (allStayed) {
    // Added, or the same set: every slot keeps its index; the newcomers follow.
    for (size_t j = 0; j < p; ++j) slots.push_back({matchOfSlot[j], noneArrived});
  } else {
    // Removed, or exchanged: the survivors close up in their previous order.
    for (size_t j = 0; j < p; ++j) {
      if (matchOfSlot[j] >= 0) slots.push_back({matchOfSlot[j], false});
    }
  }
  for (size_t i = 0; i < n; ++i) {
    if (!taken[i]) slots.push_back({static_cast<int>(i), false});
  }
  return slots;
}
