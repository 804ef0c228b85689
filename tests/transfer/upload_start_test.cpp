// StartFirmwareUpload: its refusals, the EEPROM range rule and the sizes each job can hold.

#include <gtest/gtest.h>

#include "tests/transfer/transfer_fixture.h"
#include "transfer/engine.h"

namespace transfer_testing {
namespace {

// The box text expected whenever a range or size is refused.
const char* const kWrongSize = "Wrong Firmware Upload Size or Address!";

class UploadStartTest : public TransferTest {
 protected:
  // Refused (true) or started and finished (false).
  bool Refused(const transfer::UploadJobRecord& record) {
    // A started job is finished here, so the next call and the fixture's teardown never meet a
    // running worker.
    if (transfer::StartFirmwareUpload(record) == nullptr) return true;
    FinishJob(&window());
    return false;
  }
};

// The first record is refused before any session is open even though a camera exists; kind 3 is
// refused after OpenSession with the thread-failure text. Both boxes share caption, owner and Ok
// button, and no event is posted.
TEST_F(UploadStartTest, WithoutASessionOrWithAnUnknownKind) {
  AddDefaultCamera();
  EXPECT_TRUE(Refused(UploadRecord(2, 0, 16, PathOf("a.bin"))));
  OpenSession();
  EXPECT_TRUE(Refused(UploadRecord(3, 0, 16, PathOf("b.bin"))));
  EXPECT_EQ(boxes().texts(),
            (std::vector<std::string>{"No USB Device Found!", "Create Upload Thread Failure!"}));
  for (const Asked& asked : boxes().asked()) {
    EXPECT_EQ(asked.caption, "Firmware Upload");
    EXPECT_EQ(asked.owner, &window());
    EXPECT_EQ(asked.buttons, transfer::MessageButtons::Ok);
  }
  EXPECT_TRUE(window().Events().empty());
}

struct RangeCase {
  uint32_t address;
  uint32_t size;
  uint8_t option;
  bool refused;
};

class EepromUploadRangeTest : public UploadStartTest,
                              public ::testing::WithParamInterface<RangeCase> {};

TEST_P(EepromUploadRangeTest, RangeAndSize) {
  // The last offset is address + size - 1: 0x7000 + 0x0FFF - 1 = 0x7FFE (32,766) is allowed, while
  // one more byte reaches 0x7FFF and is refused.
  const RangeCase& c = GetParam();
  AddOlderCamera(false, true);
  OpenSession();
  EXPECT_EQ(Refused(UploadRecord(0, c.address, c.size, PathOf("up.bin"), c.option)), c.refused);
  EXPECT_EQ(boxes().texts(),
            c.refused ? std::vector<std::string>{kWrongSize} : std::vector<std::string>{});
}

// The last offset an upload may reach is 32,766; address 0xFFFF skips that test but not the
// buffer's size; a checksum needs four bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, EepromUploadRangeTest,
    ::testing::Values(RangeCase{0x7000, 0x0FFF, 0, false}, RangeCase{0x7000, 0x1000, 0, true},
                      RangeCase{0, 0x7FFF, 1, false}, RangeCase{0, 0x8000, 1, true},
                      RangeCase{0xFFFF, 0x1000, 0, false}, RangeCase{0xFFFF, 262145, 1, true},
                      RangeCase{0, 3, 0, true}, RangeCase{0, 3, 1, false}));

struct SizeCase {
  const char* name;
  uint8_t kind;
  uint8_t option;
  uint32_t size;
  bool refused;
};

class UploadSizeTest : public UploadStartTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(UploadSizeTest, SizesTheJobCanHold) {
  const SizeCase& c = GetParam();
  // The camera boots from SPI and has no EEPROM, so the EEPROM range rule does not take part here.
  AddOlderCamera(true, false);
  OpenSession();
  EXPECT_EQ(Refused(UploadRecord(c.kind, 0, c.size, PathOf("up.bin"), c.option)), c.refused);
  EXPECT_EQ(boxes().texts(),
            c.refused ? std::vector<std::string>{kWrongSize} : std::vector<std::string>{});
}

// 262,144 bytes (256 KiB) is the largest size accepted; dump kind 0 with option 1 and kind 2 with
// size 0 are accepted, and paged raw option 1 accepts 3 bytes but not four billion.
INSTANTIATE_TEST_SUITE_P(
    Cases, UploadSizeTest,
    ::testing::Values(SizeCase{"SpiUploadOverTheBuffer", 0, 0, 262145, true},
                      SizeCase{"SpiUploadTooShortForAChecksum", 0, 0, 3, true},
                      SizeCase{"SpiUploadOfFourBytes", 0, 0, 4, false},
                      SizeCase{"FullDumpIgnoresTheSize", 0, 1, 262145, false},
                      SizeCase{"DumpOverTheBuffer", 2, 0, 262145, true},
                      SizeCase{"DumpOfTheWholeBuffer", 2, 0, 262144, false},
                      SizeCase{"EmptyDumpHasItsChecksum", 2, 0, 0, false},
                      SizeCase{"PagedImageTooShortForAChecksum", 1, 0, 3, true},
                      SizeCase{"PagedRawOfThreeBytes", 1, 1, 3, false},
                      SizeCase{"PagedImageOfTheWholeBuffer", 1, 0, 262144, false},
                      SizeCase{"PagedImageOverTheBuffer", 1, 0, 262145, true},
                      SizeCase{"PagedRawOfFourGigabytes", 1, 1, 4000000000u, true}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace transfer_testing
