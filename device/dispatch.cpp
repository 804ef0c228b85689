/*
 * Routes each register, I2C and flash request to the transport table that matches the session's
 * device kind. Route picks one TransportOps row from the global library state, and Call invokes
 * one member of that row. Every Dispatch function therefore returns false when the kind has no row
 * or the row leaves that operation empty. The VideoClass row depends on the slot in currentDevice,
 * so that field must name the intended slot before a call.
 */
#include "device/dispatch.h"

#include "device/transport_ops.h"

namespace {

// The row for the session's kind and, for kinds whose transport depends on the extension unit
// found, the subtype of the slot addressed last. Null: the kind carries no request at all.
const TransportOps* Route() {
  const LibraryState& lib = Library();
  switch (lib.kind) {
    case DeviceKind::Hid:
      return &kHidTransportOps;
    case DeviceKind::VideoClass:
      // A subtype other than the three known ones falls to the default and yields no row, so every
      // request on that slot fails.
      switch (lib.slots[static_cast<size_t>(lib.currentDevice)].subtype) {
        case kSubtypeVexor:
          return &kVexorTransportOps;
        case kSubtypeAveo:
          return &kAveoTransportOps;
        case kSubtypeEtron:
          return &kEtronTransportOps;
        default:
          return nullptr;
      }
    case DeviceKind::VendorVideo:
      return &kSysTransportOps;
    case DeviceKind::BdaVendor:
      return &kBdaTransportOps;
    case DeviceKind::None:
      break;
  }
  return nullptr;
}

template <typename Op, typename... Args>
bool Call(Op TransportOps::*op, Args&&... args) {
  const TransportOps* row = Route();
  // Both checks are needed because a row can exist while leaving one operation null, and calling
  // through a null member would crash rather than return false.
  if (row == nullptr || row->*op == nullptr) return false;
  return (row->*op)(std::forward<Args>(args)...);
}

}  // namespace

bool DispatchChipGen(DeviceHandle device, uint8_t& chipGen) {
  uint8_t reported = 0;
  const bool ok = Call(&TransportOps::chipGen, device, reported);
  // Any answer other than 2 collapses to 0, and a failed call also reports 0. For example, a
  // transport reporting 1 gives chipGen 0 and returns true.
  chipGen = (ok && reported == 2) ? 2 : 0;
  return ok;
}

bool DispatchRegRead(DeviceHandle device, RegRequest& request) {
  return Call(&TransportOps::regRead, device, request);
}

bool DispatchRegWrite(DeviceHandle device, const RegRequest& request) {
  return Call(&TransportOps::regWrite, device, request);
}

bool DispatchI2cRead(DeviceHandle device, I2cRequest& request) {
  return Call(&TransportOps::i2cRead, device, request);
}

bool DispatchI2cWrite(DeviceHandle device, const I2cRequest& request) {
  return Call(&TransportOps::i2cWrite, device, request);
}

bool DispatchFlashCmdRead(DeviceHandle device, FlashCmdRequest& request) {
  return Call(&TransportOps::flashCmdRead, device, request);
}

bool DispatchFlashCmdWrite(DeviceHandle device, const FlashCmdRequest& request) {
  return Call(&TransportOps::flashCmdWrite, device, request);
}
