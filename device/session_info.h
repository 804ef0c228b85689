#pragma once
// What the open session looks like, for tools that report on it.

#include <cstdint>
#include <string>

#include "device/vxVidHidCls.h"

DeviceKind CurrentDeviceKind();
const char* DeviceKindName(DeviceKind kind);

// The transport that carries the requests of slot dev, as a person would name it: "HID feature
// reports", "Vexor extension unit", "Aveo extension unit", "Etron extension unit", "SYS property
// set", "BDA property set"; "no camera" for an empty slot.
const char* SlotTransportName(int dev);

// Whether that transport reaches the camera's SPI flash, where the firmware and the identity
// record are kept. The Aveo and Etron cameras have no Vexor unit, which carries the flash
// commands of kind VideoClass, and the BDA set carries none at all.
bool SlotTransportReachesFlash(int dev);

// Kind VideoClass: the slot's extension unit (0 Vexor, 1 Aveo, 2 Etron).
uint32_t SlotSubtype(int dev);

// Kind VideoClass: the slot's device path (UTF-8); empty for the other kinds.
std::string SlotDevicePath(int dev);

// Whether the last init gave up on a camera because another program held the library mutex
// ("Vexor VideoClass HidClass Library") for longer than it waits.
bool InitFoundMutexHeld();
