#pragma once
// The Aveo extension-unit transport: register and I2C requests as 32-byte command frames on
// one control (AVEO_XU_CMD) of the camera's Aveo unit, at the node the discovery stored in
// aveoNode. Cameras with the Etron unit send their register writes and I2C requests here too.
//
// Frames (bytes not listed are 0):
//   01 addr-low addr-high                    register address; a GET then returns the 16-bit
//                                            value in bytes 1 and 2
//   03 value-low value-high                  register write data
//   05 data 00 sub-a sub-b slave mode        I2C write of one data byte
//   E0 00 00 sub-a sub-b slave mode          I2C read; a GET then returns the byte in byte 1
// The sub-address travels as a 16-bit little-endian number: for a 2-byte sub-address (held
// high byte first in the request) sub-a is its second byte and sub-b its first. mode is bit 1
// of the data count in bit 0 plus bit 1 of the sub-address length in bit 4.
//
// What the frames cannot carry is refused before any traffic: register writes of more than 2
// bytes, I2C transfers of more than one data byte or a sub-address of more than 2 bytes.

#include <cstdint>

#include "device/requests.h"
#include "platform/video.h"

inline constexpr uint32_t AVEO_XU_CMD = 2;

bool vidxu_Aveo_RegRead(platform::VideoDevice* device, RegRequest& request);  // always 16 bits
bool vidxu_Aveo_RegWrite(platform::VideoDevice* device, const RegRequest& request);
bool vidxu_Aveo_I2cRead(platform::VideoDevice* device, I2cRequest& request);
bool vidxu_Aveo_I2cWrite(platform::VideoDevice* device, const I2cRequest& request);
