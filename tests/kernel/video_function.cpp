/*
 * Answers USB video class control requests for a simulated camera. Control routes each request by
 * interface and entity. Streaming-interface requests go to the probe and commit buffers, and
 * extension-unit requests go through ControlLength and then to unit_. Entity 0 answers the request
 * error code, and other entities fail. Fail stores an error code in errorCode_ that a later
 * GET_CUR on the error code control returns, and successful unit requests reset it to no error.
 * Probe and commit start as copies of defaults_, which the constructor fills in.
 */
#include "tests/kernel/video_function.h"

#include <algorithm>

namespace kernel_bench {
namespace {

enum : uint8_t {
  kSetCur = 0x01,
  kGetCur = 0x81,
  kGetMin = 0x82,
  kGetMax = 0x83,
  kGetRes = 0x84,
  kGetLen = 0x85,
  kGetInfo = 0x86,
  kGetDef = 0x87,
};

// VC_REQUEST_ERROR_CODE_CONTROL's values.
enum : uint8_t {
  kNoError = 0x00,
  kWrongState = 0x02,
  kInvalidUnit = 0x05,
  kInvalidControl = 0x06,
  kInvalidRequest = 0x07,
};

constexpr uint8_t kRequestErrorCodeControl = 0x02;  // on the VideoControl interface itself
constexpr uint8_t kProbeControl = 0x01;
constexpr uint8_t kCommitControl = 0x02;
constexpr uint8_t kGetAndSet = 0x03;  // GET_INFO: both supported

// The Vexor unit's selectors whose presence depends on the firmware (sim/vexor_xu_camera.h).
constexpr uint8_t kXuLength = 1;
// GET_LEN's answer for the EX selectors when the firmware is Full.
constexpr uint8_t kExFrameSize = 32;

bool IsEx(uint8_t selector) {
  return selector == 20 || selector == 21 || selector == 26 || selector == 27;
}
bool IsXdata(uint8_t selector) {
  return selector == 10 || selector == 11;
}
bool IsVariableLength(uint8_t selector) {
  // This admits selectors 2, 3, 4, 5, 8, 9, 10 and 11, whose length is whatever the unit last
  // announced.
  return selector >= 2 && selector <= 11 && selector != 6 && selector != 7;
}

ControlOutcome Clipped(const uint8_t* bytes, size_t size, uint16_t length) {
  // Returns at most the host's wLength bytes. A 2-byte GET_LEN answer asked for with length 1
  // returns only its low byte.
  return ControlOutcome::Data(std::vector<uint8_t>(bytes, bytes + std::min<size_t>(size, length)));
}

}  // namespace

VideoFunction::VideoFunction(sim::Chip& chip, sim::VexorXuCamera::Firmware firmware)
    : unit_(chip, firmware), firmware_(firmware) {
  // Format 1, frame 1 at its one interval, and the frame and payload sizes that go with them.
  auto put32 = [this](size_t at, uint32_t value) {
    // Little-endian, unlike the USB/IP coders: 512 at offset 22 is stored as 00 02 00 00.
    for (size_t i = 0; i < 4; ++i) defaults_[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  defaults_[2] = 1;          // bFormatIndex
  defaults_[3] = 1;          // bFrameIndex
  put32(4, 333333);          // dwFrameInterval, 30 frames a second
  // 640 * 480 * 2 = 614400 bytes.
  put32(18, 640 * 480 * 2);  // dwMaxVideoFrameSize
  put32(22, 512);            // dwMaxPayloadTransferSize: one bulk packet
  // Probe and commit begin equal to the defaults, so a GET_CUR before any SET_CUR returns them.
  probe_ = defaults_;
  commit_ = defaults_;
}

// Only SET_CUR and GET_CUR on the unit at the VideoControl interface match, so GET_LEN and
// GET_INFO on the same unit do not count.
bool VideoFunction::IsCameraRequest(const SetupPacket& setup) {
  return setup.Type() == kTypeClass && setup.Recipient() == kRecipientInterface &&
         setup.IndexLow() == kVideoControlInterface && setup.IndexHigh() == kVexorUnitId &&
         (setup.request == kSetCur || setup.request == kGetCur);
}

ControlOutcome VideoFunction::Control(const SetupPacket& setup, const std::vector<uint8_t>& out) {
  // Non-class requests stall without touching errorCode_.
  if (setup.Type() != kTypeClass) return ControlOutcome::Stall();
  // The interface is checked before the entity, so any entity id on the streaming interface goes
  // to Streaming.
  if (setup.IndexLow() == kVideoStreamingInterface) return Streaming(setup, out);
  switch (setup.IndexHigh()) {
    case kVexorUnitId:
      return VexorUnit(setup, out);
    // Entity 0 addresses the VideoControl interface itself.
    case 0:
      return RequestErrorCode(setup);
    case kCameraTerminalId:
    case kProcessingUnitId:
    case kOutputTerminalId:
      return Fail(kInvalidControl);  // they declare no controls
    default:
      return Fail(kInvalidUnit);
  }
}

std::optional<uint16_t> VideoFunction::ControlLength(uint8_t selector) const {
  using Firmware = sim::VexorXuCamera::Firmware;
  // The checks run in order. XU_LENGTH is answered under every firmware, and the EX selectors only
  // under Full. Selectors 10 and 11 are absent under RegOnly even though IsVariableLength accepts
  // them.
  if (selector == kXuLength) return 1;
  if (IsEx(selector)) {
    return firmware_ == Firmware::Full ? std::optional<uint16_t>(kExFrameSize) : std::nullopt;
  }
  if (IsXdata(selector) && firmware_ == Firmware::RegOnly) return std::nullopt;
  if (IsVariableLength(selector)) return unit_.announcedLength();
  return std::nullopt;
}

ControlOutcome VideoFunction::VexorUnit(const SetupPacket& setup, const std::vector<uint8_t>& out) {
  const uint8_t selector = setup.ValueHigh();
  const std::optional<uint16_t> length = ControlLength(selector);
  // A selector the firmware lacks fails every request with INVALID_CONTROL, before the request
  // code is looked at.
  if (!length) return Fail(kInvalidControl);
  switch (setup.request) {
    case kSetCur:
      // The whole out buffer is passed on, whatever its size. A false return from unit_ becomes a
      // WRONG_STATE stall.
      if (!unit_.Set(selector, out.data(), static_cast<uint32_t>(out.size()))) {
        return Fail(kWrongState);
      }
      errorCode_ = kNoError;
      return ControlOutcome::Ack();
    case kGetCur: {
      // The buffer is sized to the host's wLength and zero-filled. unit_ fills it, and the whole
      // buffer is returned.
      std::vector<uint8_t> answer(setup.length, 0);
      if (!unit_.Get(selector, answer.data(), setup.length)) return Fail(kWrongState);
      errorCode_ = kNoError;
      return ControlOutcome::Data(std::move(answer));
    }
    case kGetLen: {
      // Low byte first: a length of 32 is sent as 20 00.
      const uint8_t bytes[2] = {static_cast<uint8_t>(*length), static_cast<uint8_t>(*length >> 8)};
      errorCode_ = kNoError;
      return Clipped(bytes, sizeof bytes, setup.length);
    }
    case kGetInfo:
      errorCode_ = kNoError;
      return Clipped(&kGetAndSet, 1, setup.length);
    default:  // no minimum, maximum, resolution or default: the controls are commands
      return Fail(kInvalidRequest);
  }
}

ControlOutcome VideoFunction::RequestErrorCode(const SetupPacket& setup) {
  if (setup.ValueHigh() != kRequestErrorCodeControl) return Fail(kInvalidControl);
  // Reading the error code does not change errorCode_, so repeated reads return the same value.
  if (setup.request == kGetCur) return Clipped(&errorCode_, 1, setup.length);
  if (setup.request == kGetInfo) {
    // GET_INFO answers 0x01 here: GET only.
    const uint8_t getOnly = 0x01;
    return Clipped(&getOnly, 1, setup.length);
  }
  return Fail(kInvalidRequest);
}

ControlOutcome VideoFunction::Streaming(const SetupPacket& setup, const std::vector<uint8_t>& out) {
  const uint8_t selector = setup.ValueHigh();
  if (selector != kProbeControl && selector != kCommitControl) return ControlOutcome::Stall();
  StreamingControl& current = selector == kProbeControl ? probe_ : commit_;
  switch (setup.request) {
    case kSetCur:
      // Copies at most 48 bytes, and a shorter SET_CUR leaves the rest of the buffer as it was.
      // Streaming requests never change errorCode_.
      std::copy_n(out.begin(), std::min(out.size(), current.size()), current.begin());
      return ControlOutcome::Ack();
    case kGetCur:
      return Clipped(current.data(), current.size(), setup.length);
    case kGetMin:
    case kGetMax:
    case kGetDef:
      return Clipped(defaults_.data(), defaults_.size(), setup.length);
    case kGetLen: {
      const uint8_t bytes[2] = {kStreamingControlSize, 0};
      return Clipped(bytes, sizeof bytes, setup.length);
    }
    case kGetInfo:
      return Clipped(&kGetAndSet, 1, setup.length);
    case kGetRes:
    default:
      // GET_RES and any unlisted request stall here without recording an error code.
      return ControlOutcome::Stall();
  }
}

ControlOutcome VideoFunction::Fail(uint8_t errorCode) {
  // The code is recorded before the stall, so the host's next read of the error code control
  // explains this failure.
  errorCode_ = errorCode;
  return ControlOutcome::Stall();
}

}  // namespace kernel_bench
