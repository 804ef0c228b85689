/*
 * Drives a CameraUsbDevice backed by the default simulated camera with hand-built setup packets:
 * HID feature reports, UVC requests on the extension unit and on the streaming probe control, and
 * standard requests. The tests check stalls, answer bytes, and which requests count as the
 * camera's own. The fixture looks up its faces by name, which defaults to "hid-uvc";
 * VideoOnlyDeviceTest passes "uvc-noex".
 */
#include "tests/kernel/camera_usb_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sim/camera.h"
#include "sim/virtual_clock.h"

namespace kernel_bench {
namespace {

using Bytes = std::vector<uint8_t>;

// Selector numbers of the extension unit's controls that these tests address.
constexpr uint8_t kXdataExRead = 26;
constexpr uint8_t kXuLength = 1;
constexpr uint8_t kRegRead = 2;

SetupPacket Request(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index,
                    uint16_t length) {
  return SetupPacket{requestType, request, value, index, length};
}

// Feature report requests on the HID interface.
SetupPacket SetFeature(uint8_t reportId, uint16_t length) {
  // 0x21 is a host-to-device class request to an interface, and 0x09 is SET_REPORT. The high byte
  // 3 of wValue selects a feature report, and the low byte is the report id.
  return Request(0x21, 0x09, static_cast<uint16_t>(0x0300 | reportId), kHidInterface, length);
}
SetupPacket GetFeature(uint8_t reportId, uint16_t length) {
  // 0xA1 is a device-to-host class request to an interface, and 0x01 is GET_REPORT.
  return Request(0xA1, 0x01, static_cast<uint16_t>(0x0300 | reportId), kHidInterface, length);
}

// UVC requests on a control of the VideoControl interface's entity.
SetupPacket VideoControl(uint8_t request, uint8_t entity, uint8_t selector, uint16_t length) {
  // Bit 7 of a UVC request code marks a GET, so the direction follows from it: GET_CUR 0x81 gives
  // 0xA1, and SET_CUR 0x01 gives 0x21.
  const uint8_t type = (request & 0x80) != 0 ? 0xA1 : 0x21;
  // The selector goes in the high byte of wValue. wIndex carries the entity id high and interface
  // 0 low.
  return Request(type, request, static_cast<uint16_t>(selector << 8),
                 static_cast<uint16_t>(entity << 8 | kVideoControlInterface), length);
}

constexpr uint8_t kSetCur = 0x01;
constexpr uint8_t kGetCur = 0x81;
constexpr uint8_t kGetLen = 0x85;
constexpr uint8_t kGetInfo = 0x86;

class CameraUsbDeviceTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: clock_, then the camera that uses it, then the device
  // that holds the camera. The dereference assumes the name is one of kServedFaces.
  explicit CameraUsbDeviceTest(const char* faces = "hid-uvc")
      : camera_(sim::MakeDefaultCamera(clock_)), device_(*camera_, *CameraFacesNamed(faces)) {}

  ControlOutcome Control(const SetupPacket& setup, const Bytes& out = {}) {
    return device_.Control(setup, out);
  }

