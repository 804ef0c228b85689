// Slot indexes across video enumerations: the placement rules, and cameras plugged, unplugged
// and exchanged between two inits.

#include "device/video_slot_merge.h"

#include "platform/utf16.h"
#include "tests/device/device_fixture.h"

namespace testing_support {
namespace {

// One placement rule: previous holds the device paths of the earlier enumeration in slot order,
// candidates holds the new enumeration's paths, and expected holds one entry per slot in slot
// order, naming the candidate index placed there; for previous {a, b} and candidates {d, b, c}, b
// (candidate 1) takes slot 0, d slot 1 and c slot 2.
struct MergeCase {
  const char* name;
  std::vector<std::u16string> previous;
  std::vector<std::u16string> candidates;
  std::vector<SlotPlacement> expected;
};

// Prints each slot's candidate index, with k when keepSlotDetails is set, so the reordered case
// reads "1k 0k ".
std::string Describe(const std::vector<SlotPlacement>& slots) {
  std::string out;
  for (const SlotPlacement& slot : slots) {
    out += std::to_string(slot.candidate) + (slot.keepSlotDetails ? "k " : " ");
  }
  return out;
}

class PlacementTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(PlacementTest, EveryCandidateGetsASlotAndKnownOnesKeepTheirIndex) {
  const MergeCase& c = GetParam();
  const std::vector<SlotPlacement> placed = PlaceVideoCandidates(c.previous, c.candidates);
  // Whole vectors are compared, so the slot count, the order and each keepSlotDetails flag must
  // all match; among these cases keepSlotDetails is true only where the candidates are exactly the
  // previous paths reordered.
  EXPECT_EQ(placed, c.expected) << c.name << ": " << Describe(placed);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PlacementTest,
    ::testing::Values(
        MergeCase{"first enumeration", {}, {u"b", u"a"}, {{0, false}, {1, false}}},
        MergeCase{"one added, listed first", {u"a"}, {u"b", u"a"}, {{1, false}, {0, false}}},
        MergeCase{"the same cameras in another order",
                  {u"a", u"b"},
                  {u"b", u"a"},
                  {{1, true}, {0, true}}},
        MergeCase{"slot 0 removed", {u"a", u"b"}, {u"b"}, {{0, false}}},
        MergeCase{"all removed", {u"a", u"b"}, {}, {}},
        MergeCase{
            "one exchanged for another", {u"a", u"b"}, {u"c", u"b"}, {{1, false}, {0, false}}},
        MergeCase{"one left, two arrived",
                  {u"a", u"b"},
                  {u"d", u"b", u"c"},
                  {{1, false}, {0, false}, {2, false}}},
        MergeCase{
            "two equal paths still get two slots", {u"a"}, {u"a", u"a"}, {{0, false}, {1, false}}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // an underscore: "slot 0 removed" gives slot_0_removed.
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

class VideoSlotMergeTest : public DeviceFixture {
 protected:
  // Reads the slot's fixed-size UTF-16 devicePath up to its first NUL and converts it to UTF-8, to
  // compare with the path AddVideoCamera returned; dev must be below the slot count, which the
  // tests assert first.
  std::string SlotPath(int dev) {
    std::u16string path;
    for (char16_t c : Library().slots[static_cast<size_t>(dev)].devicePath) {
      if (c == 0) break;
      path += c;
    }
    return platform::Utf8FromUtf16(path);
  }
  // Every slot of the session answers a register read.
  void ExpectAllSlotsReachable() {
    for (int dev = 0; dev < vxVidHidCls_GetDevCount(); ++dev) {
      uint32_t value = 0;
      EXPECT_EQ(vxVidHidCls_RegReadDev(dev, 0x0000, 4, &value), S_OK) << "slot " << dev;
    }
  }
};

TEST_F(VideoSlotMergeTest, CameraReconnectedKeepsSlotZeroAndTheNewOneGetsSlotOne) {
  const std::string a = AddVideoCamera(sim::CameraFace::Vexor);
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  const std::string b = AddVideoCamera(sim::CameraFace::Vexor);
  // Unplug then Plug lists a after b, so the second init sees the candidates {b, a} with a known
  // from slot 0, the "one added, listed first" rule.
  video().Unplug(a);
  video().Plug(a);  // now listed after b
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  ASSERT_EQ(vxVidHidCls_GetDevCount(), 2);
  EXPECT_EQ(SlotPath(0), a);
  EXPECT_EQ(SlotPath(1), b);
  ExpectAllSlotsReachable();
}

TEST_F(VideoSlotMergeTest, RemovingSlotZeroMovesTheOtherCameraUp) {
  const std::string a = AddVideoCamera(sim::CameraFace::Vexor);
  const std::string b = AddVideoCamera(sim::CameraFace::Vexor);
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  video().Unplug(a);
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  ASSERT_EQ(vxVidHidCls_GetDevCount(), 1);
  EXPECT_EQ(SlotPath(0), b);
  ExpectAllSlotsReachable();
}

TEST_F(VideoSlotMergeTest, ExchangedCameraIsPlacedAfterTheOneThatStayed) {
  const std::string a = AddVideoCamera(sim::CameraFace::Vexor);
  const std::string b = AddVideoCamera(sim::CameraFace::Vexor);
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  video().Unplug(a);
  sim::CameraConfig older;
  older.chipId = 0x000000A0;
  // a leaves and c arrives with its own chipId, so the enumeration is {b, c} against previous {a,
  // b}; b moves up to slot 0, and c, though it takes a's place, gets slot 1 with details read from
  // itself.
  const std::string c = AddVideoCamera(sim::CameraFace::Vexor, older);
  ASSERT_EQ(vxVidHidCls_Init(), 1);
  ASSERT_EQ(vxVidHidCls_GetDevCount(), 2);
  EXPECT_EQ(SlotPath(0), b);
  EXPECT_EQ(SlotPath(1), c);
  EXPECT_EQ(Library().slots[1].chipGen, 0) << "the newcomer's own chip, not the old slot's";
  ExpectAllSlotsReachable();
}

}  // namespace
}  // namespace testing_support
