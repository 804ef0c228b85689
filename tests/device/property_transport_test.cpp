// The SYS and BDA property sets on the wire: the frames, byte for byte, and the BDA address
// forms.

#include <cstring>

#include "sim/spi_flash.h"
#include "tests/device/device_fixture.h"

namespace testing_support {
namespace {

using Lines = std::vector<std::string>;

class PropertyTransportTest : public DeviceFixture {
 protected:
  // Builds a camera with an EEPROM on the bench clock and adds it as a video function of the given
  // face. It then opens the session. The camera is returned so tests can seed chip, EEPROM and
  // flash memory directly.
  std::shared_ptr<sim::Camera> OpenCamera(sim::CameraFace face) {
    sim::CameraConfig config;
    config.withEeprom = true;
    auto camera = std::make_shared<sim::Camera>(config, bench().clock());
    AddVideoDevice(camera, sim::VideoFunctionOf(face));
    Open();
    return camera;
  }
};

TEST_F(PropertyTransportTest, SysRegisterReadSendsTheLowAddressByteAndWidthCode) {
  auto camera = OpenCamera(sim::CameraFace::Sys);
  // The value is placed at 0x0023, not 0x0123. Reading 0x0123 can only return it if the frame
  // carries just the low address byte.
  camera->chip().RegWrite(0x0023, 1, 0x5C);
  uint32_t value = 0;
  // Length 3 has no code of its own: code 1.
  ASSERT_EQ(vxVidHidCls_RegRead(0x0123, 3, &value), S_OK);
  EXPECT_EQ(value, 0x5Cu);
  // The set carries the low address byte and then the width code. For 0x0123 with length 3, that
  // is byte 0x23 and code 01, giving p=00002301. The get that follows sends a zero parameter and
  // returns the value.
  const Lines expected = {"prop-set 1005 p=00002301", "prop-get 1006 p=00000000"};
  EXPECT_EQ(Requests(), expected) << Describe(Requests());

  // Clearing the log lets the write's requests be compared on their own.
  video().ClearLog();
  const uint32_t written = 0x1234;
  ASSERT_EQ(vxVidHidCls_RegWrite(0x0040, 2, &written), S_OK);
  // A write sets the address and width (0x40, code 02) as the read does. The value then goes out
  // in a second set, on the property the read fetched with a get.
  const Lines write = {"prop-set 1005 p=00004002", "prop-set 1006 p=00001234"};
  EXPECT_EQ(Requests(), write) << Describe(Requests());
  EXPECT_EQ(camera->chip().RegRead(0x0040, 2), 0x1234u);
}

TEST_F(PropertyTransportTest, SysI2cReadAsksThenFetchesWithAClearedFrame) {
  auto camera = OpenCamera(sim::CameraFace::Sys);
  std::memcpy(camera->eeprom()->memory().data() + 0x0123, "\x0A\x0B\x0C\x0D", 4);
  const uint8_t offset[2] = {0x01, 0x23};
  uint8_t data[4] = {};
  ASSERT_EQ(vxVidHidCls_I2C_Read(0xA0, 2, offset, 4, data), S_OK);
  EXPECT_EQ(0, std::memcmp(data, "\x0A\x0B\x0C\x0D", 4));
  const Lines requests = Requests();
  // After the EEPROM gate: register 0x0006 read and written back, two requests each.
  ASSERT_EQ(requests.size(), 6u) << Describe(requests);
  // The ask carries the slave (A0), the offset length (2), the count (4) and the offset bytes 01
  // 23. The fetch that follows has every field cleared.
  EXPECT_EQ(requests[4], "prop-set 1029 a=A0 b=2 c=4 01 23");
  EXPECT_EQ(requests[5], "prop-get 102A a=0 b=0 c=0");
}

TEST_F(PropertyTransportTest, SysWritesCarrySubAddressOrEndFlagInTheCount) {
  auto camera = OpenCamera(sim::CameraFace::Sys);
  const uint8_t bytes[3] = {0x00, 0x40, 0x77};
  // Three bytes means two offset bytes and one data byte. The data byte must land at EEPROM
  // 0x0040.
  ASSERT_EQ(vxVidHidCls_I2C_WriteDev(0, 0xA0, 3, bytes), S_OK);
  EXPECT_EQ(camera->eeprom()->memory()[0x0040], 0x77);
  // In a write, b counts every byte sent (3) and c stays 0.
  EXPECT_EQ(Requests().back(), "prop-set 102A a=A0 b=3 c=0 00 40 77");

  video().ClearLog();
  const uint8_t command[4] = {0x03, 0x00, 0x10, 0x00};
  uint8_t data[8] = {};
  camera->flash().memory()[0x1000] = 0x42;
  ASSERT_EQ(vxVidHidCls_SPI_CmdRead(0, 1, 4, command, 8, data), S_OK);
  EXPECT_EQ(data[0], 0x42);
  // For SPI, b is one more than the command length: 4 gives 5 here, and 1 gives 2 in the write
  // below. c is the eight bytes asked for.
  const Lines read = {"prop-set 102B a=0 b=5 c=8 01 03 00 10", "prop-get 102C a=0 b=0 c=0"};
  EXPECT_EQ(Requests(), read) << Describe(Requests());

  video().ClearLog();
  const uint8_t enable[1] = {0x06};
  ASSERT_EQ(vxVidHidCls_SPI_CmdWrite(0, 1, 1, enable, 0, nullptr), S_OK);
  const Lines write = {"prop-set 102C a=0 b=2 c=0 01 06"};
  EXPECT_EQ(Requests(), write) << Describe(Requests());
}

TEST_F(PropertyTransportTest, FramesBeyondThePayloadAreRefusedWithoutTraffic) {
  OpenCamera(sim::CameraFace::Sys);
  uint8_t bytes[64] = {};
  // Four command bytes plus 64 data bytes exceed the frame. The call must fail before any request
  // is sent.
  EXPECT_EQ(vxVidHidCls_SPI_CmdWrite(0, 1, 4, bytes, 64, bytes), E_FAIL);
  EXPECT_TRUE(Requests().empty()) << Describe(Requests());
}

TEST_F(PropertyTransportTest, BdaRegistersAreSlaveFfOrTheSixteenBitPair) {
  auto camera = OpenCamera(sim::CameraFace::Bda);
  // The two registers differ only in the high address byte, so whichever one answers shows which
  // address form was used.
  camera->chip().RegWrite(0x0012, 1, 0x66);
  camera->chip().RegWrite(0x0112, 1, 0x77);
  uint32_t value = 0;
  // A chip whose register 0x000A is below 0xA0 has only the 8-bit form.
  ASSERT_EQ(vxVidHidCls_RegRead(0x0112, 1, &value), S_OK);
  EXPECT_EQ(value, 0x66u) << "the 8-bit form carries the low address byte only";
  const Lines narrow = {"prop-get 1036 a=FF b=1 c=1 0A", "prop-get 1036 a=FF b=1 c=1 12"};
  EXPECT_EQ(Requests(), narrow) << Describe(Requests());

  // With 0x000A at 0xA0, the 16-bit pair is allowed. Address 0x0012 still goes in the 8-bit form,
  // while 0x0112 goes through the SYS-style set and get with p=00011201. Register 0x000A is
  // re-read before each of the two reads.
  camera->chip().RegWrite(0x000A, 1, 0xA0);
  video().ClearLog();
  ASSERT_EQ(vxVidHidCls_RegRead(0x0012, 1, &value), S_OK);
  EXPECT_EQ(value, 0x66u);
  ASSERT_EQ(vxVidHidCls_RegRead(0x0112, 1, &value), S_OK);
  EXPECT_EQ(value, 0x77u);
  const Lines wide = {"prop-get 1036 a=FF b=1 c=1 0A", "prop-get 1036 a=FF b=1 c=1 12",
                      "prop-get 1036 a=FF b=1 c=1 0A", "prop-set 1005 p=00011201",
                      "prop-get 1006 p=00000000"};
  EXPECT_EQ(Requests(), wide) << Describe(Requests());

  video().ClearLog();
  const uint32_t written = 0x99;
  ASSERT_EQ(vxVidHidCls_RegWrite(0x0020, 1, &written), S_OK);
  // An 8-bit BDA write is one set to slave FF: b=2 for the address byte plus the value byte, c=0.
  EXPECT_EQ(Requests().back(), "prop-set 1036 a=FF b=2 c=0 20 99");
  EXPECT_EQ(camera->chip().RegRead(0x0020, 1), 0x99u);
}

TEST_F(PropertyTransportTest, BdaI2cReadIsOneRequestAndFlashIsNotCarried) {
  auto camera = OpenCamera(sim::CameraFace::Bda);
  camera->eeprom()->memory()[0x0040] = 0x31;
  const uint8_t offset[2] = {0x00, 0x40};
  uint8_t data[1] = {};
  ASSERT_EQ(vxVidHidCls_I2C_Read(0xA0, 2, offset, 1, data), S_OK);
  EXPECT_EQ(data[0], 0x31);
  // Unlike SYS, a BDA EEPROM read is a single get. It carries slave, offset length, count and
  // offset together.
  EXPECT_EQ(Requests().back(), "prop-get 1036 a=A0 b=2 c=1 00 40");

  video().ClearLog();
  const uint8_t command[1] = {0x9F};
  uint8_t id[3] = {};
  // The BDA face has no flash path: both the read and the write fail with no request sent.
  EXPECT_EQ(vxVidHidCls_SPI_CmdRead(0, 1, 1, command, 3, id), E_FAIL);
  EXPECT_EQ(vxVidHidCls_SPI_CmdWrite(0, 1, 1, command, 0, nullptr), E_FAIL);
  EXPECT_TRUE(Requests().empty()) << Describe(Requests());
}

}  // namespace
}  // namespace testing_support
