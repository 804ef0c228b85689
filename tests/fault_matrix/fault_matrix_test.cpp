// The fault matrix: `tavelin-fw update` against every phase of the job, with every kind of
// fault, on every face of the simulated camera that can update. No run may crash or hang; a
// run exits 0 only when the flash holds exactly the image and the rest of it is untouched;
// every other run exits non-zero with a message that names the phase that failed, and its
// --json says the same as its text. A failure before anything is erased leaves the flash as it
// was.
//
// CTest samples each phase at both ends and a few points inside; TAVELIN_FAULT_MATRIX=full
// (scripts/fault-matrix) samples it densely.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/fault_matrix/request_phases.h"
#include "tests/support/scratch_directory.h"

namespace fault_matrix {
namespace {

struct ToolResult {
  int status = -1;  // exit code; -1 for a crash, a hang or a signal
  std::string out;
  std::string err;
};

// Runs tavelin-fw with a time limit; stdout and stderr apart.
ToolResult RunTool(const std::string& arguments, const std::string& errFile) {
  const std::string command =
      "timeout 60 " + std::string(TAVELIN_FW) + " " + arguments + " 2>" + errFile;
  ToolResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.out += buffer.data();
  const int status = pclose(pipe);
  // 124: the time limit; 128 and above: the shell saw a signal.
  if (WIFEXITED(status) && WEXITSTATUS(status) < 124) run.status = WEXITSTATUS(status);
  std::ifstream err(errFile);
  run.err.assign(std::istreambuf_iterator<char>(err), {});
  return run;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What a failed update's message must begin with: the phase, as the user reads it.
const std::regex kNamesAPhase(
    "^(?:update failed: )?(check failed|identify failed|erase failed|write failed|"
    "verify failed|no camera found|the camera is busy)");

struct Totals {
  size_t runs = 0;
  size_t faults = 0;
  size_t successes = 0;
  size_t falseSuccesses = 0;
  size_t crashes = 0;
  // For each phase faulted, what the failures named.
  std::map<std::string, std::set<std::string>> namedByPhase;
};

class FaultMatrixTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    directory_ = testing_support::MakeScratchDirectory("tavelin-fault-matrix");
    image_ = directory_ + "/image.bin";
    ASSERT_EQ(RunTool("image make " + image_ + " --version 0105 --pid 3", Err()).status, 0);
    const std::vector<uint8_t> file = ReadFile(image_);
    payload_.assign(file.begin() + 4, file.end());
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string Err() const { return directory_ + "/err.txt"; }
  std::string Flash() const { return directory_ + "/flash.bin"; }
  std::string Camera() const {
    return std::string("--simulate --sim-camera ") + GetParam() + " --sim-flash " + Flash() + " ";
  }

  // The factory flash, and the clean update's log divided into phases.
  void Survey() {
    std::filesystem::remove(Flash());
    ASSERT_EQ(RunTool(Camera() + "info", Err()).status, 0);
    factory_ = ReadFile(Flash());
    std::filesystem::remove(Flash());
    const std::string log = directory_ + "/clean.log";
    const ToolResult clean =
        RunTool(Camera() + "--sim-log " + log + " update " + image_ + " --yes", Err());
    ASSERT_EQ(clean.status, 0) << clean.out << clean.err;
    phases_ = PhasesOfLog(ReadLines(log), GetParam());
    ASSERT_EQ(phases_.size(), 7u) << "the clean update's log shows every phase";
  }

  // The requests to fault in a phase: both ends and points inside.
  static std::vector<size_t> Sample(const PhaseRange& range, bool full) {
    const size_t ends = full ? 5 : 2;
    const size_t inside = full ? 60 : 4;
    std::set<size_t> picked;
    for (size_t k = 0; k < ends && range.first + k <= range.last; ++k) {
      picked.insert(range.first + k);
      picked.insert(range.last - k);
    }
    const size_t length = range.last - range.first + 1;
    for (size_t k = 1; k <= inside && length > 2; ++k) {
      picked.insert(range.first + length * k / (inside + 1));
    }
    return {picked.begin(), picked.end()};
  }

  // One faulted update, checked; phase is where the fault strikes, for a fault that strikes
  // at one request or where it shows first.
  void CheckRun(const std::string& fault, std::optional<Phase> phase, Totals& totals,
                bool compareText) {
    std::filesystem::remove(Flash());
    const ToolResult run =
        RunTool(Camera() + "--sim-fault " + fault + " update " + image_ + " --yes --json", Err());
    ++totals.runs;
    ++totals.faults;
    const std::string where =
        std::string(GetParam()) + " " + fault + " (" + (phase ? PhaseName(*phase) : "job") + ")";
    if (run.status < 0) {
      ++totals.crashes;
      ADD_FAILURE() << where << ": crashed or hung\n" << run.out << run.err;
      return;
    }
    nlohmann::json json = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << where << ": no JSON\n" << run.out << run.err;
    EXPECT_EQ(json.value("exitCode", -1), run.status) << where;
    const std::string message = json.value("message", "");
    const std::vector<uint8_t> flash = ReadFile(Flash());
    if (run.status == 0) {
      ++totals.successes;
      if (!HoldsTheImageAndNothingElse(flash)) {
        ++totals.falseSuccesses;
        ADD_FAILURE() << where << ": exit 0, but the flash does not hold the image alone";
      }
    } else {
      EXPECT_TRUE(std::regex_search(message, kNamesAPhase))
          << where << ": exit " << run.status << " with \"" << message << "\"";
      std::smatch named;
      if (std::regex_search(message, named, kNamesAPhase)) {
        totals.namedByPhase[phase ? PhaseName(*phase) : "job"].insert(named[1]);
      }
      if ((phase == Phase::Check || phase == Phase::Identify) && !flash.empty()) {
        EXPECT_TRUE(flash == factory_) << where << ": nothing may be erased before the job";
      }
    }
    if (compareText) {
      std::filesystem::remove(Flash());
      const ToolResult text =
          RunTool(Camera() + "--sim-fault " + fault + " update " + image_ + " --yes", Err());
      ++totals.runs;
      EXPECT_EQ(text.status, run.status) << where << ": text and JSON differ";
      if (run.status != 0) {
        EXPECT_NE(text.err.find(message), std::string::npos)
            << where << ": the text says something else than the JSON\n"
            << text.err << "\n"
            << message;
      }
    }
  }

  // Exit 0 is a success only when the image is in flash from address 0, the rest of its last
  // erased sector is erased, and every sector after it is as the camera came.
  bool HoldsTheImageAndNothingElse(const std::vector<uint8_t>& flash) const {
    constexpr size_t kSector = 4096;
    const size_t erasedEnd = (payload_.size() + kSector - 1) / kSector * kSector;
    if (flash.size() != factory_.size() || flash.size() < erasedEnd) return false;
    return std::equal(payload_.begin(), payload_.end(), flash.begin()) &&
           std::all_of(flash.begin() + static_cast<long>(payload_.size()),
                       flash.begin() + static_cast<long>(erasedEnd),
                       [](uint8_t b) { return b == 0xFF; }) &&
           std::equal(flash.begin() + static_cast<long>(erasedEnd), flash.end(),
                      factory_.begin() + static_cast<long>(erasedEnd));
  }

  std::string directory_;
  std::string image_;
  std::vector<uint8_t> payload_;
  std::vector<uint8_t> factory_;
  std::vector<PhaseRange> phases_;
};

TEST_P(FaultMatrixTest, NoFaultEndsInAFalseSuccessACrashOrAnUnnamedFailure) {
  const char* mode = std::getenv("TAVELIN_FAULT_MATRIX");
  const bool full = mode != nullptr && std::string(mode) == "full";
  Survey();
  if (HasFatalFailure()) return;

  Totals totals;
  size_t faultIndex = 0;
  for (const PhaseRange& range : phases_) {
    for (const size_t request : Sample(range, full)) {
      for (const char* kind : {"fail:", "unplug:"}) {
        // Every tenth run also as text, to compare with its JSON.
        CheckRun(kind + std::to_string(request), range.phase, totals, faultIndex++ % 10 == 0);
      }
    }
  }
  // A flash that answers only its status shows in the check's identity read, one without an id
  // in the job's identify: both before anything is erased.
  CheckRun("stuck-busy", Phase::Check, totals, true);
  CheckRun("no-flash-id", Phase::Identify, totals, true);
  CheckRun("mutex-held", Phase::Check, totals, true);
  CheckRun("worn", std::nullopt, totals, true);

  std::printf(
      "fault matrix %s: %zu runs, %zu faults injected, %zu updates ended well, "
      "%zu false successes, %zu crashes\n",
      GetParam(), totals.runs, totals.faults, totals.successes, totals.falseSuccesses,
      totals.crashes);
  for (const PhaseRange& range : phases_) {
    std::printf("  %-9s requests %zu..%zu, failures named:", PhaseName(range.phase), range.first,
                range.last);
    for (const std::string& named : totals.namedByPhase[PhaseName(range.phase)]) {
      std::printf(" [%s]", named.c_str());
    }
    std::printf("\n");
  }
  EXPECT_EQ(totals.falseSuccesses, 0u);
  EXPECT_EQ(totals.crashes, 0u);
}

INSTANTIATE_TEST_SUITE_P(Faces, FaultMatrixTest,
                         ::testing::Values("hid", "vexor", "vexor-noex", "vexor-reg", "sys"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace fault_matrix
