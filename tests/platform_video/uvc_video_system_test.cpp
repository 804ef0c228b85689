// The Linux video backend on a fixture sysfs: which functions are listed and how they are
// named, their topology from the descriptors, what is answered without opening anything, and
// the library's own device changes kept out of the notices.

#include "platform/linux/uvc_video_system.h"

#include <gtest/gtest.h>

#include "platform/linux/own_device_changes.h"
#include "platform/linux/uvc_descriptors.h"
#include "platform/utf16.h"
#include "platform/video_guids.h"
#include "tests/platform_video/uvc_fixture.h"

namespace {

using platform::linux_backend::UvcFunction;
using platform::linux_backend::UvcNode;
using testing_support::SysfsUsbFunction;
using testing_support::SysfsUsbTree;

TEST(UvcDescriptorsTest, NodesInDescriptorOrderWithTheExtensionCodeInUsbByteOrder) {
  // The fixture wrote the extension code with GuidBytes, so comparing it with the GUID shows that
  // the parser reads the first three fields back from little-endian.
  const std::optional<std::vector<UvcNode>> nodes = platform::linux_backend::VideoControlNodes(
      testing_support::UvcDescriptors(0, platform::VEXOR_XU_GUID), 0);
  ASSERT_TRUE(nodes);
  ASSERT_EQ(nodes->size(), 4u);
  EXPECT_EQ((*nodes)[0].id, 1);
  EXPECT_EQ((*nodes)[1].subtype, 0x05) << "the processing unit";
  EXPECT_EQ((*nodes)[2].id, 3);
  EXPECT_EQ((*nodes)[2].extensionCode, platform::VEXOR_XU_GUID);
  EXPECT_EQ((*nodes)[3].subtype, 0x03) << "the output terminal";
  // Only extension units carry a code, so the output terminal has none.
  EXPECT_FALSE((*nodes)[3].extensionCode);
}

TEST(UvcDescriptorsTest, BrokenOrMissingDescriptorsGiveNothing) {
  std::vector<uint8_t> descriptors = testing_support::UvcDescriptors(0, platform::VEXOR_XU_GUID);
  EXPECT_FALSE(platform::linux_backend::VideoControlNodes(descriptors, 2)) << "no interface 2";
  // Cutting the last three bytes leaves the final descriptor claiming more bytes than remain.
  std::vector<uint8_t> cut(descriptors.begin(), descriptors.end() - 3);
  EXPECT_FALSE(platform::linux_backend::VideoControlNodes(cut, 0)) << "the last one overruns";
  descriptors[18] = 0;  // the configuration descriptor's length
  EXPECT_FALSE(platform::linux_backend::VideoControlNodes(descriptors, 0));
}

// Each test gets a new temporary tree and a backend reading that tree, so nothing added in one
// test is seen by another.
class UvcVideoSystemTest : public ::testing::Test {
 protected:
  std::vector<platform::VideoDeviceEntry> List(const platform::Guid& category,
                                               platform::KsStatus expected) {
    std::vector<platform::VideoDeviceEntry> entries;
    EXPECT_EQ(system_.ListCategory(category, entries), expected);
    return entries;
  }
  std::unique_ptr<platform::VideoDevice> Open(const std::string& path) {
    std::unique_ptr<platform::VideoDevice> device;
    // Paths are passed to Open as UTF-16, in the same form that the entries from ListCategory
    // return them.
    EXPECT_EQ(
        system_.Open(platform::kVideoInputDeviceCategory, platform::Utf16FromUtf8(path), device),
        platform::kKsOk);
    return device;
  }

