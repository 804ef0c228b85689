#include <windows.h>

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

}  // namespace platform
