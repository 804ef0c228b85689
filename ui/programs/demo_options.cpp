/*
 * Walks argv once, taking the demo's own options out and moving every other argument down to fill
 * the gaps, so that Qt later sees only its own. TakeValue matches each value option in both its
 * spaced and its "=" form. Problems go into the options through Complain, which keeps the first.
 */
#include "ui/programs/demo_options.h"

#include <string_view>

namespace ui::demo {
namespace {

enum class Taken { No, Value, ValueMissing };

// Whether argv[i] is option name, given as "NAME VALUE" (i then moves past the value) or as
// "NAME=VALUE", and its value.
Taken TakeValue(std::string_view name, int argc, char** argv, int& i, std::string& value) {
  const std::string_view argument = argv[i];
  if (argument == name) {
    // A bare name as the last argument has no value; i does not move and the loop ends.
    if (i + 1 == argc) return Taken::ValueMissing;
    value = argv[++i];
    return Taken::Value;
  }
  // The size check makes the index valid. "--language" fails at '=', while "--lang=" passes with
  // an empty value, which is why --sim-flash checks for an empty one.
  if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
      argument[name.size()] == '=') {
    value = argument.substr(name.size() + 1);
    return Taken::Value;
  }
  return Taken::No;
}

// The first problem is the one told.
void Complain(DemoOptions& options, std::string problem) {
  if (options.problem.empty()) options.problem = std::move(problem);
}

}  // namespace

DemoOptions TakeDemoOptions(int& argc, char** argv) {
  DemoOptions options;
  int kept = 1;
  std::string value;
  // TakeValue may move i past a consumed value, so that value is never read as an argument of its
  // own. kept never passes i, so the copy below only overwrites slots already read.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (const Taken lang = TakeValue("--lang", argc, argv, i, value); lang != Taken::No) {
      if (lang == Taken::ValueMissing) {
        Complain(options, "--lang needs a language code");
      } else {
        options.language = LanguageFromCode(value);
      }
    } else if (const Taken fault = TakeValue("--sim-fault", argc, argv, i, value);
               fault != Taken::No) {
      std::string error;
      if (fault == Taken::ValueMissing) {
        Complain(options, std::string("--sim-fault needs a fault: ") + sim::kInjectedFaultForms);
      } else if (const std::optional<sim::InjectedFault> parsed =
                     sim::ParseInjectedFault(value, error)) {
        options.faults.push_back(*parsed);
      } else {
        Complain(options, "--sim-fault " + error);
      }
    } else if (const Taken flash = TakeValue("--sim-flash", argc, argv, i, value);
               flash != Taken::No) {
      if (flash == Taken::ValueMissing || value.empty()) {
        Complain(options, "--sim-flash needs a file");
      } else {
        options.simFlashFile = value;
      }
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  // kept is at most the original argc, so this slot lies inside the array main was given, whose
  // argv[argc] was null.
  argv[argc] = nullptr;
  return options;
}

}  // namespace ui::demo
