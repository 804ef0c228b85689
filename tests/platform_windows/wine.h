#pragma once
// Whether the tests run under Wine, where the machine's devices are known: Wine's own virtual
// mouse and keyboard, and no video capture device at all.

#include <windows.h>

namespace testing_support {

// Wine's ntdll exports its version; Windows' does not.
inline bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace testing_support
