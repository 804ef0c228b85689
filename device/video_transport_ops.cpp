// The video-stack transports' rows of the routing table.
//
// On kind VideoClass the chip-generation probe and the flash commands go to the Vexor unit
// whatever unit the slot has: cameras with the Aveo or Etron unit have none, so for them these
// requests fail at the camera.

#include "device/aveo_xu_transport.h"
#include "device/bda_property_transport.h"
#include "device/sys_property_transport.h"
#include "device/transport_ops.h"
#include "device/vexor_xu_transport.h"

namespace {

platform::VideoDevice* AsVideo(DeviceHandle device) {
  return static_cast<platform::VideoDevice*>(device);
}

bool VexorChipGen(DeviceHandle d, uint8_t& gen) {
  return vidxu_GetChipGen(AsVideo(d), gen);
}
bool VexorFlashRead(DeviceHandle d, FlashCmdRequest& r) {
  return vidxu_FlashCmdRead(AsVideo(d), r);
}
bool VexorFlashWrite(DeviceHandle d, const FlashCmdRequest& r) {
  return vidxu_FlashCmdWrite(AsVideo(d), r);
}
bool AveoRegWrite(DeviceHandle d, const RegRequest& r) {
  return vidxu_Aveo_RegWrite(AsVideo(d), r);
}
bool AveoI2cRead(DeviceHandle d, I2cRequest& r) {
  return vidxu_Aveo_I2cRead(AsVideo(d), r);
}
bool AveoI2cWrite(DeviceHandle d, const I2cRequest& r) {
  return vidxu_Aveo_I2cWrite(AsVideo(d), r);
}

}  // namespace

const TransportOps kVexorTransportOps = {
    VexorChipGen,
    [](DeviceHandle d, RegRequest& r) { return vidxu_RegRead(AsVideo(d), r); },
    [](DeviceHandle d, const RegRequest& r) { return vidxu_RegWrite(AsVideo(d), r); },
    [](DeviceHandle d, I2cRequest& r) { return vidxu_I2cRead(AsVideo(d), r); },
    [](DeviceHandle d, const I2cRequest& r) { return vidxu_I2cWrite(AsVideo(d), r); },
    VexorFlashRead,
    VexorFlashWrite,
};

const TransportOps kAveoTransportOps = {
    VexorChipGen,
    [](DeviceHandle d, RegRequest& r) { return vidxu_Aveo_RegRead(AsVideo(d), r); },
    AveoRegWrite,
    AveoI2cRead,
    AveoI2cWrite,
    VexorFlashRead,
    VexorFlashWrite,
};

const TransportOps kEtronTransportOps = {
    VexorChipGen, nullptr, AveoRegWrite, AveoI2cRead, AveoI2cWrite, VexorFlashRead, VexorFlashWrite,
};

const TransportOps kSysTransportOps = {
    [](DeviceHandle d, uint8_t& gen) { return vidsys_GetChipGen(AsVideo(d), gen); },
    [](DeviceHandle d, RegRequest& r) { return vidsys_RegRead(AsVideo(d), r); },
    [](DeviceHandle d, const RegRequest& r) { return vidsys_RegWrite(AsVideo(d), r); },
    [](DeviceHandle d, I2cRequest& r) { return vidsys_I2cRead(AsVideo(d), r); },
    [](DeviceHandle d, const I2cRequest& r) { return vidsys_I2cWrite(AsVideo(d), r); },
    [](DeviceHandle d, FlashCmdRequest& r) { return vidsys_FlashCmdRead(AsVideo(d), r); },
    [](DeviceHandle d, const FlashCmdRequest& r) { return vidsys_FlashCmdWrite(AsVideo(d), r); },
};

// The chips behind the BDA set report generation 0, and the set carries no flash commands.
const TransportOps kBdaTransportOps = {
    nullptr,
    [](DeviceHandle d, RegRequest& r) { return vidbda_RoutedRegRead(AsVideo(d), r); },
    [](DeviceHandle d, const RegRequest& r) { return vidbda_RoutedRegWrite(AsVideo(d), r); },
    [](DeviceHandle d, I2cRequest& r) { return vidbda_I2cRead(AsVideo(d), r); },
    [](DeviceHandle d, const I2cRequest& r) { return vidbda_I2cWrite(AsVideo(d), r); },
    nullptr,
    nullptr,
};
