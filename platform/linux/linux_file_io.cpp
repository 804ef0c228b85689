/*
 * Linux takes UTF-8 paths as they are, so opening a file passes the path straight to fopen.
 */
#include "platform/file_io.h"

namespace platform {

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
  return std::fopen(utf8Path.c_str(), mode);
}

std::filesystem::path ProgramDirectory() {
  std::error_code error;
  // /proc/self/exe names the executable; without it the current directory is used, then ".".
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && self.has_parent_path()) return self.parent_path();
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : current;
}

}  // namespace platform
