// tavelin-hicolor-icons OUTDIR NAME SIZE...: writes the application icon, drawn as the desktop
// program draws it, as OUTDIR/SIZExSIZE/apps/NAME.png for each size, the layout of the hicolor
// icon theme the packages install it into.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "packaging/png_file.h"
#include "ui/updater/tool_icons.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tavelin-hicolor-icons OUTDIR NAME SIZE...\n");
    return 64;
  }
  const std::filesystem::path outDir = argv[1];
  const std::string name = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string_view text = argv[i];
    int size = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (status != std::errc() || end != text.data() + text.size() || size < 1 || size > 1024) {
      std::fprintf(stderr, "tavelin-hicolor-icons: not an icon size: %s\n", argv[i]);
      return 64;
    }
    const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = outDir / sizeName / "apps";
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    if (failure) {
      std::fprintf(stderr, "tavelin-hicolor-icons: %s: %s\n", dir.c_str(),
                   failure.message().c_str());
      return 1;
    }
    std::string error;
    if (!packaging::WritePng(ui::ApplicationIcon(size), (dir / (name + ".png")).string(), error)) {
      std::fprintf(stderr, "tavelin-hicolor-icons: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
