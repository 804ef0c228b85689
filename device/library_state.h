#pragma once
// The library's one global record: the open session, its devices and its mutex.
//
// Not locked: init and exit run on one thread while no operation is in progress; the
// currentDevice field is written only while the library mutex is held.

#include <array>
#include <cstdint>
#include <memory>

#include "device/vxVidHidCls.h"
#include "platform/hid.h"
#include "platform/named_mutex.h"
#include "platform/video.h"

inline constexpr const char* kLibraryMutexName = "Vexor VideoClass HidClass Library";

// What a slot holds: for kind Hid the interface's platform::HidDevice (owned by the
// HidDeviceSet), for the video-stack kinds the device's platform::VideoDevice (owned by the
// state's video array); null is an empty slot.
using DeviceHandle = void*;

// The opened HID interfaces; slot i takes handle i.
struct HidDeviceSet {
  uint32_t count = 0;
  std::array<std::unique_ptr<platform::HidDevice>, kMaxDevices> handles;
};

// The extension unit of a kind-VideoClass slot.
inline constexpr uint32_t kSubtypeVexor = 0;
inline constexpr uint32_t kSubtypeAveo = 1;
inline constexpr uint32_t kSubtypeEtron = 2;

struct DeviceSlot {
  char16_t devicePath[256] = {};  // written by the video-stack discoveries only
  DeviceHandle device = nullptr;
  uint32_t subtype = 0;  // kind VideoClass: which extension unit
  uint8_t chipGen = 0;   // probed at discovery
};

struct LibraryState {
  DeviceKind kind = DeviceKind::None;
  std::unique_ptr<platform::NamedMutex> mutex;
  bool mutexAlreadyExisted = false;  // another handle had the mutex open when ours was made
  HidDeviceSet hid;
  // The video devices of kinds 1, 3 and 4; slot i takes device i.
  std::array<std::unique_ptr<platform::VideoDevice>, kMaxDevices> video;
  int32_t deviceCount = 0;
  int32_t currentDevice = 0;
  uint32_t aveoNode = 0;
  uint32_t vexorNode = 0;
  uint32_t etronNode = 0;
  int32_t previousVideoCount = 0;  // kept across exit and init
  std::array<DeviceSlot, kMaxDevices> slots;
  // The platform's per-thread session set-up is entered once by init and left by exit.
  bool sessionThreadEntered = false;
  // The last init found a camera's transport but could not have the library mutex.
  bool initFoundMutexHeld = false;
};

LibraryState& Library();

// The device of slot dev, or null for an empty slot or an index outside 0..23.
DeviceHandle SlotDevice(int dev);

// Creates or opens the library mutex into the state; false when it cannot be had.
bool CreateLibraryMutex();
// Waits for the library mutex; false on time-out or when no mutex is open.
bool WaitLibraryMutex(uint32_t timeoutMs);
void ReleaseLibraryMutex();

// Closes any session and clears the whole record, the fields that survive exit included.
// For tests only.
void ResetLibraryForTests();
