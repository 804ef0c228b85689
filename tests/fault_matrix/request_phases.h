#pragma once
// Which phase of an update each request of a --sim-log belongs to, read from the SPI flash
// commands the log carries: the check before the job (the camera's chip and identity), the
// job's identify (9F), erase, program (from the second 9F), verify (the 03 reads), protect,
// and the reads after it (the new version).

#include <cstddef>
#include <string>
#include <vector>

namespace fault_matrix {

enum class Phase { Check, Identify, Erase, Program, Verify, Protect, After };

const char* PhaseName(Phase phase);

struct PhaseRange {
  Phase phase;
  size_t first;  // request numbers, from 1 as --sim-log lists them
  size_t last;
};

// The phases of a successful update's log, in order; empty when the log does not show them
// all. face is the --sim-camera face the log was written with.
std::vector<PhaseRange> PhasesOfLog(const std::vector<std::string>& lines, const std::string& face);

}  // namespace fault_matrix
