// The Vexor extension unit on the wire: each method of each operation in each firmware
// variant, the XU_LENGTH bracket, and the limits.

#include "device/vexor_xu_transport.h"

#include <cstring>

#include "sim/spi_flash.h"
#include "tests/device/device_fixture.h"

namespace testing_support {
namespace {

using Lines = std::vector<std::string>;

// Appends the parts in the order given. Expected request sequences are built this way from shared
// pieces such as kBusyCheckNoEx.
Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class VexorXuTest : public DeviceFixture {
 protected:
  // A camera with the EEPROM; registers 0x0123 and 0x0023 hold different values, so a read
  // that carried only the low address byte shows.
  std::shared_ptr<sim::Camera> OpenCamera(sim::CameraFace face) {
    sim::CameraConfig config;
    config.withEeprom = true;
    auto camera = std::make_shared<sim::Camera>(config, bench().clock());
    camera->chip().RegWrite(0x0123, 2, 0xBEEF);
    camera->chip().RegWrite(0x0023, 2, 0x1234);
    // The path is kept so AnnouncedLength can ask the video simulation about this device in
    // particular.
    path_ = AddVideoDevice(camera, sim::VideoFunctionOf(face));
    Open();
    return camera;
  }
  // 0xFF stands for "nothing announced", which is distinct from the length 1 the tests expect once
  // an operation ends.
  uint8_t AnnouncedLength() { return video().VexorAnnouncedLength(path_).value_or(0xFF); }
  platform::VideoDevice* Device() {
    // The cast is valid only after Open has put this camera into slot 0.
    return static_cast<platform::VideoDevice*>(Library().slots[0].device);
  }

  std::string path_;
};

// The register 0x0005 read that follows a legacy I2C transfer, on firmware without EX.
const Lines kBusyCheckNoEx = {"set 26/32 05 00 01 failed", "set 1/1 03", "set 10/3 05 00 01",
                              "get 10/1", "set 1/1 01"};

// Each firmware variant gives the value read back from 0x0123 and the exact request lines for that
// read and for the write of 0xCDAB to 0x0040.
struct RegisterCase {
  sim::CameraFace face;
  uint32_t expected;  // what reading 0x0123 gives
  Lines read;
  Lines write;  // writing 0xCDAB to 0x0040
};

class VexorRegisterTest : public VexorXuTest, public ::testing::WithParamInterface<RegisterCase> {};

// Each method that fails hands over to the next. Every legacy attempt is bracketed by a "set 1/1"
// that announces its frame length and a "set 1/1 01" that restores it. The final AnnouncedLength
// of 1 shows the bracket was closed after the write.
TEST_P(VexorRegisterTest, EachFirmwareAnswersByItsOwnMethod) {
  const RegisterCase& c = GetParam();
  auto camera = OpenCamera(c.face);
  uint32_t value = 0;
  ASSERT_EQ(vxVidHidCls_RegRead(0x0123, 2, &value), S_OK);
  EXPECT_EQ(value, c.expected);
  EXPECT_EQ(Requests(), c.read) << Describe(Requests());

  video().ClearLog();
  const uint32_t written = 0xCDAB;
  ASSERT_EQ(vxVidHidCls_RegWrite(0x0040, 2, &written), S_OK);
  EXPECT_EQ(Requests(), c.write) << Describe(Requests());
  EXPECT_EQ(camera->chip().RegRead(0x0040, 2), 0xCDABu);
  EXPECT_EQ(AnnouncedLength(), 1);
}

// The announced length matches the frame that follows. "23 01 02" is 3 bytes and "40 00 02 AB CD"
// is 5. In the REG method, "23 02" is 2 bytes and "40 02 AB CD" is 4. A failed XDATA step restores
// 01 before the REG step announces its own length.
INSTANTIATE_TEST_SUITE_P(
    Firmware, VexorRegisterTest,
    ::testing::Values(RegisterCase{sim::CameraFace::Vexor,
                                   0xBEEF,
                                   {"set 26/32 23 01 02", "get 26/32"},
                                   {"set 27/32 40 00 02 AB CD"}},
                      RegisterCase{sim::CameraFace::VexorNoEx,
                                   0xBEEF,
                                   {"set 26/32 23 01 02 failed", "set 1/1 03", "set 10/3 23 01 02",
                                    "get 10/2", "set 1/1 01"},
                                   {"set 27/32 40 00 02 AB CD failed", "set 1/1 05",
                                    "set 11/5 40 00 02 AB CD", "set 1/1 01"}},
                      // The REG method carries only the low address byte: 0x0123 reads as 0x0023.
                      RegisterCase{
                          sim::CameraFace::VexorReg,
                          0x1234,
                          {"set 26/32 23 01 02 failed", "set 1/1 03", "set 10/3 23 01 02 failed",
                           "set 1/1 01", "set 1/1 02", "set 2/2 23 02", "get 2/2", "set 1/1 01"},
                          {"set 27/32 40 00 02 AB CD failed", "set 1/1 05",
                           "set 11/5 40 00 02 AB CD failed", "set 1/1 01", "set 1/1 04",
                           "set 3/4 40 02 AB CD", "set 1/1 01"}}));

TEST_F(VexorXuTest, ExGetFailingAfterExSetFallsBackToXdata) {
  OpenCamera(sim::CameraFace::Vexor);
  // Failing request 2 means the EX set is accepted but its get fails. The read must still fall
  // back to XDATA and return the value. Both attempts are left in the trace.
  video().FailRequest(2);
  uint32_t value = 0;
  ASSERT_EQ(vxVidHidCls_RegRead(0x0123, 2, &value), S_OK);
  EXPECT_EQ(value, 0xBEEFu);
  const Lines expected = {"set 26/32 23 01 02", "get 26/32 failed", "set 1/1 03",
                          "set 10/3 23 01 02",  "get 10/2",         "set 1/1 01"};
  EXPECT_EQ(Requests(), expected) << Describe(Requests());
  EXPECT_TRUE(Traced("vidxu_RegRead XU_XDATA_EX_READ Get Index:0x0123  Len:2 -> 0x0 Fail"));
  EXPECT_TRUE(Traced("vidxu_RegRead XU_XDATA_READ Get Index:0x0123  Len:2 -> 0x0000beef OK"));
}

TEST_F(VexorXuTest, LengthIsBackAtOneWhenEveryMethodFailed) {
  OpenCamera(sim::CameraFace::VexorReg);
  // Failing XU_REG_READ makes the last remaining method fail as well. Even so, the operation ends
  // by restoring length 1.
  video().FailId(XU_REG_READ);
  uint32_t value = 0;
  EXPECT_EQ(vxVidHidCls_RegRead(0x0010, 1, &value), E_FAIL);
  ASSERT_FALSE(Requests().empty());
  EXPECT_EQ(Requests().back(), "set 1/1 01");
  EXPECT_EQ(AnnouncedLength(), 1);
  EXPECT_TRUE(Traced("vidxu_RegRead XU_REG_READ Set Index:0x00000010  Len:1 -> Fail"));
}

TEST_F(VexorXuTest, FailedAnnouncementEndsTheOperationAtOnce) {
  OpenCamera(sim::CameraFace::VexorNoEx);
  // Here the announcement itself fails. Nothing follows it, not even the restoring "set 1/1 01",
  // and the read returns E_FAIL.
  video().FailId(XU_LENGTH);
  uint32_t value = 0;
  EXPECT_EQ(vxVidHidCls_RegRead(0x0123, 2, &value), E_FAIL);
  const Lines expected = {"set 26/32 23 01 02 failed", "set 1/1 03 failed"};
  EXPECT_EQ(Requests(), expected) << Describe(Requests());
}

TEST_F(VexorXuTest, FlashReadWithAFourByteCommandSendsTheCommandFirst) {
  auto camera = OpenCamera(sim::CameraFace::Vexor);
  // Each of the 32 bytes at 0x1000 holds its own index, so any shift or truncation in the copied
  // data shows.
  for (size_t i = 0; i < 32; ++i) camera->flash().memory()[0x1000 + i] = static_cast<uint8_t>(i);
  const uint8_t command[4] = {0x03, 0x00, 0x10, 0x00};
  uint8_t data[32] = {};
  ASSERT_EQ(vxVidHidCls_SPI_CmdRead(0, 1, 4, command, 32, data), S_OK);
  // Two bracketed steps. First, length 7 announces control 9, which carries "00 04" and the four
  // command bytes. Then length 3 announces control 8 with "00 20 01", where 0x20 is the 32 bytes
  // fetched by the get.
  const Lines expected = {"set 1/1 07", "set 9/7 00 04 00 03 00 10", "set 1/1 01",
                          "set 1/1 03", "set 8/3 00 20 01",          "get 8/32",
                          "set 1/1 01"};
  EXPECT_EQ(Requests(), expected) << Describe(Requests());
  EXPECT_EQ(0, std::memcmp(data, camera->flash().memory().data() + 0x1000, 32));
}

TEST_F(VexorXuTest, ExtendedI2cReadIsOneRequestPair) {
  auto camera = OpenCamera(sim::CameraFace::Vexor);
  std::memcpy(camera->eeprom()->memory().data() + 0x0010, "\x11\x22\x33\x44", 4);
  const uint8_t offset[2] = {0x00, 0x10};
  uint8_t data[4] = {};
  ASSERT_EQ(vxVidHidCls_I2C_Read(0xA0, 2, offset, 4, data), S_OK);
  EXPECT_EQ(0, std::memcmp(data, "\x11\x22\x33\x44", 4));
  const Lines requests = Requests();
  // After the EEPROM gate (register 0x0006 read, then written without bit 2).
  const Lines expected = {"set 26/32 06 00 01", "get 26/32", "set 27/32 06 00 01",
                          "set 20/32 00 A0 00 02 00 10 04", "get 20/32"};
  EXPECT_EQ(requests, expected) << Describe(requests);
}

TEST_F(VexorXuTest, I2cReadWithoutExWritesTheSubAddressThenReadsAndChecksStatus) {
  auto camera = OpenCamera(sim::CameraFace::VexorNoEx);
  std::memcpy(camera->eeprom()->memory().data() + 0x0010, "\x11\x22\x33\x44", 4);
  const uint8_t offset[2] = {0x00, 0x10};
  uint8_t data[4] = {};
  ASSERT_EQ(vxVidHidCls_I2C_Read(0xA0, 2, offset, 4, data), S_OK);
  EXPECT_EQ(0, std::memcmp(data, "\x11\x22\x33\x44", 4));
  // Without EX, the gate reaches register 0x0006 through XDATA: a read bracketed by length 3, then
  // a write bracketed by length 4.
  const Lines gate = {
      "set 26/32 06 00 01 failed", "set 1/1 03", "set 10/3 06 00 01", "get 10/1",  "set 1/1 01",
      "set 27/32 06 00 01 failed", "set 1/1 04", "set 11/4 06 00 01", "set 1/1 01"};
  // Both EX I2C controls fail. The offset is then written through control 5 (length 5), and the
  // bytes are read through control 4 (length 3, count 04, get of 4). A busy check follows each
  // step, and the busy check itself tries EX before XDATA.
  const Lines expected =
      Concat({gate,
              {"set 20/32 00 A0 00 02 00 10 04 failed", "set 21/32 00 A0 00 02 00 10 failed",
               "set 1/1 05", "set 5/5 A0 02 00 00 10", "set 1/1 01"},
              kBusyCheckNoEx,
              {"set 1/1 03", "set 4/3 A0 04 01", "get 4/4", "set 1/1 01"},
              kBusyCheckNoEx});
  EXPECT_EQ(Requests(), expected) << Describe(Requests());
}

TEST_F(VexorXuTest, FallbackReadWithoutSubAddressFlagSendsNoSubAddress) {
  OpenCamera(sim::CameraFace::VexorNoEx);
  // flags is left at zero, so bit 0 is clear and the two sub-address bytes must not be sent.
  I2cRequest request{};
  request.slave = 0xA0;
  request.subAddressLength = 2;  // present, but flags bit 0 says not to send it
  request.dataLength = 1;
  vidxu_I2cRead(Device(), request);
  // rfind(prefix, 0) == 0 tests whether the line starts with "set 5/". No control-5 request may
  // appear.
  for (const std::string& line : Requests()) EXPECT_NE(line.rfind("set 5/", 0), 0u) << line;
}

TEST_F(VexorXuTest, WriteWhoseSlaveDoesNotAnswerFailsOnTheStatusBit) {
  OpenCamera(sim::CameraFace::VexorNoEx);
  const uint8_t bytes[2] = {0x01, 0x02};
  // No device answers at 0x50. The write goes through control 5, and the busy check's status read
  // that follows makes the call fail.
  EXPECT_EQ(vxVidHidCls_I2C_WriteDev(0, 0x50, 2, bytes), E_FAIL);
  const Lines expected = Concat({{"set 21/32 00 50 00 00 02 01 02 failed", "set 1/1 05",
                                  "set 5/5 50 02 01 01 02", "set 1/1 01"},
                                 kBusyCheckNoEx});
  EXPECT_EQ(Requests(), expected) << Describe(Requests());
}

TEST_F(VexorXuTest, ExtendedReadIsCompleteOnlyWithTheCountAskedFor) {
  OpenCamera(sim::CameraFace::Vexor);
  const uint8_t sub[1] = {0x00};
  uint8_t data[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  // Nothing answers at 0x50: the camera reports K = 0, and nothing is retried.
  EXPECT_EQ(vxVidHidCls_I2C_Read(0x50, 1, sub, 4, data), E_FAIL);
  const Lines expected = {"set 20/32 00 50 00 01 00 04", "get 20/32"};
  EXPECT_EQ(Requests(), expected) << Describe(Requests());
  // An incomplete read leaves the caller's buffer untouched: the 0xEE fill survives.
  EXPECT_EQ(data[0], 0xEE) << "the caller's buffer is not written";
}

TEST_F(VexorXuTest, RequestsBeyondTheFramesAreRefusedWithoutTraffic) {
  OpenCamera(sim::CameraFace::Vexor);
  uint32_t value = 0;
  // These exceed the frame limits: a 5-byte register, a 62-byte I2C write, and a SPI write of 4
  // command plus 58 data bytes. Each must fail before any request is sent.
  EXPECT_EQ(vxVidHidCls_RegRead(0x0010, 5, &value), E_FAIL);
  uint8_t bytes[64] = {};
  EXPECT_EQ(vxVidHidCls_I2C_WriteDev(0, 0x50, 62, bytes), E_FAIL);
  EXPECT_EQ(vxVidHidCls_SPI_CmdWrite(0, 1, 4, bytes, 58, bytes), E_FAIL);
  EXPECT_TRUE(Requests().empty()) << Describe(Requests());
}

TEST_F(VexorXuTest, LongI2cWritesSkipTheExControl) {
  auto camera = OpenCamera(sim::CameraFace::Vexor);
  // An EEPROM page write: two offset bytes and 32 data bytes do not fit the EX frame.
  uint8_t bytes[34] = {0x00, 0x40};
  for (uint8_t i = 0; i < 32; ++i) bytes[2 + i] = static_cast<uint8_t>(0x80 + i);
  ASSERT_EQ(vxVidHidCls_I2C_WriteDev(0, 0xA0, 34, bytes), S_OK);
  const Lines requests = Requests();
  ASSERT_GE(requests.size(), 5u);  // after the three of the EEPROM gate
  // Length 0x25 = 37 is three header bytes (slave A0, count 0x22 = 34, 01) plus the 34 bytes. Only
  // the start of the long frame is compared.
  EXPECT_EQ(requests[3], "set 1/1 25");
  EXPECT_EQ(requests[4].rfind("set 5/37 A0 22 01 00 40 80 81", 0), 0u) << requests[4];
  // The last of the 32 data bytes must land at 0x40 + 31.
  EXPECT_EQ(camera->eeprom()->memory()[0x40 + 31], 0x80 + 31);
}

struct ChipIdCase {
  uint32_t chipId;
  uint8_t generation;
};

class VexorChipGenTest : public VexorXuTest, public ::testing::WithParamInterface<ChipIdCase> {};

// The generation is stored in the slot at discovery. GetDevChipGen returns 1 and reports the same
// value, and the log holds a single EX read of four bytes at 0x0000.
TEST_P(VexorChipGenTest, GenerationTwoIsTheBxFamily) {
  sim::CameraConfig config;
  config.chipId = GetParam().chipId;
  AddVideoCamera(sim::CameraFace::Vexor, config);
  Open();
  EXPECT_EQ(Library().slots[0].chipGen, GetParam().generation) << "probed at discovery";
  uint8_t chipGen = 0xFF;
  ASSERT_EQ(vxVidHidCls_GetDevChipGen(0, &chipGen), 1);
  EXPECT_EQ(chipGen, GetParam().generation);
  const Lines expected = {"set 26/32 00 00 04", "get 26/32"};
  EXPECT_EQ(Requests(), expected) << Describe(Requests());
}

// Both ends of the 0x153Bx range give generation 2, and the ids just above and below it give 0.
INSTANTIATE_TEST_SUITE_P(ChipIds, VexorChipGenTest,
                         ::testing::Values(ChipIdCase{0x000153B0, 2}, ChipIdCase{0x000153BF, 2},
                                           ChipIdCase{0x000153C0, 0}, ChipIdCase{0x000153A0, 0}));

}  // namespace
}  // namespace testing_support
