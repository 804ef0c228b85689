// The demo's own command line: the options it takes out of argv, the faults of the simulated
// camera in tavelin-fw's forms, and the built demo refusing a bad fault before any window.

#include "ui/programs/demo_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_tool.h"

namespace {

using ui::demo::DemoOptions;
using Kind = sim::InjectedFault::Kind;

// argv as main gets it: modifiable strings, null after the last.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {
    words_.insert(words_.begin(), "tavelin-fwupdate-demo");
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
    argc_ = static_cast<int>(words_.size());
  }
  DemoOptions Take() { return ui::demo::TakeDemoOptions(argc_, pointers_.data()); }
  // What is left for Qt, the program's name first.
  std::vector<std::string> Left() const {
    EXPECT_EQ(pointers_[argc_], nullptr);
    return std::vector<std::string>(pointers_.begin(), pointers_.begin() + argc_);
  }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
  int argc_ = 0;
};

TEST(DemoOptions, TakesItsOwnOptionsInEitherFormAndLeavesQtsInOrder) {
  Arguments arguments({"--sim-fault", "worn", "-platform", "offscreen", "--lang=de",
                       "--sim-fault=fail:120", "-style", "fusion", "--sim-fault", "mutex-held",
                       "--sim-flash", "/tmp/cam.bin"});
  const DemoOptions options = arguments.Take();
  EXPECT_EQ(options.problem, "");
  EXPECT_EQ(options.language, ui::kGerman);
  ASSERT_EQ(options.faults.size(), 3u);
  EXPECT_EQ(options.faults[0].kind, Kind::Worn);
  EXPECT_EQ(options.faults[1].kind, Kind::Fail);
  EXPECT_EQ(options.faults[1].request, 120u);
  EXPECT_EQ(options.faults[2].kind, Kind::MutexHeld);
  EXPECT_TRUE(sim::HoldsMutex(options.faults));
  EXPECT_EQ(options.simFlashFile, "/tmp/cam.bin");
  EXPECT_EQ(arguments.Left(), (std::vector<std::string>{"tavelin-fwupdate-demo", "-platform",
                                                        "offscreen", "-style", "fusion"}));
}

TEST(DemoOptions, ABadFaultIsNamedAndTheFirstProblemIsTheOneTold) {
  struct Case {
    std::vector<std::string> words;
    std::string problem;
  };
  const Case cases[] = {
      {{"--sim-fault", "bogus"},
       "--sim-fault \"bogus\" is not a fault; the faults are " +
           std::string(sim::kInjectedFaultForms)},
      {{"--sim-fault=fail:0"},
       "--sim-fault \"fail:0\": fail needs the number of a request, 1 or more (fail:N)"},
      {{"--sim-fault=worn:3", "--sim-fault", "bogus"},
       "--sim-fault \"worn:3\": worn takes no number"},
      {{"--lang", "fr", "--sim-fault"},
       "--sim-fault needs a fault: " + std::string(sim::kInjectedFaultForms)},
      {{"--sim-flash="}, "--sim-flash needs a file"},
  };
  for (const Case& c : cases) {
    Arguments arguments(c.words);
    EXPECT_EQ(arguments.Take().problem, c.problem) << c.words[0];
  }
}

TEST(DemoProgram, ABadFaultEndsItWithTheUsageExitCodeBeforeAnyWindow) {
  // Offscreen and under a time limit, so that a demo that took the fault for a Qt option and
  // started would end as killed (124), not wait for a person.
  const testing_support::ToolRun run = testing_support::RunProgram(
      "env", std::string("QT_QPA_PLATFORM=offscreen timeout 10 '") + DEMO_PROGRAM +
                 "' --sim-fault stuck-busy --sim-fault unplug:x");
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_NE(run.out.find("tavelin-fwupdate-demo: --sim-fault \"unplug:x\""), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("usage: tavelin-fwupdate-demo"), std::string::npos) << run.out;
}

}  // namespace
