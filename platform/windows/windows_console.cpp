#include <windows.h>

#include <cstdlib>

#include "platform/console.h"

namespace platform {
namespace {

// A console answers GetConsoleMode; a pipe, a file or the null device does not.
bool IsConsole(DWORD which) {
  DWORD mode = 0;
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

bool StandardInputIsTerminal() {
  return IsConsole(STD_INPUT_HANDLE);
}
bool StandardOutputIsTerminal() {
  return IsConsole(STD_OUTPUT_HANDLE);
}
bool StandardErrorIsTerminal() {
  return IsConsole(STD_ERROR_HANDLE);
}

// The console's code page outlives the program: the one it had is given back at exit.
void PrepareConsoleForUtf8() {
  static UINT previous = 0;
  if (previous != 0) return;
  previous = GetConsoleOutputCP();
  if (previous == 0 || previous == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
  std::atexit([] { SetConsoleOutputCP(previous); });
}

}  // namespace platform
