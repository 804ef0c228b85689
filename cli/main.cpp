// tavelin-fw: the TAVELIN camera firmware tool for engineers and scripted roll-outs.

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cli/check_command.h"
#include "cli/command_context.h"
#include "cli/identity_command.h"
#include "cli/image_command.h"
#include "cli/info_command.h"
#include "cli/list_command.h"
#include "cli/settings_command.h"
#include "cli/simulation.h"
#include "cli/trace_sink.h"
#include "cli/update_command.h"
#include "cli/upload_command.h"
#include "cli/watch_command.h"
#include "platform/console.h"
#include "platform/services.h"
#include "sim/camera_faces.h"
#include "sim/injected_fault.h"
#include "tavelin_version.h"
#include "ui/language.h"

// Builds the command line and registers every subcommand against one shared CommandContext. It
// then parses, which runs the chosen subcommand's callback, saves the simulated flash and returns
// the exit code the command left in the context.
int main(int argc, char** argv) {
  platform::PrepareConsoleForUtf8();
  cli::CommandContext context;
  CLI::App app{"TAVELIN camera firmware tool", "tavelin-fw"};
  // Exactly one subcommand is required; none or several gives a parse error and the usage exit
  // code.
  app.require_subcommand(1);
  // Paths begin with "/" on Linux and may on Windows: never read them as "/option".
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", std::string("tavelin-fw ") + tavelin::kVersion);
  CLI::Option* simulateFlag =
      app.add_flag("--simulate", context.simulate, "Use the built-in simulated camera");
  app.add_flag("--trace", context.trace, "Print the camera library's trace lines to stderr");
  app.add_option("--sim-flash", context.simFlashFile,
                 "With --simulate: keep the simulated flash in FILE (created from the factory "
                 "contents when missing, written back after the command)")
      ->needs(simulateFlag);
  app.add_option("--sim-log", context.simLogFile,
                 "With --simulate: append one line per request to FILE (a HID transfer: set or "
                 "get, the report id, the bytes in hex; a video-stack request: xu-set, xu-get, "
                 "prop-set, prop-get or probe, the set, node or id, the bytes)")
      ->needs(simulateFlag);
  std::vector<std::string> faceNames;
  // The accepted --sim-camera values are the names in kCameraFaces, so adding a face there makes
  // it valid here.
  for (const sim::NamedFace& face : sim::kCameraFaces) faceNames.push_back(face.name);
  app.add_option("--sim-camera", context.simCamera,
                 "With --simulate: how the camera shows itself: hid (default); the video "
                 "function's extension unit vexor, vexor-noex, vexor-reg, aveo or etron; or the "
                 "driver's property set sys or bda")
      ->type_name("FACE")
      ->check(CLI::IsMember(faceNames))
      ->needs(simulateFlag);
  app.add_option("--sim-cameras", context.simCameras,
                 "With --simulate: that many cameras of the face chosen, each with its own flash "
                 "and serial number; --sim-flash then names a folder (camera-0.bin, ...)")
      ->type_name("N")
      ->check(CLI::Range(1, 24))
      ->needs(simulateFlag);
  app.add_option("--sim-fault", context.simFaults,
                 std::string("With --simulate, repeatable: make the camera misbehave: ") +
                     sim::kInjectedFaultForms +
                     " (N counts the camera's requests from 1, as --sim-log lists them)")
      ->type_name("FAULT")
      ->check(CLI::Validator(
          [](const std::string& text) {
            std::string error;
            // The validator returns an empty string to accept and the parser's error text to
            // refuse the value.
            return sim::ParseInjectedFault(text, error) ? std::string() : error;
          },
          "FAULT", "fault"))
      ->needs(simulateFlag);
  app.add_option("--device", context.device,
                 "The slot of the camera that info, check, update, dump, upload and identity "
                 "work on (list shows them), 0 to 23; default 0")
      ->type_name("N")
      ->check(CLI::Range(0, 23))
      ->each([&context](const std::string&) { context.deviceChosen = true; });
  // Set before parsing so that a --lang given on the command line overrides it when its function
  // runs during parse.
  context.language = ui::UserLanguage();
  app.add_option_function<std::string>(
         "--lang",
         [&context](const std::string& code) { context.language = ui::LanguageFromCode(code); },
         "The language of the GUI's status texts that check prints: de, fr, it, ja or nl, "
         "with any country or code set (fr_BE.UTF-8); any other code gives English. Default: "
         "the user's language (on Linux the locale: LANGUAGE, LC_ALL, LC_MESSAGES, LANG)")
      ->type_name("CODE");

  std::unique_ptr<cli::Simulation> simulation;
  bool simulationLoaded = false;
  // Commands call this before touching devices. Without --simulate it only installs the stderr
  // trace sink when --trace is set. With --simulate it builds and loads the simulation on the
  // first call.
  context.prepareDevices = [&] {
    if (!context.simulate) {
      if (context.trace) platform::SetTraceSink(cli::StderrTraceSink(context));
      return true;
    }
    // Later calls neither rebuild nor reload; they return the first load's outcome.
    if (simulation) return simulationLoaded;
    simulation = std::make_unique<cli::Simulation>(context);
    std::string error;
    simulationLoaded = simulation->Load(error);
    if (!simulationLoaded) {
      std::fprintf(context.err, "tavelin-fw: --sim-flash: %s\n", error.c_str());
      // A failed load also sets the failure exit code, so the command that asked can simply
      // return.
      context.exitCode = cli::kExitFailure;
    }
    return simulationLoaded;
  };

  cli::AddListCommand(app, context);
  cli::AddInfoCommand(app, context);
  cli::AddIdentityCommand(app, context);
  cli::AddSettingsCommand(app, context);
  cli::AddImageCommand(app, context);
  cli::AddCheckCommand(app, context);
  cli::AddUpdateCommand(app, context);
  cli::AddUploadCommands(app, context);
  cli::AddWatchCommand(app, context);

  try {
    // Subcommand callbacks run inside parse, so the whole command, including prepareDevices,
    // happens here.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    // app.exit prints help, the version or the error. It returns 0 for help and version, which
    // then exit as success.
    return code == 0 ? cli::kExitOk : cli::kExitUsage;
  }
  // A flash file that could not be loaded is left as it was.
  if (simulation && simulationLoaded) {
    std::string error;
    if (!simulation->Save(error)) {
      std::fprintf(context.err, "tavelin-fw: --simulate: %s\n", error.c_str());
      // A failed save overrides whatever exit code the command left.
      return cli::kExitFailure;
    }
  }
  return context.exitCode;
}
