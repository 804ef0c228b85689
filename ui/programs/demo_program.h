#pragma once
// What the two demo programs, on Qt and on Windows, share: their name, their pace, their usage
// text and the files they lay into their working directory. A header, since it follows the
// build switches of the program that includes it (the product's demo or the engineering one).

#include <chrono>
#include <cstdio>
#include <string>

#include "sim/injected_fault.h"
#include "ui/build_switches.h"
#include "ui/programs/demo_camera.h"
#include "ui/programs/demo_setting_texts.h"

namespace ui::demo {

// An update of the 192 KB image takes some tens of thousands of feature transfers: with this
// pause (and the sleep's own overshoot) it lasts a few seconds.
inline constexpr std::chrono::microseconds kPausePerTransfer{40};
inline constexpr const char* kImageName = "tavelin-q2-0105.bin";
inline constexpr const char* kProgramName =
    kEngineeringBuild ? "tavelin-fwupdate-engineering-demo" : "tavelin-fwupdate-demo";
inline constexpr int kExitUsage = 64;

// The usage text; platformOptions follows the demo's own options on the first line ("" or
// " [Qt options]"), languageDefault names where the language comes from without --lang.
inline void PrintDemoUsage(std::FILE* out, const char* platformOptions,
                           const char* languageDefault) {
  constexpr const char* kWhatLiesBeside =
      ENABLE_SETTING_DOWNLOAD
          ? "image tavelin-q2-0105.bin (firmware 0x0105) and the setting texts backend_init.txt\n"
            "and SensorSetting.txt beside it"
          : "image tavelin-q2-0105.bin (firmware 0x0105) beside it";
  std::fprintf(
      out,
      "usage: %s [--lang CODE] [--sim-fault FAULT]... [--sim-flash FILE]%s\n"
      "The firmware-update tool on a built-in simulated TAVELIN Q2 (firmware 0x0102), with the\n"
      "%s. The \"Simulated camera\" window\n"
      "unplugs and plugs the camera and puts other firmware into it.\n"
      "  --lang CODE        the texts' language: en, fr, de, ja, it or nl (default: %s)\n"
      "  --sim-fault FAULT  repeatable: make the camera misbehave, as tavelin-fw --sim-fault "
      "does:\n"
      "                     %s\n"
      "                     (N counts the camera's requests from 1, from the demo's start)\n"
      "  --sim-flash FILE   keep the camera's flash in FILE (raw bytes, as tavelin-fw --simulate\n"
      "                     --sim-flash keeps it): a missing FILE starts from the factory\n"
      "                     contents, and the flash at the end is written back\n"
      "  --help             this text\n",
      kProgramName, platformOptions, kWhatLiesBeside, languageDefault, sim::kInjectedFaultForms);
}

// Writes the image to imagePath (kImageName in directory) and, where the program downloads
// setting files, the setting texts into directory; false after saying why on stderr.
inline bool WriteDemoFiles(const std::string& directory, const std::string& imagePath) {
  std::string problem;
  if (!WriteDemoImage(imagePath, problem)) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", kProgramName, imagePath.c_str(),
                 problem.c_str());
    return false;
  }
  if (ENABLE_SETTING_DOWNLOAD && !WriteDemoSettingTexts(directory, problem)) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, problem.c_str());
    return false;
  }
  return true;
}

}  // namespace ui::demo
