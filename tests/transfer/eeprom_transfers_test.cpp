// The retried EEPROM transfers: offsets high byte first, writes to every counted camera, and
// 3,000 ms of retries on the platform clock, across its wrap too.

#include "transfer/eeprom_transfers.h"

#include <gtest/gtest.h>

#include "tests/transfer/transfer_fixture.h"
#include "transfer/engine.h"
#include "transfer/engine_state.h"

namespace transfer_testing {
namespace {

class EepromTransfersTest : public TransferTest {
 protected:
  // Virtual milliseconds a failing call took.
  uint32_t FailingReadTakes() {
    hid().FailFrom(1);
    uint8_t data[8] = {};
    const uint32_t before = clock().TickCount();
    EXPECT_FALSE(transfer::EepromRead(0x0100, 8, data));
    return clock().TickCount() - before;
  }
};

TEST_F(EepromTransfersTest, WritesAndReadsGoToTheJobsCameraAlone) {
  auto first = AddOlderCamera(false, true);
  auto second = AddOlderCamera(false, true);
  OpenSession();
  const std::vector<uint8_t> before = second->eeprom()->memory();
  const std::vector<uint8_t> data = Pattern(32, 4);
  ASSERT_TRUE(transfer::EepromWrite(0x1240, 32, data.data()));
  EXPECT_TRUE(std::equal(data.begin(), data.end(), first->eeprom()->memory().begin() + 0x1240));
  EXPECT_EQ(second->eeprom()->memory(), before) << "a camera the job does not verify";

  transfer::Engine().job.device = 1;  // as a job started on slot 1
  const std::vector<uint8_t> other = Pattern(32, 9);
  ASSERT_TRUE(transfer::EepromWrite(0x1240, 32, other.data()));
  std::vector<uint8_t> back(32);
  ASSERT_TRUE(transfer::EepromRead(0x1240, 32, back.data()));
  EXPECT_EQ(back, other);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), first->eeprom()->memory().begin() + 0x1240));
}

TEST_F(EepromTransfersTest, ATransientFailureIsRetried) {
  auto camera = AddOlderCamera(false, true);
  OpenSession();
  camera->eeprom()->memory()[0x0042] = 0x5A;
  hid().FailTransfer(1);
  uint8_t value = 0;
  ASSERT_TRUE(transfer::EepromRead(0x0042, 1, &value));
  EXPECT_EQ(value, 0x5A);
  EXPECT_EQ(hid().Counters().failed, 1u);
}

TEST_F(EepromTransfersTest, GivesUpAfter3000Ms) {
  AddOlderCamera(false, true);
  OpenSession();
  const uint32_t took = FailingReadTakes();
  EXPECT_GE(took, 3000u);
  EXPECT_LT(took, 3100u);
}

// When the tick count wraps, the count starts again from the wrap: what had passed before it
// is kept but no longer grows, so the call ends within 3,000 ms after the wrap.
TEST_F(EepromTransfersTest, GivesUpAcrossTheTickCountWrap) {
  AddOlderCamera(false, true);
  OpenSession();
  clock().Set(0xFFFFFF00);  // 256 ms before the wrap
  const uint32_t took = FailingReadTakes();
  EXPECT_GE(took, 3000u);
  EXPECT_LT(took, 3000u + 256u + 100u);
}

TEST_F(EepromTransfersTest, WithoutACountedCameraAWriteFails) {
  auto camera = AddOlderCamera(false, true);
  OpenSession();
  transfer::CloseDeviceSession();
  const uint8_t data[2] = {1, 2};
  EXPECT_FALSE(transfer::EepromWrite(0, 2, data));
  EXPECT_EQ(camera->eeprom()->memory()[0], 0xFF);
}

}  // namespace
}  // namespace transfer_testing
