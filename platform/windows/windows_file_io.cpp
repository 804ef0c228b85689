#include <stdio.h>
#include <windows.h>

#include <string>

#include "platform/file_io.h"

namespace platform {

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(PathFromUtf8(utf8Path).c_str(), wideMode.c_str());
}

std::filesystem::path ProgramDirectory() {
  // GetModuleFileNameW cuts a long path to the buffer without failing: grow until it fits.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) break;
    if (length < name.size()) {
      name.resize(length);
      const std::filesystem::path self(name);
      if (self.has_parent_path()) return self.parent_path();
      break;
    }
    if (name.size() >= 32768) break;  // longer than any Windows path
    name.resize(name.size() * 2);
  }
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : current;
}

}  // namespace platform
