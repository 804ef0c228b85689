#pragma once
// The demo's own command-line options, taken out of argv before Qt sees the rest: the texts'
// language and the faults the simulated camera is to show.

#include <optional>
#include <string>
#include <vector>

#include "sim/injected_fault.h"
#include "ui/language.h"

namespace ui::demo {

struct DemoOptions {
  bool help = false;
  std::optional<Language> language;
  // In the order given; the same forms as tavelin-fw --sim-fault.
  std::vector<sim::InjectedFault> faults;
  // The simulated camera's flash kept in this file from one run to the next, in the form
  // tavelin-fw --sim-flash keeps it; empty: the factory contents, forgotten at the end.
  std::string simFlashFile;
  std::string problem;  // a bad command line, naming what is wrong
};

// Takes --help, --lang CODE, --sim-fault FAULT and --sim-flash FILE (all also as
// --option=VALUE; --sim-fault repeatable) out of argv and leaves the rest, in order, for Qt;
// argv[argc] stays null.
DemoOptions TakeDemoOptions(int& argc, char** argv);

}  // namespace ui::demo
