/*
 * Tests the descriptor builder by parsing its output the way a host would. Walk splits the
 * configuration by bLength, ClassSpecific keeps the class-specific interface descriptors that
 * follow a chosen interface descriptor, and Le16 reads little-endian fields. The tests check the
 * totals and counts, the unit chain, the extension unit's fields, the HID descriptors, and the
 * device and string fields against the built bytes.
 */
#include "tests/kernel/camera_usb_descriptors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/platform_hid/sample_descriptors.h"

namespace kernel_bench {
namespace {

// The builder keeps its constants in an unnamed namespace, so the test restates the two it needs.
constexpr uint8_t kInterfaceType = 0x04;
constexpr uint8_t kCsInterface = 0x24;

using Descriptor = std::vector<uint8_t>;

// Vendor id, product id and bcdDevice, which the device test reads back at bytes 8, 10 and 12.
const platform::HidAttributes kIds{0x3A5C, 0x0003, 0x0100};

// The descriptors of a configuration one by one, as the kernel walks them by bLength; fails
// the test when a length leaves the walk off the end.
std::vector<Descriptor> Walk(const std::vector<uint8_t>& configuration) {
  std::vector<Descriptor> out;
  size_t at = 0;
  while (at < configuration.size()) {
    // Each descriptor's first byte is its own length, and the walk jumps by it.
    const size_t length = configuration[at];
    EXPECT_GE(length, 2u) << "at offset " << at;
    // A length of 0 would never advance and a length of 1 has no type byte, so both stop the walk,
    // as does an overrun; what was read so far is returned.
    if (length < 2 || at + length > configuration.size()) {
      ADD_FAILURE() << "a descriptor at " << at << " runs past the configuration";
      break;
    }
    out.emplace_back(configuration.begin() + at, configuration.begin() + at + length);
    at += length;
  }
  return out;
}

uint16_t Le16(const Descriptor& d, size_t at) {
  return static_cast<uint16_t>(d[at] | d[at + 1] << 8);
}

// The class-specific descriptors of one interface: those after its interface descriptor.
std::vector<Descriptor> ClassSpecific(const std::vector<Descriptor>& all, uint8_t interface) {
  std::vector<Descriptor> out;
  bool inside = false;
  for (const Descriptor& d : all) {
    // Every interface descriptor resets the flag, so descriptors that follow another interface are
    // dropped. Class-specific endpoint descriptors (0x25) never match the type check.
    if (d[1] == kInterfaceType) inside = d[2] == interface;
    if (inside && d[1] == kCsInterface) out.push_back(d);
  }
  return out;
}

size_t SumOfLengths(const std::vector<Descriptor>& descriptors) {
  size_t total = 0;
  for (const Descriptor& d : descriptors) total += d.size();
  return total;
}

TEST(CameraUsbDescriptorsTest, TheConfigurationAddsUpToItsTotalLength) {
  for (CameraInterfaces interfaces : {CameraInterfaces::HidAndVideo, CameraInterfaces::VideoOnly}) {
    const CameraDescriptors d = MakeCameraDescriptors(interfaces, kIds);
    const std::vector<Descriptor> all = Walk(d.configuration);
    // The first walked descriptor is the configuration descriptor, and at() throws if the walk
    // found nothing.
    EXPECT_EQ(Le16(all.at(0), 2), d.configuration.size());
    size_t interfaceCount = 0;
    for (const Descriptor& one : all) interfaceCount += one[1] == kInterfaceType;
    // Byte 4 of the configuration descriptor is bNumInterfaces: 3 with HID, 2 for video only.
    EXPECT_EQ(all.at(0)[4], interfaceCount);
    EXPECT_EQ(d.interfaces.size(), interfaceCount);
  }
}

TEST(CameraUsbDescriptorsTest, EachClassHeaderCountsItsInterfacesDescriptors) {
  const CameraDescriptors d = MakeCameraDescriptors(CameraInterfaces::VideoOnly, kIds);
  const std::vector<Descriptor> all = Walk(d.configuration);
  const std::vector<Descriptor> control = ClassSpecific(all, kVideoControlInterface);
  ASSERT_FALSE(control.empty());
  // The VideoControl header keeps wTotalLength at byte 5, after bcdUVC; the expected sum is 81.
  EXPECT_EQ(Le16(control[0], 5), SumOfLengths(control));
  const std::vector<Descriptor> streaming = ClassSpecific(all, kVideoStreamingInterface);
  ASSERT_FALSE(streaming.empty());
  // The streaming input header keeps it at byte 4, after bNumFormats; the expected sum is 71.
  EXPECT_EQ(Le16(streaming[0], 4), SumOfLengths(streaming));
}

// uvcvideo binds only to a chain that runs from the camera terminal to the streaming output
// terminal; the extension unit must lie inside it.
TEST(CameraUsbDescriptorsTest, TheVexorUnitSitsInTheOneChain) {
  const CameraDescriptors d = MakeCameraDescriptors(CameraInterfaces::VideoOnly, kIds);
  const std::vector<Descriptor> control = ClassSpecific(Walk(d.configuration), 0);
  // subtype -> descriptor
  std::map<uint8_t, Descriptor> bySubtype;
  // Keyed by bDescriptorSubtype; each subtype appears once in the VideoControl interface, so
  // nothing is overwritten.
  for (const Descriptor& one : control) bySubtype[one[2]] = one;
  const Descriptor& unit = bySubtype.at(0x06);
  const Descriptor& output = bySubtype.at(0x03);
  const Descriptor& processing = bySubtype.at(0x05);
  // The chain is checked backwards: output terminal, then extension unit, then processing unit,
  // then camera terminal.
  EXPECT_EQ(output[7], kVexorUnitId);  // the output terminal's source
  EXPECT_EQ(unit[3], kVexorUnitId);
  // Byte 22 is the first baSourceID, after bNumControls at 20 and bNrInPins at 21.
  EXPECT_EQ(unit[22], kProcessingUnitId);  // the unit's one source
  EXPECT_EQ(processing[4], kCameraTerminalId);
  EXPECT_EQ(Le16(bySubtype.at(0x02), 4), 0x0201);  // a camera terminal
}

TEST(CameraUsbDescriptorsTest, TheVexorUnitCarriesItsGuidAsItLiesInMemory) {
  const CameraDescriptors d = MakeCameraDescriptors(CameraInterfaces::HidAndVideo, kIds);
  const std::vector<Descriptor> control = ClassSpecific(Walk(d.configuration), 0);
  const Descriptor* unit = nullptr;
  for (const Descriptor& one : control) {
    if (one[2] == 0x06) unit = &one;
  }
  ASSERT_NE(unit, nullptr);
  // Bytes 4 to 19 of the unit are its GUID, compared byte for byte with a fixed table.
  EXPECT_EQ(Descriptor(unit->begin() + 4, unit->begin() + 20),
            (Descriptor{0x26, 0x52, 0x21, 0x5A, 0x89, 0x32, 0x56, 0x41, 0x89, 0x4A, 0x5C, 0x55,
                        0x7C, 0xDF, 0x96, 0x64}));
  EXPECT_EQ((*unit)[20], 27);  // bNumControls
  ASSERT_EQ((*unit)[23], 4);   // bControlSize
  // 27 selector bits give 0x07FFFFFF, which is stored little-endian.
  EXPECT_EQ(Descriptor(unit->begin() + 24, unit->begin() + 28),
            (Descriptor{0xFF, 0xFF, 0xFF, 0x07}));  // selectors 1..27
}

TEST(CameraUsbDescriptorsTest, TheHidInterfaceAnnouncesTheCamerasReportDescriptor) {
  const CameraDescriptors d = MakeCameraDescriptors(CameraInterfaces::HidAndVideo, kIds);
  EXPECT_EQ(d.hidReport, testing_support::kCameraDescriptor);
  ASSERT_EQ(d.hid.size(), 9u);
  // wDescriptorLength sits at byte 7 of the 9-byte HID descriptor.
  EXPECT_EQ(Le16(d.hid, 7), d.hidReport.size());
  const std::vector<Descriptor> all = Walk(d.configuration);
  // The HID descriptor has to appear verbatim as one of the descriptors in the configuration.
  EXPECT_NE(std::find(all.begin(), all.end(), d.hid), all.end());

  const CameraDescriptors videoOnly = MakeCameraDescriptors(CameraInterfaces::VideoOnly, kIds);
  EXPECT_TRUE(videoOnly.hid.empty());
  for (const Descriptor& one : Walk(videoOnly.configuration)) {
    if (one[1] == kInterfaceType) {
      // Byte 5 of an interface descriptor is bInterfaceClass, and 0x03 is HID.
      EXPECT_NE(one[5], 0x03) << "a HID interface";
    }
  }
}

TEST(CameraUsbDescriptorsTest, TheDeviceTellsItsIdsAndItsInterfaceAssociations) {
  const CameraDescriptors d = MakeCameraDescriptors(CameraInterfaces::HidAndVideo, kIds);
  ASSERT_EQ(d.device.size(), 18u);
  EXPECT_EQ(Le16(d.device, 8), 0x3A5C);
  EXPECT_EQ(Le16(d.device, 10), 0x0003);
  EXPECT_EQ(Le16(d.device, 12), 0x0100);
  EXPECT_EQ(d.device[4], 0xEF);
  // 22 = 2 + 2 * 10 UTF-16 units, each followed by a zero high byte.
  EXPECT_EQ(StringDescriptor(d, 2),
            (std::vector<uint8_t>{22, 3,   'T', 0,   'A', 0,   'V', 0,   'E', 0,   'L',
                                  0,  'I', 0,   'N', 0,   ' ', 0,   'Q', 0,   '2', 0}));
  // The device has three strings, so index 9 has none.
  EXPECT_TRUE(StringDescriptor(d, 9).empty());
}

}  // namespace
}  // namespace kernel_bench
