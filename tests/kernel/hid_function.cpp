/*
 * Answers USB control requests aimed at the camera's HID interface. A standard GET_DESCRIPTOR gets
 * the HID or report descriptor from the shared descriptor set, clipped to wLength. Feature-report
 * SET_REPORT and GET_REPORT are passed to the simulated camera's SetFeature and GetFeature, and a
 * false from either becomes a stall. Idle and protocol requests are answered here, with the idle
 * duration kept in idle_ between calls. IsCameraRequest picks out the same two feature-report
 * requests without answering them, so a caller can tell them apart first.
 */
#include "tests/kernel/hid_function.h"

#include <algorithm>

namespace kernel_bench {
namespace {

// The bRequest values compared with setup.request; kGetDescriptor is a standard request and the
// rest are HID class requests, so each is matched only after Type() has been checked.
enum : uint8_t {
  kGetDescriptor = 0x06,
  kGetReport = 0x01,
  kGetIdle = 0x02,
  kGetProtocol = 0x03,
  kSetReport = 0x09,
  kSetIdle = 0x0A,
  kSetProtocol = 0x0B,
};

// Descriptor types that GET_DESCRIPTOR carries in wValue's high byte.
constexpr uint8_t kHidDescriptorType = 0x21;
constexpr uint8_t kReportDescriptorType = 0x22;
constexpr uint8_t kFeatureReport = 3;  // wValue's high byte

// The device never sends more than the host asked for: a 9-byte descriptor asked for with length 4
// returns its first 4 bytes, and a shorter one goes whole. Length 0 gives empty data, still a
// success, not a stall.
ControlOutcome Clipped(std::vector<uint8_t> bytes, uint16_t length) {
  if (bytes.size() > length) bytes.resize(length);
  return ControlOutcome::Data(std::move(bytes));
}

}  // namespace

HidFunction::HidFunction(sim::HidCamera& camera, const CameraDescriptors& descriptors)
    : camera_(camera), descriptors_(descriptors) {}

// Direction and recipient are not checked, only the class type, the two report requests and the
// feature report type, which are the same tests Control makes before calling the camera.
bool HidFunction::IsCameraRequest(const SetupPacket& setup) {
  return setup.Type() == kTypeClass &&
         (setup.request == kGetReport || setup.request == kSetReport) &&
         setup.ValueHigh() == kFeatureReport;
}

ControlOutcome HidFunction::Control(const SetupPacket& setup, const std::vector<uint8_t>& out) {
  if (setup.Type() == kTypeStandard) {
    // On the standard path only an IN GET_DESCRIPTOR is taken; every other standard request to
    // this interface stalls.
    if (setup.request != kGetDescriptor || !setup.In()) return ControlOutcome::Stall();
    if (setup.ValueHigh() == kHidDescriptorType) return Clipped(descriptors_.hid, setup.length);
    if (setup.ValueHigh() == kReportDescriptorType) {
      return Clipped(descriptors_.hidReport, setup.length);
    }
    return ControlOutcome::Stall();
  }
  // Vendor and reserved request types stall.
  if (setup.Type() != kTypeClass) return ControlOutcome::Stall();
  switch (setup.request) {
    case kSetReport:
      // Output reports are not the camera's: hidraw's write() comes to nothing.
      if (setup.ValueHigh() != kFeatureReport || out.empty()) return ControlOutcome::Stall();
      // out is the whole data stage with the report id at byte 0, handed on as it came.
      return camera_.SetFeature(out.data(), out.size()) ? ControlOutcome::Ack()
                                                        : ControlOutcome::Stall();
    case kGetReport: {
      // A zero wLength leaves no byte for the report id, so it stalls before buffer[0] could be
      // written out of range.
      if (setup.ValueHigh() != kFeatureReport || setup.length == 0) return ControlOutcome::Stall();
      // The answer is always wLength bytes long, zero past whatever GetFeature fills in.
      std::vector<uint8_t> buffer(setup.length, 0);
      buffer[0] = setup.ValueLow();  // the report id, where the host puts it too
      return camera_.GetFeature(buffer.data(), buffer.size())
                 ? ControlOutcome::Data(std::move(buffer))
                 : ControlOutcome::Stall();
    }
    case kSetIdle:
      // Only the duration byte is kept; the report id in the low byte is ignored, so one idle rate
      // serves every report.
      idle_ = setup.ValueHigh();
      return ControlOutcome::Ack();
    case kGetIdle:
      // After a SET_IDLE with wValue 0x0400, this returns {4}.
      return Clipped({idle_}, setup.length);
    case kSetProtocol:
      // Nothing is stored, so GET_PROTOCOL still answers 1.
      return ControlOutcome::Ack();
    case kGetProtocol:
      return Clipped({1}, setup.length);  // report protocol: it is no boot device
    default:
      return ControlOutcome::Stall();
  }
}

}  // namespace kernel_bench
