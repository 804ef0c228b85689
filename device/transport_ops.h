#pragma once
// One transport's row of the routing table: the operation for each kind of request, or null
// where that transport does not carry it.

#include <cstdint>

#include "device/library_state.h"
#include "device/requests.h"

struct TransportOps {
  bool (*chipGen)(DeviceHandle device, uint8_t& chipGen);
  bool (*regRead)(DeviceHandle device, RegRequest& request);
  bool (*regWrite)(DeviceHandle device, const RegRequest& request);
  bool (*i2cRead)(DeviceHandle device, I2cRequest& request);
  bool (*i2cWrite)(DeviceHandle device, const I2cRequest& request);
  bool (*flashCmdRead)(DeviceHandle device, FlashCmdRequest& request);
  bool (*flashCmdWrite)(DeviceHandle device, const FlashCmdRequest& request);
};

// The row for HID feature reports.
extern const TransportOps kHidTransportOps;

// The rows of the video stack: kind VideoClass by the slot's extension unit (the Etron unit
// has no transport of its own: its register writes and I2C go to the Aveo commands, its
// register reads fail), and the two vendor property sets.
extern const TransportOps kVexorTransportOps;
extern const TransportOps kAveoTransportOps;
extern const TransportOps kEtronTransportOps;
extern const TransportOps kSysTransportOps;
extern const TransportOps kBdaTransportOps;
