/*
 * Holds the single library state record as a function-local static built on first use. It also
 * wraps the named mutex shared with other users of the library: it is created or opened once,
 * waited on with a time-out and released.
 */
#include "device/library_state.h"

#include "platform/services.h"

LibraryState& Library() {
  static LibraryState state;
  return state;
}

DeviceHandle SlotDevice(int dev) {
  if (dev < 0 || dev >= kMaxDevices) return nullptr;
  return Library().slots[static_cast<size_t>(dev)].device;
}

bool CreateLibraryMutex() {
  LibraryState& lib = Library();
  if (lib.mutex) return true;
  bool alreadyExisted = false;
  lib.mutex = platform::CurrentServices().mutexes->CreateOrOpen(kLibraryMutexName, alreadyExisted);
  lib.mutexAlreadyExisted = alreadyExisted;
  return lib.mutex != nullptr;
}

bool WaitLibraryMutex(uint32_t timeoutMs) {
  LibraryState& lib = Library();
  return lib.mutex && lib.mutex->Wait(timeoutMs);
}

void ReleaseLibraryMutex() {
  LibraryState& lib = Library();
  if (lib.mutex) lib.mutex->Release();
}

void ResetLibraryForTests() {
  vxVidHidCls_Exit();
  Library() = LibraryState{};
}