  sim::VirtualClock clock_;
  std::shared_ptr<sim::Camera> camera_;
  CameraUsbDevice device_;
};

// The chip id register, 0x000153B2, read through the HID commands: 0x87 names a register read
// of four bytes at 0x0000, and the get of 0x93 brings the answer.
TEST_F(CameraUsbDeviceTest, AFeatureGetGivesTheCamerasAnswerByteForByte) {
  ASSERT_FALSE(Control(SetFeature(0x87, 5), {0x87, 0x08, 0x00, 0x00, 0x04}).stall);
  const ControlOutcome answer = Control(GetFeature(0x93, 41));
  ASSERT_FALSE(answer.stall);
  // The answer fills the whole wLength of 41 bytes.
  ASSERT_EQ(answer.data.size(), 41u);
  // From byte 0 on, no report id first, as the camera answers.
  EXPECT_EQ(Bytes(answer.data.begin(), answer.data.begin() + 5),
            (Bytes{0xB2, 0x53, 0x01, 0x00, 0}));
}

TEST_F(CameraUsbDeviceTest, AReportTheCameraRefusesStalls) {
  // The set carries 4 bytes where 5 are needed, and the get asks for a report that can only be
  // set, so both are refused with a stall.
  EXPECT_TRUE(Control(SetFeature(0x87, 4), {0x87, 0x08, 0x00, 0x00}).stall);  // one byte short
  EXPECT_TRUE(Control(GetFeature(0x87, 5)).stall);                            // 0x87 is set only
}

TEST_F(CameraUsbDeviceTest, TheExtensionUnitReadsARegisterThroughItsExControls) {
  Bytes request(32, 0);
  request[2] = 4;  // address 0x0000, four bytes
  // SET_CUR names the read: byte 2 of the 32-byte request holds the length of 4 at address 0.
  ASSERT_FALSE(Control(VideoControl(kSetCur, kVexorUnitId, kXdataExRead, 32), request).stall);
  const ControlOutcome answer = Control(VideoControl(kGetCur, kVexorUnitId, kXdataExRead, 32));
  ASSERT_FALSE(answer.stall);
  ASSERT_EQ(answer.data.size(), 32u);
  // The same chip id that the HID path returns comes back through the extension unit.
  EXPECT_EQ(Bytes(answer.data.begin(), answer.data.begin() + 4), (Bytes{0xB2, 0x53, 0x01, 0x00}));
}

TEST_F(CameraUsbDeviceTest, GetLenFollowsWhatXuLengthAnnounced) {
  // Before any SET_CUR on the length control, GET_LEN reports 32, little-endian.
  EXPECT_EQ(Control(VideoControl(kGetLen, kVexorUnitId, kXdataExRead, 2)).data, (Bytes{32, 0}));
  ASSERT_FALSE(Control(VideoControl(kSetCur, kVexorUnitId, kXuLength, 1), {3}).stall);
  // After the length control is set to 3, another selector reports length 3.
  EXPECT_EQ(Control(VideoControl(kGetLen, kVexorUnitId, kRegRead, 2)).data, (Bytes{3, 0}));
  // 0x03 sets both GET and SET support bits of the UVC info byte.
  EXPECT_EQ(Control(VideoControl(kGetInfo, kVexorUnitId, kRegRead, 1)).data, (Bytes{0x03}));
}

TEST_F(CameraUsbDeviceTest, OnlyTheCamerasOwnRequestsCount) {
  EXPECT_TRUE(device_.IsCameraRequest(SetFeature(0x93, 41)));
  EXPECT_TRUE(device_.IsCameraRequest(GetFeature(0x93, 41)));
  EXPECT_TRUE(device_.IsCameraRequest(VideoControl(kSetCur, kVexorUnitId, kXdataExRead, 32)));
  EXPECT_TRUE(device_.IsCameraRequest(VideoControl(kGetCur, kVexorUnitId, kXdataExRead, 32)));
  // GET_LEN is not counted, and neither are descriptor requests to the device or to the HID
  // interface.
  EXPECT_FALSE(device_.IsCameraRequest(VideoControl(kGetLen, kVexorUnitId, kXdataExRead, 2)));
  EXPECT_FALSE(device_.IsCameraRequest(Request(0x80, 0x06, 0x0100, 0, 18)));
  EXPECT_FALSE(device_.IsCameraRequest(Request(0x81, 0x06, 0x2200, kHidInterface, 64)));
}

// uvcvideo's probe reads the probe control's current value and insists on its full size.
TEST_F(CameraUsbDeviceTest, TheProbeControlAnswersInFull) {
  // wValue 0x0100 is selector 1, the probe control, on the streaming interface. 34 is
  // kStreamingControlSize.
  const ControlOutcome probe =
      Control(Request(0xA1, kGetCur, 0x0100, kVideoStreamingInterface, 34));
  ASSERT_FALSE(probe.stall);
  ASSERT_EQ(probe.data.size(), 34u);
  // Bytes 2 and 3 of the probe control are the format and frame indexes, and both must be 1, the
  // only format and frame declared.
  EXPECT_EQ(probe.data[2], 1);  // format 1
  EXPECT_EQ(probe.data[3], 1);  // frame 1
  Bytes chosen = probe.data;
  // Byte 0 is the low byte of bmHint. The SET_CUR that follows has to be echoed back unchanged.
  chosen[0] = 1;
  ASSERT_FALSE(Control(Request(0x21, kSetCur, 0x0100, kVideoStreamingInterface, 34), chosen).stall);
  EXPECT_EQ(Control(Request(0xA1, kGetCur, 0x0100, kVideoStreamingInterface, 34)).data, chosen);
}

TEST_F(CameraUsbDeviceTest, TheStandardRequestsAreAnsweredClippedToTheirLength) {
  // An 18-byte device descriptor asked for with wLength 8 is cut to 8 bytes, while 0xFFFF returns
  // the whole configuration.
  EXPECT_EQ(Control(Request(0x80, 0x06, 0x0100, 0, 8)).data.size(), 8u);
  EXPECT_EQ(Control(Request(0x80, 0x06, 0x0200, 0, 0xFFFF)).data,
            device_.descriptors().configuration);
  // Type 0x22 in wValue asks the HID interface for its report descriptor.
  EXPECT_EQ(Control(Request(0x81, 0x06, 0x2200, kHidInterface, 0xFF)).data,
            device_.descriptors().hidReport);
  ASSERT_FALSE(Control(Request(0x00, 0x09, 1, 0, 0)).stall);
  EXPECT_EQ(Control(Request(0x80, 0x08, 0, 0, 1)).data, (Bytes{1}));
  // Configuration value 2 is neither 0 nor 1, so the request stalls.
  EXPECT_TRUE(Control(Request(0x00, 0x09, 2, 0, 0)).stall);  // there is one configuration
  // wValue 1 asks for alternate setting 1, which does not exist.
  EXPECT_TRUE(Control(Request(0x01, 0x0B, 1, kVideoStreamingInterface, 0)).stall);
}

class VideoOnlyDeviceTest : public CameraUsbDeviceTest {
 protected:
  // "uvc-noex" shows video only, with the NoEx firmware.
  VideoOnlyDeviceTest() : CameraUsbDeviceTest("uvc-noex") {}
};

TEST_F(VideoOnlyDeviceTest, ItHasNoHidInterface) {
  // Without the HID interface, feature reports stall, are not counted, and endpoint 0x82 is not
  // declared.
  EXPECT_TRUE(Control(SetFeature(0x87, 5), {0x87, 0x08, 0x00, 0x00, 0x04}).stall);
  EXPECT_FALSE(device_.IsCameraRequest(SetFeature(0x87, 5)));
  EXPECT_FALSE(device_.HasEndpoint(kHidInEndpoint));
  EXPECT_TRUE(device_.HasEndpoint(kVideoStatusEndpoint));
}

// After a stall uvcvideo asks the request error code control why.
TEST_F(VideoOnlyDeviceTest, WithoutExControlsTheyStallAsInvalidControls) {
  EXPECT_TRUE(Control(VideoControl(kGetLen, kVexorUnitId, kXdataExRead, 2)).stall);
  // Entity 0 with selector 2 is the VideoControl interface's request error code control, and 0x06
  // is the invalid-control code.
  EXPECT_EQ(Control(VideoControl(kGetCur, 0, 0x02, 1)).data, (Bytes{0x06}));
  EXPECT_FALSE(Control(VideoControl(kGetLen, kVexorUnitId, kRegRead, 2)).stall);
  // A request that succeeds resets the error code to 0x00.
  EXPECT_EQ(Control(VideoControl(kGetCur, 0, 0x02, 1)).data, (Bytes{0x00}));
}

}  // namespace
}  // namespace kernel_bench
