/*
 * Finds firmware images in a directory: lists the regular files whose names end in ".bin" in any
 * letter case and returns the smallest name by byte order. It also reports the process's current
 * directory and joins a directory with a name. Errors give empty strings, not exceptions.
 */
#include "ui/updater/firmware_file_search.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/file_io.h"

namespace ui {
namespace {

// A name that is only ".bin" does not count; "FW.BIN" matches.
bool EndsWithBin(const std::string& name) {
  constexpr std::string_view kSuffix = ".bin";
  if (name.size() <= kSuffix.size()) return false;
  const std::string_view tail = std::string_view(name).substr(name.size() - kSuffix.size());
  return std::equal(tail.begin(), tail.end(), kSuffix.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

std::string ProcessCurrentDirectory() {
  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  // Empty when the current directory cannot be read.
  return ec ? std::string() : platform::Utf8FromPath(current);
}

std::string FindFirstFirmwareFile(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(platform::PathFromUtf8(directory), ec);
  // An unreadable directory or a failed step ends the listing with the names found so far.
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    // A directory or device under a ".bin" name is no image: opening it would fail.
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = platform::Utf8FromPath(it->path().filename());
    if (EndsWithBin(name)) names.push_back(std::move(name));
  }
  if (names.empty()) return {};
  // Byte order: "B.bin" comes before "a.bin".
  return *std::min_element(names.begin(), names.end());
}

std::string JoinDirectory(const std::string& directory, const std::string& name) {
  return platform::Utf8FromPath(platform::PathFromUtf8(directory) / platform::PathFromUtf8(name));
}

}  // namespace ui
