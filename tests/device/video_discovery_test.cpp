// Finding cameras on the video stack: the path test, the probes, the three discoveries in
// init's order, and what a session keeps across exit.

#include "device/session_info.h"
#include "platform/utf16.h"
#include "tests/device/device_fixture.h"

namespace testing_support {
namespace {

using sim::CameraFace;
using sim::UnitNode;
using sim::XuKind;

// The slot keeps its path in a NUL-terminated UTF-16 buffer. Copying stops at the first NUL, and
// the result is returned as UTF-8 for comparison with the paths the bench hands out.
std::string SlotPath(int dev) {
  const DeviceSlot& slot = Library().slots[static_cast<size_t>(dev)];
  std::u16string path;
  for (char16_t c : slot.devicePath) {
    if (c == 0) break;
    path += c;
  }
  return platform::Utf8FromUtf16(path);
}

// Keeps only Open calls, in the order they were made, so tests can check which devices were opened
// and which was opened last.
std::vector<std::string> OpenedPaths(const std::vector<sim::VideoRecord>& log) {
  std::vector<std::string> paths;
  for (const sim::VideoRecord& record : log) {
    if (record.call == sim::VideoCall::Open) paths.push_back(record.path);
  }
  return paths;
}

class VideoDiscoveryTest : public DeviceFixture {
 protected:
  sim::VideoFunction WithPath(CameraFace face, const char* path) {
    sim::VideoFunction function = sim::VideoFunctionOf(face);
    function.devicePath = platform::Utf16FromUtf8(path);
    return function;
  }
  // A default camera on the bench clock. Tests that need a particular face or topology set it
  // through the VideoFunction instead.
  std::shared_ptr<sim::Camera> NewCamera() {
    return std::make_shared<sim::Camera>(sim::CameraConfig{}, bench().clock());
  }
};

TEST_F(VideoDiscoveryTest, OnlyPathsBeginningWithLowerCaseUsbAreCandidates) {
  // Three decoys: an upper-case "USB", a root path, and a path cut short at "us". A fourth decoy,
  // added below, has no path at all. All four are counted among the five filters, but none is
  // opened.
  AddVideoDevice(NewCamera(), WithPath(CameraFace::Vexor, "\\\\?\\USB#vid_3a5c&pid_0003#9"));
  AddVideoDevice(NewCamera(), WithPath(CameraFace::Vexor, "\\\\?\\root#image#0000"));
  AddVideoDevice(NewCamera(), WithPath(CameraFace::Vexor, "\\\\?\\us"));
  sim::VideoFunction nameOnly = sim::VideoFunctionOf(CameraFace::Vexor);
  nameOnly.hasDevicePath = false;
  AddVideoDevice(NewCamera(), nameOnly);
  const std::string camera = AddVideoCamera(CameraFace::Vexor);
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  EXPECT_EQ(vxVidHidCls_GetDevCount(), 1);
  EXPECT_EQ(SlotPath(0), camera);
  const std::vector<std::string> opened = OpenedPaths(video().Log());
  EXPECT_EQ(opened, std::vector<std::string>{camera}) << "the decoys are never opened";
  EXPECT_TRUE(Traced("EnumVideoDevice found 5 Cap Filters"));
  EXPECT_TRUE(Traced("Get Vexor UVC Device : " + camera));
  EXPECT_TRUE(Traced("Found UVC Device:1 Mutex:0"));
  EXPECT_TRUE(Traced("vxVidHidCls_InitIs Video Class Device"));
}

TEST_F(VideoDiscoveryTest, DevicesWithoutAReadableNameAreNotListed) {
  sim::VideoFunction nameless = sim::VideoFunctionOf(CameraFace::Vexor);
  // A device whose friendly name cannot be read is left out of the count entirely: zero filters,
  // and Init finds nothing.
  nameless.friendlyName.reset();
  AddVideoDevice(NewCamera(), nameless);
  EXPECT_EQ(vxVidHidCls_Init(), 0);
  EXPECT_TRUE(Traced("EnumVideoDevice found 0 Cap Filters"));
}

TEST_F(VideoDiscoveryTest, VexorProbeLooksOnlyAtTheFirstDeviceSpecificNode) {
  sim::VideoFunction behind;
  // Node 0 is not device-specific. The Vexor probe stops at node 1, the foreign unit, while the
  // other two probes check nodes 1 and 2. The SYS and BDA discoveries then try their register
  // reads, and all of them go unanswered.
  behind.nodes = {sim::OtherNode(), UnitNode(XuKind::Foreign), UnitNode(XuKind::Vexor)};
  AddVideoDevice(NewCamera(), behind);
  EXPECT_EQ(vxVidHidCls_Init(), 0) << "a Vexor unit behind another unit is not found";
  const std::vector<std::string> probes = RequestLines(video().RequestLog());
  // Then the SYS discovery's register read and the BDA discovery's, through the BDA address
  // rule's own read first, all unanswered.
  const std::vector<std::string> expected = {
      "probe VEXOR_XU_GUID node 1 no",        "probe AVEO_XU_GUID node 1 no",
      "probe AVEO_XU_GUID node 2 no",         "probe ETRON_XU_GUID node 1 no",
      "probe ETRON_XU_GUID node 2 no",        "prop-set 1005 p=00000A01 failed",
      "prop-get 1036 a=FF b=1 c=1 0A failed", "prop-get 1036 a=FF b=1 c=1 0A failed"};
  EXPECT_EQ(probes, expected) << Describe(probes);
}

TEST_F(VideoDiscoveryTest, CameraWithBothUnitsIsTakenAsVexor) {
  sim::VideoFunction both;
  both.nodes = {UnitNode(XuKind::Vexor), UnitNode(XuKind::Aveo)};
  AddVideoDevice(NewCamera(), both);
  Open();
  // When a camera carries both units, the Vexor probe claims it first, and chip generation 2 is
  // stored in its slot.
  EXPECT_EQ(Library().slots[0].subtype, kSubtypeVexor);
  EXPECT_EQ(Library().slots[0].chipGen, 2);
}

TEST_F(VideoDiscoveryTest, EtronCameraIsTakenWithItsNodeTraced) {
  AddVideoCamera(CameraFace::Etron);
  Open();
  EXPECT_EQ(Library().slots[0].subtype, kSubtypeEtron);
  // This face gets generation 0 in its slot. Its unit's node number is left in the trace.
  EXPECT_EQ(Library().slots[0].chipGen, 0);
  EXPECT_TRUE(Traced("Get 1 Etron UVC Device"));
  EXPECT_TRUE(Traced("Etron Node Id:2"));
}

TEST_F(VideoDiscoveryTest, TwoVexorCamerasShareTheNodeFoundLast) {
  sim::VideoFunction early;
  early.nodes = {UnitNode(XuKind::Vexor)};
  sim::VideoFunction late;
  late.nodes = {sim::OtherNode(), sim::OtherNode(), sim::OtherNode(), UnitNode(XuKind::Vexor)};
  AddVideoDevice(NewCamera(), early);
  AddVideoDevice(NewCamera(), late);
  Open();
  EXPECT_EQ(vxVidHidCls_GetDevCount(), 2);
  // vexorNode is a single library-wide field, so each camera found overwrites it. The late
  // camera's unit at node 3 is what remains.
  EXPECT_EQ(Library().vexorNode, 3u);
}

TEST_F(VideoDiscoveryTest, DevicesWithoutTopologyOrPropertyControlAreSkipped) {
  sim::VideoFunction noTopology = sim::VideoFunctionOf(CameraFace::Vexor);
  noTopology.topology = false;
  sim::VideoFunction noControl = sim::VideoFunctionOf(CameraFace::Sys);
  noControl.propertyControl = false;
  AddVideoDevice(NewCamera(), noTopology);
  const std::string uncontrolled = AddVideoDevice(NewCamera(), noControl);
  EXPECT_EQ(vxVidHidCls_Init(), 0);
  // A device without topology is never probed. A device without property control gets no request
  // of any kind, and in the end nothing stays open.
  for (const sim::VideoRecord& record : video().RequestLog()) {
    EXPECT_NE(record.call, sim::VideoCall::Probe) << "no topology: no unit to probe";
    EXPECT_NE(record.path, uncontrolled) << "no property control: not asked at all";
  }
  EXPECT_EQ(video().OpenHandles(), 0u);
}

TEST_F(VideoDiscoveryTest, TheFirstTransportThatFindsACameraWins) {
  // One camera with both faces is driven over HID.
  auto both = NewCamera();
  hid().AddCamera(both);
  AddVideoDevice(both, sim::VideoFunctionOf(CameraFace::Vexor));
  // HID discovery runs first. Once it finds the camera, the video stack is never enumerated.
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  EXPECT_EQ(CurrentDeviceKind(), DeviceKind::Hid);
  EXPECT_TRUE(OpenedPaths(video().Log()).empty()) << "the video stack is not looked at";
}

struct FaceKind {
  CameraFace face;
  DeviceKind kind;
  const char* initTrace;
  const char* discoveryTrace;
};

class DiscoveryOrderTest : public VideoDiscoveryTest,
                           public ::testing::WithParamInterface<FaceKind> {};

TEST_P(DiscoveryOrderTest, EachFaceIsFoundByItsDiscovery) {
  AddVideoCamera(GetParam().face);
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  EXPECT_EQ(CurrentDeviceKind(), GetParam().kind);
  EXPECT_TRUE(Traced(GetParam().initTrace));
  EXPECT_TRUE(TracedPrefix(GetParam().discoveryTrace));
  EXPECT_EQ(vxVidHidCls_GetDevCount(), 1);
}

// Each face is found only by its own discovery, in Init's order: video class, then vendor video,
// then BDA vendor.
INSTANTIATE_TEST_SUITE_P(
    Faces, DiscoveryOrderTest,
    ::testing::Values(FaceKind{CameraFace::VexorReg, DeviceKind::VideoClass,
                               "vxVidHidCls_InitIs Video Class Device", "Found UVC Device:1"},
                      FaceKind{CameraFace::Sys, DeviceKind::VendorVideo,
                               "vxVidHidCls_Init Is Vendor Video Device", "Found SYS Device"},
                      FaceKind{CameraFace::Bda, DeviceKind::BdaVendor,
                               "vxVidHidCls_Init Is BDA Vendor Device",
                               "Found BDA Device Handle:0x"}));

TEST_F(VideoDiscoveryTest, SysCameraKeepsItsChipGenerationForTheFlashLayout) {
  AddVideoCamera(CameraFace::Sys);
  Open();
  // The SYS discovery keeps generation 2 in the slot as well.
  EXPECT_EQ(Library().slots[0].chipGen, 2);
}

TEST_F(VideoDiscoveryTest, BdaReceiverComponentsAreAskedBeforeVideoDevices) {
  sim::VideoFunction videoBda = sim::VideoFunctionOf(CameraFace::Bda);
  videoBda.category = platform::kVideoInputDeviceCategory;
  const std::string video = AddVideoDevice(NewCamera(), videoBda);
  // The receiver component is asked first. Even though it is added second, it is the device that
  // gets opened, and the second pass's "Num:" trace never appears.
  const std::string receiver = AddVideoCamera(CameraFace::Bda);
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  EXPECT_EQ(vxVidHidCls_GetDevCount(), 1);
  EXPECT_EQ(OpenedPaths(this->video().Log()).back(), receiver);
  EXPECT_FALSE(TracedPrefix("Found BDA Device Num:"));

  // Without the receiver component, the video capture device is taken in the second pass.
  this->video().Unplug(receiver);
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  EXPECT_EQ(vxVidHidCls_GetDevCount(), 1);
  EXPECT_EQ(OpenedPaths(this->video().Log()).back(), video);
  EXPECT_TRUE(TracedPrefix("Found BDA Device Num:0 DeviceHandle:0x"));
}

TEST_F(VideoDiscoveryTest, TwentyFifthCameraFindsNoSlot) {
  // kMaxDevices + 1 cameras. The last finds every slot taken and is neither probed nor opened, so
  // exactly kMaxDevices handles are open.
  for (int i = 0; i < kMaxDevices + 1; ++i) AddVideoCamera(CameraFace::Vexor);
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  EXPECT_EQ(vxVidHidCls_GetDevCount(), kMaxDevices);
  EXPECT_EQ(video().OpenHandles(), static_cast<size_t>(kMaxDevices));
  EXPECT_TRUE(Traced("EnumVideoDevice: all 24 slots taken, further devices are not probed"));
}

TEST_F(VideoDiscoveryTest, PathTooLongForASlotIsSkippedNotCut) {
  const std::string longPath = "\\\\?\\usb#" + std::string(300, 'x');
  AddVideoDevice(NewCamera(), WithPath(CameraFace::Vexor, longPath.c_str()));
  EXPECT_EQ(vxVidHidCls_Init(), 0);
  EXPECT_TRUE(TracedPrefix("EnumVideoDevice: a device path of 308 characters"));
}

TEST_F(VideoDiscoveryTest, ExitReleasesTheDevicesAndKeepsWhatTheNextEnumerationNeeds) {
  const std::string path = AddVideoCamera(CameraFace::Vexor);
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  EXPECT_EQ(bench().sessionThreadDepth(), 1);
  EXPECT_EQ(video().OpenHandles(), 1u);
  // Exit closes every handle, ends the session thread and clears the device pointer. The path, the
  // chip generation, vexorNode and previousVideoCount are all kept.
  vxVidHidCls_Exit();
  EXPECT_EQ(video().OpenHandles(), 0u);
  EXPECT_EQ(bench().sessionThreadDepth(), 0);
  EXPECT_EQ(Library().slots[0].device, nullptr);
  EXPECT_EQ(SlotPath(0), path);
  EXPECT_EQ(Library().slots[0].chipGen, 2);
  EXPECT_EQ(Library().vexorNode, 2u);
  EXPECT_EQ(Library().previousVideoCount, 1);
  // Exit again, and a failed init followed by another: the session set-up stays balanced.
  vxVidHidCls_Exit();
  EXPECT_EQ(bench().sessionThreadDepth(), 0);
  video().Unplug(path);
  EXPECT_EQ(vxVidHidCls_Init(), 0);
  EXPECT_EQ(vxVidHidCls_Init(), 0);
  EXPECT_EQ(bench().sessionThreadDepth(), 1);
  // An enumeration that finds nothing resets previousVideoCount to 0.
  EXPECT_EQ(Library().previousVideoCount, 0) << "nothing found: the next enumeration starts afresh";
  vxVidHidCls_Exit();
  EXPECT_EQ(bench().sessionThreadDepth(), 0);
}

}  // namespace
}  // namespace testing_support
