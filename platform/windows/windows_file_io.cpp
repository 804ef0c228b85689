#include <stdio.h>

#include "platform/file_io.h"

namespace platform {

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(PathFromUtf8(utf8Path).c_str(), wideMode.c_str());
}

}  // namespace platform
