#pragma once
// hid.dll's declarations (hidsdi.h, with hidpi.h and hidusage.h). MinGW-w64's headers declare
// the functions without C linkage of their own, so C++ needs them inside extern "C".

#include <windows.h>

extern "C" {
#include <hidsdi.h>
}
