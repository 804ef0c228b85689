// The simulated video stack: listing and opening, plugging, what the camera sides refuse, and
// the faults.

#include "sim/sim_video_system.h"

#include <gtest/gtest.h>

#include "platform/utf16.h"
#include "sim/camera_faces.h"

namespace sim {
namespace {

// All cameras and the video system share the one virtual clock, so latency the system adds shows
// up in clock_.TickCount().
class SimVideoSystemTest : public ::testing::Test {
 protected:
  std::shared_ptr<Camera> NewCamera() { return std::make_shared<Camera>(CameraConfig{}, clock_); }
  // A status other than kKsOk is recorded as a test failure, but whatever device came back, even
  // null, is returned for the caller to check.
  std::unique_ptr<platform::VideoDevice> OpenPath(const std::string& path) {
    std::unique_ptr<platform::VideoDevice> device;
    EXPECT_EQ(
        video_.Open(platform::kVideoInputDeviceCategory, platform::Utf16FromUtf8(path), device),
        platform::kKsOk);
    return device;
  }
  // Only the video input category is listed, with each UTF-16 device path converted to UTF-8 in
  // the order ListCategory gives.
  std::vector<std::string> ListedPaths() {
    std::vector<platform::VideoDeviceEntry> entries;
    video_.ListCategory(platform::kVideoInputDeviceCategory, entries);
    std::vector<std::string> paths;
    for (const auto& entry : entries) paths.push_back(platform::Utf8FromUtf16(*entry.devicePath));
    return paths;
  }
  // Sends a topology SET of the Vexor extension unit's control selector, with data as the whole
  // payload and its size as the byte count.
  platform::KsStatus VexorSet(platform::VideoDevice& device, uint32_t selector,
                              std::vector<uint8_t> data) {
    platform::KsNodeProperty property;
    property.set = platform::VEXOR_XU_GUID;
    property.id = selector;
    property.flags = platform::kKsPropertySet | platform::kKsPropertyTopology;
    // In these tests the Vexor faces answer at node 2; on the Aveo face, node 2 refuses
    // AVEO_XU_GUID.
    property.nodeId = 2;
    return device.NodeProperty(property, data.data(), static_cast<uint32_t>(data.size()));
  }

  // Declared before video_, so it is constructed before video_ takes it in its initializer.
  VirtualClock clock_;
  SimVideoSystem video_{clock_};
};

TEST_F(SimVideoSystemTest, CategoryListsInArrivalOrderAndAPluggedDeviceComesLast) {
  const std::string a = video_.Add(NewCamera(), VideoFunctionOf(CameraFace::Vexor));
  const std::string b = video_.Add(NewCamera(), VideoFunctionOf(CameraFace::Sys));
  // The Bda face lands in another category, so ListedPaths never shows it.
  video_.Add(NewCamera(), VideoFunctionOf(CameraFace::Bda));  // another category
  EXPECT_EQ(a, "\\\\?\\usb#vid_3a5c&pid_0003&mi_00#1-1");
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{a, b}));
  video_.Unplug(a);
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{b}));
  // Plugging again counts as a new arrival, so a now comes after b, not in Add order.
  video_.Plug(a);
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{b, a}));
  std::vector<platform::VideoDeviceEntry> none;
  // A category without devices answers kKsFalse, not kKsOk.
  EXPECT_EQ(
      video_.ListCategory(platform::GuidLiteral("{00000000-0000-0000-0000-000000000001}"), none),
      platform::kKsFalse);
}

// A handle opened before an unplug keeps answering kKsDeviceGone even after the same path is
// plugged in again; only a new Open reaches the camera.
TEST_F(SimVideoSystemTest, HandleOfAnUnpluggedDeviceStaysDead) {
  const std::string path = video_.Add(NewCamera(), VideoFunctionOf(CameraFace::Vexor));
  auto device = OpenPath(path);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(VexorSet(*device, 1, {3}), platform::kKsOk);
  video_.Unplug(path);
  video_.Plug(path);
  EXPECT_EQ(VexorSet(*device, 1, {3}), platform::kKsDeviceGone);
  EXPECT_NE(OpenPath(path), nullptr) << "a new open reaches it again";
  device.reset();
  // The temporary device from the line above and the dead handle are both released by now, so no
  // handle may still be counted.
  EXPECT_EQ(video_.OpenHandles(), 0u);
}

