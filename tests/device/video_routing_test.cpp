// The routing table for the video stack: which transport each request of each kind and
// subtype goes to, and which fail without traffic.

#include "platform/video_guids.h"
#include "tests/device/device_fixture.h"

namespace testing_support {
namespace {

enum class Request { ChipGen, RegRead, RegWrite, I2cRead, I2cWrite, FlashRead, FlashWrite };

struct RouteCase {
  sim::CameraFace face;
  Request request;
  const char* firstSet;  // the property set of the first request; null: no traffic at all
};

std::string SetName(const platform::Guid& set) {
  const char* name = platform::VideoGuidName(set);
  return name ? name : platform::FormatGuid(set);
}

void Send(Request request) {
  uint32_t value = 0x11;
  uint8_t byte = 0x22;
  const uint8_t sub[1] = {0x00};
  const uint8_t command[1] = {0x05};
  uint8_t chipGen = 0;
  switch (request) {
    case Request::ChipGen:
      vxVidHidCls_GetDevChipGen(0, &chipGen);
      break;
    case Request::RegRead:
      vxVidHidCls_RegRead(0x0040, 1, &value);
      break;
    case Request::RegWrite:
      vxVidHidCls_RegWrite(0x0040, 1, &value);
      break;
    case Request::I2cRead:  // slave 0x50: no EEPROM gate traffic first
      vxVidHidCls_I2C_Read(0x50, 1, sub, 1, &byte);
      break;
    case Request::I2cWrite:
      vxVidHidCls_I2C_WriteDev(0, 0x50, 1, &byte);
      break;
    case Request::FlashRead:
      vxVidHidCls_SPI_CmdRead(0, 1, 1, command, 1, &byte);
      break;
    case Request::FlashWrite:
      vxVidHidCls_SPI_CmdWrite(0, 1, 1, command, 0, nullptr);
      break;
  }
}

class VideoRoutingTest : public DeviceFixture, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(VideoRoutingTest, RequestGoesToItsTransport) {
  const RouteCase& c = GetParam();
  AddVideoCamera(c.face);
  Open();
  Send(c.request);
  const std::vector<sim::VideoRecord> log = video().RequestLog();
  if (c.firstSet == nullptr) {
    EXPECT_TRUE(log.empty()) << Describe(RequestLines(log));
  } else {
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(SetName(log.front().set), c.firstSet) << Describe(RequestLines(log));
  }
}

constexpr const char* kVexor = "VEXOR_XU_GUID";
constexpr const char* kAveo = "AVEO_XU_GUID";
constexpr const char* kSys = "SYS_PROPSET_GUID";
constexpr const char* kBda = "BDA_PROPSET_GUID";

using sim::CameraFace;

INSTANTIATE_TEST_SUITE_P(
    KindsAndSubtypes, VideoRoutingTest,
    ::testing::Values(
        // Kind 1, the Vexor unit: everything.
        RouteCase{CameraFace::Vexor, Request::ChipGen, kVexor},
        RouteCase{CameraFace::Vexor, Request::RegRead, kVexor},
        RouteCase{CameraFace::Vexor, Request::RegWrite, kVexor},
        RouteCase{CameraFace::Vexor, Request::I2cRead, kVexor},
        RouteCase{CameraFace::Vexor, Request::I2cWrite, kVexor},
        RouteCase{CameraFace::Vexor, Request::FlashRead, kVexor},
        RouteCase{CameraFace::Vexor, Request::FlashWrite, kVexor},
        // Kind 1, the Aveo unit: registers and I2C to it, chip and flash to the Vexor unit.
        RouteCase{CameraFace::Aveo, Request::ChipGen, kVexor},
        RouteCase{CameraFace::Aveo, Request::RegRead, kAveo},
        RouteCase{CameraFace::Aveo, Request::RegWrite, kAveo},
        RouteCase{CameraFace::Aveo, Request::I2cRead, kAveo},
        RouteCase{CameraFace::Aveo, Request::I2cWrite, kAveo},
        RouteCase{CameraFace::Aveo, Request::FlashRead, kVexor},
        RouteCase{CameraFace::Aveo, Request::FlashWrite, kVexor},
        // Kind 1, the Etron unit: no register reads; writes and I2C through the Aveo commands.
        RouteCase{CameraFace::Etron, Request::ChipGen, kVexor},
        RouteCase{CameraFace::Etron, Request::RegRead, nullptr},
        RouteCase{CameraFace::Etron, Request::RegWrite, kAveo},
        RouteCase{CameraFace::Etron, Request::I2cRead, kAveo},
        RouteCase{CameraFace::Etron, Request::I2cWrite, kAveo},
        RouteCase{CameraFace::Etron, Request::FlashRead, kVexor},
        // Kind 3, the SYS set: everything.
        RouteCase{CameraFace::Sys, Request::ChipGen, kSys},
        RouteCase{CameraFace::Sys, Request::RegRead, kSys},
        RouteCase{CameraFace::Sys, Request::I2cWrite, kSys},
        RouteCase{CameraFace::Sys, Request::FlashRead, kSys},
        RouteCase{CameraFace::Sys, Request::FlashWrite, kSys},
        // Kind 4, the BDA set: no chip generation and no flash commands.
        RouteCase{CameraFace::Bda, Request::ChipGen, nullptr},
        RouteCase{CameraFace::Bda, Request::RegRead, kBda},
        RouteCase{CameraFace::Bda, Request::RegWrite, kBda},
        RouteCase{CameraFace::Bda, Request::I2cRead, kBda},
        RouteCase{CameraFace::Bda, Request::FlashRead, nullptr},
        RouteCase{CameraFace::Bda, Request::FlashWrite, nullptr}));

TEST_F(VideoRoutingTest, SubtypeOfTheAddressedSlotDecides) {
  AddVideoCamera(CameraFace::Vexor);
  AddVideoCamera(CameraFace::Aveo);
  Open();
  ASSERT_EQ(vxVidHidCls_GetDevCount(), 2);
  uint32_t value = 0;
  ASSERT_EQ(vxVidHidCls_RegReadDev(1, 0x0040, 1, &value), S_OK);
  ASSERT_EQ(vxVidHidCls_RegReadDev(0, 0x0040, 1, &value), S_OK);
  const std::vector<sim::VideoRecord> log = video().RequestLog();
  ASSERT_EQ(log.size(), 4u) << Describe(RequestLines(log));
  EXPECT_EQ(SetName(log[0].set), kAveo);
  EXPECT_EQ(SetName(log[2].set), kVexor);
}

}  // namespace
}  // namespace testing_support
