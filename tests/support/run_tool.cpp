#include "tests/support/run_tool.h"

#include <array>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <sys/wait.h>
#endif

namespace testing_support {

#ifdef _WIN32

namespace {

// cmd takes a program by its Windows path: backslashes, and under Wine a Linux path of the
// build folder is on drive Z:.
std::string WindowsPath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return !path.empty() && path[0] == '\\' ? "Z:" + path : path;
}

// The command as UTF-16, so arguments in any script reach the program whatever the test
// program's own code page is.
std::wstring Wide(const std::string& text) {
  const int count =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), count);
  return wide;
}

}  // namespace

ToolRun RunProgram(const std::string& program, const std::string& arguments, bool withStderr) {
  const std::string command =
      WindowsPath(program) + " " + arguments + (withStderr ? " 2>&1" : " 2>NUL");
  ToolRun run{-1, {}};
  // Text mode: the program's "\r\n" line ends come back as "\n", as on Linux.
  FILE* pipe = _wpopen(Wide(command).c_str(), L"r");
  if (pipe == nullptr) return run;
  std::array<char, 256> buffer{};
  for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    run.out.append(buffer.data(), n);
  }
  run.exitCode = _pclose(pipe);
  return run;
}

const char* EmptyInput() {
  return "< NUL";
}

#else

ToolRun RunProgram(const std::string& program, const std::string& arguments, bool withStderr) {
  const std::string command = program + " " + arguments + (withStderr ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  ToolRun run{-1, {}};
  if (pipe == nullptr) return run;
  std::array<char, 256> buffer{};
  for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    run.out.append(buffer.data(), n);
  }
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const char* EmptyInput() {
  return "< /dev/null";
}

#endif

}  // namespace testing_support