// Control 1 announces the length that control 11 must carry. The accepted payload 40 00 02 77 88
// writes two bytes at register 0x0040, read back little-endian as 0x8877.
TEST_F(SimVideoSystemTest, VariableLengthSetMustHaveTheAnnouncedSize) {
  auto camera = NewCamera();
  const std::string path = video_.Add(camera, VideoFunctionOf(CameraFace::VexorNoEx));
  auto device = OpenPath(path);
  ASSERT_EQ(VexorSet(*device, 1, {5}), platform::kKsOk);
  EXPECT_EQ(VexorSet(*device, 11, {0x40, 0x00, 0x01, 0x77}), platform::kKsFail) << "4, not 5";
  EXPECT_EQ(VexorSet(*device, 11, {0x40, 0x00, 0x02, 0x77, 0x88}), platform::kKsOk);
  EXPECT_EQ(camera->chip().RegRead(0x0040, 2), 0x8877u);
  // The VexorNoEx face refuses control 27 with kKsFail.
  EXPECT_EQ(VexorSet(*device, 27, std::vector<uint8_t>(32)), platform::kKsFail)
      << "this firmware has no EX controls";
  // The refused SETs leave the announced length at 5.
  EXPECT_EQ(video_.VexorAnnouncedLength(path), 5);
}

// FailRequest(2) fails only the second request, and FailId(21) fails every request for control 21.
// At 3 ms each, four requests make 12 ticks, so failed requests advance the clock too; two of the
// four fail.
TEST_F(SimVideoSystemTest, FaultsTakeTheNthRequestOrOneIdAndAdvanceTheClock) {
  const std::string path = video_.Add(NewCamera(), VideoFunctionOf(CameraFace::Vexor));
  auto device = OpenPath(path);
  video_.SetLatencyMs(3);
  video_.FailRequest(2);
  video_.FailId(21);
  EXPECT_EQ(VexorSet(*device, 1, {3}), platform::kKsOk);
  EXPECT_EQ(VexorSet(*device, 1, {3}), platform::kKsDeviceGone);
  EXPECT_EQ(VexorSet(*device, 1, {3}), platform::kKsOk);
  EXPECT_EQ(VexorSet(*device, 21, std::vector<uint8_t>(32)), platform::kKsDeviceGone);
  EXPECT_EQ(clock_.TickCount(), 12u);
  const VideoCounters counters = video_.Counters();
  EXPECT_EQ(counters.requests, 4u);
  EXPECT_EQ(counters.failed, 2u);
  video_.ClearFaults();
  // After ClearFaults, FailFrom(1) makes the very next request fail.
  video_.FailFrom(1);
  EXPECT_EQ(VexorSet(*device, 1, {3}), platform::kKsDeviceGone);
}

TEST_F(SimVideoSystemTest, NodeAnswersOnlyForItsOwnUnitsSet) {
  const std::string path = video_.Add(NewCamera(), VideoFunctionOf(CameraFace::Aveo));
  auto device = OpenPath(path);
  platform::KsNodeProperty probe;
  // A support probe asks only whether the set is there, so it carries no buffer (null, 0).
  probe.flags = platform::kKsPropertySetSupport | platform::kKsPropertyTopology;
  probe.set = platform::AVEO_XU_GUID;
  probe.nodeId = 3;
  EXPECT_EQ(device->NodeProperty(probe, nullptr, 0), platform::kKsOk);
  probe.nodeId = 2;  // another maker's unit
  EXPECT_EQ(device->NodeProperty(probe, nullptr, 0), platform::kKsSetNotFound);
  probe.nodeId = 0;  // not an extension unit
  EXPECT_EQ(device->NodeProperty(probe, nullptr, 0), platform::kKsSetNotFound);
  std::vector<platform::Guid> types;
  ASSERT_TRUE(device->TopologyNodes(types));
  // The topology has four nodes, and the last of them is device-specific.
  EXPECT_EQ(types.size(), 4u);
  EXPECT_EQ(types[3], platform::kNodeTypeDevSpecific);
}

}  // namespace
}  // namespace sim
