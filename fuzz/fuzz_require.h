#pragma once
// A property a fuzz target checks: when it does not hold, the target says which and aborts, and
// libFuzzer and the replay driver alike report the input as a finding.

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Require(bool holds, const char* target, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s: %s\n", target, what);
  std::abort();
}

}  // namespace fuzz