  SysfsUsbTree tree_;
  // tree_ is declared before system_, so the temporary directory exists before the backend is
  // given its sysfs path.
  platform::linux_backend::UvcVideoSystem system_{{tree_.sysfs()}};
};

TEST_F(UvcVideoSystemTest, ListsEveryVideoControlInterfaceByPortThenOtherVideoNodes) {
  SysfsUsbFunction far;
  far.port = "1-10";
  far.extensionUnit = platform::VEXOR_XU_GUID;
  tree_.Add(far);
  SysfsUsbFunction near;
  near.port = "1-4.2";
  near.vendorId = 0x046D;
  near.productId = 0x0825;
  near.product.reset();
  near.vcInterface = 2;
  tree_.Add(near);
  tree_.AddInterface("1-10", 4, 0x03, 0x00);  // the camera's HID interface: not video
  tree_.AddVideoNode("video0", "USB camera node", true);
  tree_.AddVideoNode("video12", "vivid", false);
  tree_.AddVideoNode("video3", "Integrated platform camera", false);

  const std::vector<platform::VideoDeviceEntry> entries =
      List(platform::kVideoInputDeviceCategory, platform::kKsOk);
  std::vector<std::string> paths;
  std::vector<std::string> names;
  for (const auto& entry : entries) {
    paths.push_back(platform::Utf8FromUtf16(*entry.devicePath));
    names.push_back(platform::Utf8FromUtf16(*entry.friendlyName));
  }
  // The test expects port 1-4.2 before 1-10 and video3 before video12, an order that plain string
  // comparison would reverse. video0 belongs to a USB function, so it gets no entry of its own,
  // and the HID interface gives no entry either.
  EXPECT_EQ(paths, (std::vector<std::string>{"\\\\?\\usb#vid_046d&pid_0825&mi_02#1-4.2",
                                             "\\\\?\\usb#vid_3a5c&pid_0003&mi_00#1-10",
                                             "/dev/video3", "/dev/video12"}));
  // The function with no product string is named "USB Video Device", and the other nodes keep
  // their name attributes.
  EXPECT_EQ(names, (std::vector<std::string>{"USB Video Device", "TAVELIN Q2",
                                             "Integrated platform camera", "vivid"}));
  // A category the backend does not list returns kKsFalse.
  List(platform::kBdaReceiverComponentCategory, platform::kKsFalse);
}

TEST_F(UvcVideoSystemTest, TopologyAndProbesComeFromTheDescriptorsAlone) {
  SysfsUsbFunction camera;
  camera.extensionUnit = platform::VEXOR_XU_GUID;
  tree_.Add(camera);
  std::unique_ptr<platform::VideoDevice> device = Open("\\\\?\\usb#vid_3a5c&pid_0003&mi_00#1-2");
  ASSERT_NE(device, nullptr);
  std::vector<platform::Guid> types;
  ASSERT_TRUE(device->TopologyNodes(types));
  // The four nodes are, in descriptor order, the input terminal, the processing unit, the
  // extension unit and the output terminal. Only the extension unit has a node type, and the
  // others are zero.
  EXPECT_EQ(types, (std::vector<platform::Guid>{{}, {}, platform::kNodeTypeDevSpecific, {}}));

  platform::KsNodeProperty probe;
  probe.flags = platform::kKsPropertySetSupport | platform::kKsPropertyTopology;
  probe.set = platform::AVEO_XU_GUID;
  // nodeId counts topology positions from zero, not unit ids: position 2 is the extension unit,
  // whose id is 3, so a different set there is not found.
  probe.nodeId = 2;
  EXPECT_EQ(device->NodeProperty(probe, nullptr, 0), platform::kKsSetNotFound);
  probe.set = platform::VEXOR_XU_GUID;
  // Position 1 is the processing unit, which does not have this set.
  probe.nodeId = 1;
  EXPECT_EQ(device->NodeProperty(probe, nullptr, 0), platform::kKsSetNotFound);
  // The unit is there: answering yes needs the device node, which this fixture has not.
  probe.nodeId = 2;
  EXPECT_NE(device->NodeProperty(probe, nullptr, 0), platform::kKsOk);
  uint8_t frame[32] = {};
  EXPECT_EQ(device->DeviceProperty(frame, sizeof frame), platform::kKsSetNotFound)
      << "no vendor property sets on this system";
}

TEST_F(UvcVideoSystemTest, NodesOffUsbOrUnknownPathsAreNotOpened) {
  tree_.AddVideoNode("video3", "Integrated platform camera", false);
  std::unique_ptr<platform::VideoDevice> device;
  // A node whose device is not on USB cannot be opened, and the device is left null.
  EXPECT_NE(system_.Open(platform::kVideoInputDeviceCategory, u"/dev/video3", device),
            platform::kKsOk);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(Open("\\\\?\\usb#vid_3a5c&pid_0003&mi_00#9-9"), nullptr);
}

TEST(OwnDeviceChangesTest, ChangesBelowADeviceThisProcessChangedAreOurs) {
  const std::string device = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2";
  // Before anything is noted, no change counts as the process's own.
  EXPECT_FALSE(platform::linux_backend::IsOwnDeviceChange(device + "/1-2:1.0/video4linux/video0"));
  platform::linux_backend::NoteOwnDeviceChange(device);
  EXPECT_TRUE(platform::linux_backend::IsOwnDeviceChange(device + "/1-2:1.0/video4linux/video0"));
  EXPECT_TRUE(platform::linux_backend::IsOwnDeviceChange(device));
  // Matching follows whole path components, so 1-20 is not taken as lying below 1-2 even though
  // its name begins with it.
  EXPECT_FALSE(platform::linux_backend::IsOwnDeviceChange(device + "0/1-20:1.0"))
      << "another port whose name begins the same";
}

}  // namespace
