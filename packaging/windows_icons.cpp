// tavelin-windows-icons OUTDIR: writes the Windows programs' icon files, drawn as the desktop
// program draws them, for their resource scripts: OUTDIR/application.ico (the application icon
// in its six sizes) and OUTDIR/confirmation.ico (the confirmation's picture). Runs on the
// build host.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "packaging/ico_file.h"
#include "ui/updater/tool_icons.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavelin-windows-icons OUTDIR\n");
    return 64;
  }
  const std::filesystem::path outDir = argv[1];
  std::error_code failure;
  std::filesystem::create_directories(outDir, failure);
  if (failure) {
    std::fprintf(stderr, "tavelin-windows-icons: %s: %s\n", outDir.c_str(),
                 failure.message().c_str());
    return 1;
  }
  const struct {
    const char* name;
    std::vector<ui::window::Picture> pictures;
  } files[] = {
      {"application.ico", ui::ApplicationIconSizes()},
      {"confirmation.ico", {ui::ConfirmationPicture()}},
  };
  for (const auto& file : files) {
    std::string error;
    if (!packaging::WriteIcoFile(file.pictures, (outDir / file.name).string(), error)) {
      std::fprintf(stderr, "tavelin-windows-icons: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
