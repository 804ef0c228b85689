#pragma once
// Where the cameras a video enumeration found go among the slots, so that a camera keeps its
// slot index from one session to the next: matched by device path against the slots of the
// previous enumeration.
//
//   no previous slots          the candidates in their order
//   cameras only added         each known camera keeps its slot, the new ones follow
//   the same cameras           each slot takes its camera back, keeping what it knew of it
//   cameras only removed       the remaining ones close up, in their previous order
//   some left, others arrived  the remaining ones close up in their previous order, the new
//                              ones follow in the order found
// So every candidate gets a slot, and the slots 0 .. N-1 are all filled.

#include <string>
#include <vector>

struct SlotPlacement {
  int candidate = -1;            // the candidate that fills this slot
  bool keepSlotDetails = false;  // the slot keeps its subtype and chip generation
  bool operator==(const SlotPlacement&) const = default;
};

// previousPaths: the paths of slots 0 .. P-1 from the previous enumeration. The result has one
// entry per candidate, for slots 0 .. N-1.
std::vector<SlotPlacement> PlaceVideoCandidates(const std::vector<std::u16string>& previousPaths,
                                                const std::vector<std::u16string>& candidatePaths);
