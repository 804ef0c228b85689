// The Aveo extension unit on the wire: 32-byte command frames for registers and I2C.

#include "device/aveo_xu_transport.h"

#include "tests/device/device_fixture.h"

namespace testing_support {
namespace {

using Lines = std::vector<std::string>;

// Each test adds one simulated camera on the video stack only, showing the Aveo face, and then
// runs Open, so the request log and the faults start empty after Init.
class AveoXuTest : public DeviceFixture {
 protected:
  // The EEPROM is enabled so that I2C writes have a memory to land in. The shared camera lets
  // tests set and read chip registers and EEPROM bytes directly, without going through the
  // transport.
  std::shared_ptr<sim::Camera> OpenAveoCamera() {
    sim::CameraConfig config;
    config.withEeprom = true;
    auto camera = std::make_shared<sim::Camera>(config, bench().clock());
    AddVideoDevice(camera, sim::VideoFunctionOf(sim::CameraFace::Aveo));
    Open();
    return camera;
  }
  // Slot 0 is the only slot filled, because OpenAveoCamera adds a single device. Call this only
  // after OpenAveoCamera.
  platform::VideoDevice* Device() {
    return static_cast<platform::VideoDevice*>(Library().slots[0].device);
  }
};

TEST_F(AveoXuTest, UnitBehindAnotherMakersUnitIsFoundOnItsNode) {
  OpenAveoCamera();
  EXPECT_EQ(Library().slots[0].subtype, kSubtypeAveo);
  // Init records the node where it found the extension unit. The trace shows the device path that
  // was probed during enumeration.
  EXPECT_EQ(Library().aveoNode, 3u);
  EXPECT_TRUE(TracedPrefix("Get 6140 UVC Device : \\\\?\\usb#"));
}

// The caller asks for width 1, but the full 0xA55A comes back. One set frame carries the address
// 0x12, and one get frame fetches the answer.
TEST_F(AveoXuTest, RegisterReadAlwaysReturnsSixteenBits) {
  auto camera = OpenAveoCamera();
  camera->chip().RegWrite(0x0012, 2, 0xA55A);
  uint32_t value = 0;
  ASSERT_EQ(vxVidHidCls_RegRead(0x0012, 1, &value), S_OK);
  EXPECT_EQ(value, 0xA55Au);
  const Lines expected = {"set 2/32 01 12", "get 2/32"};
  EXPECT_EQ(Requests(), expected) << Describe(Requests());
  EXPECT_TRUE(Traced("vidxu_Aveo_RegRead  Index:0x00000012  -> 0x0000a55a OK"));
}

TEST_F(AveoXuTest, RegisterWriteSendsAddressThenData) {
  auto camera = OpenAveoCamera();
  const uint32_t value = 0xCDAB;
  ASSERT_EQ(vxVidHidCls_RegWrite(0x0140, 2, &value), S_OK);
  // The address frame goes out before the data frame. Both are little-endian: 0x0140 travels as 40
  // 01, and 0xCDAB travels as AB CD.
  const Lines expected = {"set 2/32 01 40 01", "set 2/32 03 AB CD"};
  EXPECT_EQ(Requests(), expected) << Describe(Requests());
  EXPECT_EQ(camera->chip().RegRead(0x0140, 2), 0xCDABu);
}

TEST_F(AveoXuTest, I2cFramesCarryTheSubAddressAsASixteenBitNumber) {
  auto camera = OpenAveoCamera();
  camera->chip().RegWrite(0x0006, 1, 0);  // the EEPROM gate open
  I2cRequest write{};
  write.flags = kI2cFlagSubAddress;
  write.slave = 0xA0;
  write.subAddressLength = 2;
  write.subAddress[0] = 0x01;
  write.subAddress[1] = 0x23;
  write.dataLength = 1;
  write.data[0] = 0x5A;
  ASSERT_TRUE(vidxu_Aveo_I2cWrite(Device(), write));
  EXPECT_EQ(camera->eeprom()->memory()[0x0123], 0x5A);

  I2cRequest read = write;
  read.data[0] = 0;
  ASSERT_TRUE(vidxu_Aveo_I2cRead(Device(), read));
  EXPECT_EQ(read.data[0], 0x5A);
  // The write frame carries the data byte 5A, then the sub-address 0x0123 low byte first (23 01),
  // then the slave A0. The read frame repeats that addressing with a zero data byte, and a get
  // fetches the result.
  const Lines expected = {"set 2/32 05 5A 00 23 01 A0 10", "set 2/32 E0 00 00 23 01 A0 10",
                          "get 2/32"};
  EXPECT_EQ(Requests(), expected) << Describe(Requests());
}

TEST_F(AveoXuTest, WhatOneFrameCannotCarryIsRefusedWithoutTraffic) {
  OpenAveoCamera();
  I2cRequest threeBytes{};
  threeBytes.slave = 0xA0;
  threeBytes.dataLength = 3;
  // A three-byte I2C request and a four-byte register write are both refused whole, not shortened,
  // and no request reaches the device.
  EXPECT_FALSE(vidxu_Aveo_I2cWrite(Device(), threeBytes)) << "not cut to its first byte";
  EXPECT_FALSE(vidxu_Aveo_I2cRead(Device(), threeBytes));
  const uint32_t value = 0x11223344;
  EXPECT_EQ(vxVidHidCls_RegWrite(0x0040, 4, &value), E_FAIL) << "not cut to 16 bits";
  EXPECT_TRUE(Requests().empty()) << Describe(Requests());
}

TEST_F(AveoXuTest, FailedReadIsTraced) {
  OpenAveoCamera();
  // Every video request after Open fails. Both kinds of read must then trace their index followed
  // by "Fail".
  video().FailFrom(1);
  I2cRequest read{};
  read.slave = 0xA0;
  read.subAddressLength = 2;
  read.subAddress[0] = 0x01;
  read.subAddress[1] = 0x23;
  read.dataLength = 1;
  EXPECT_FALSE(vidxu_Aveo_I2cRead(Device(), read));
  EXPECT_TRUE(Traced("vidxu_Aveo_I2cRead  Index:0x00000123  -> Fail"));
  uint32_t value = 0;
  EXPECT_EQ(vxVidHidCls_RegRead(0x0012, 2, &value), E_FAIL);
  EXPECT_TRUE(Traced("vidxu_Aveo_RegRead  Index:0x00000012  -> Fail"));
}

}  // namespace
}  // namespace testing_support
