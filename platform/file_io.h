#pragma once
// Files named by UTF-8 paths, whatever the system's own encoding of file names is: Linux takes
// the bytes as they are, Windows names files in UTF-16, so a folder named in any language
// works on both.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// fopen for a UTF-8 path; mode as fopen takes it ("rb", "wb", "ab", ...).
std::FILE* OpenFile(const std::string& utf8Path, const char* mode);

// The path a UTF-8 text names, and back; for std::filesystem and the file streams.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// The directory of the running program (logs the engineers read go beside it); the current
// directory when the system cannot say.
std::filesystem::path ProgramDirectory();

}  // namespace platform
