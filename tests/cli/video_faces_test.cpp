// The command line over the camera's video faces: what list shows, a whole update over each
// face that reaches the flash, a clean refusal over those that do not, and the request log.

#include <algorithm>

#include "tests/cli/cli_test_support.h"

namespace {

using namespace cli_testing;

class VideoFaceTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.made());
    // Version 0x0105 is newer than the simulated camera's 0x0102, and product id 3 is the camera's
    // own.
    ASSERT_EQ(RunTool("image make " + image_ + " --version 0105 --pid 3").exitCode, 0);
  }

  std::string Camera(const std::string& face) const {
    // --sim-camera picks which video face the simulated camera shows; all runs in a test share one
    // flash file, so a write over a face is what later runs read.
    return "--simulate --sim-camera " + face + " --sim-flash " + flash_ + " ";
  }

  ScratchDirectory scratch_{"tavelin-faces"};
  const std::string& directory_ = scratch_.path();
  std::string flash_ = scratch_ / "flash.bin";
  std::string image_ = scratch_ / "new.bin";
};

// Faces over which the flash can be reached; NoFlashFaceTest covers the faces that cannot reach
// it.
class FlashFaceTest : public VideoFaceTest {};

TEST_P(FlashFaceTest, UpdateLeavesTheImageInFlashAndCheckThenFindsItUpToDate) {
  const std::string face = GetParam();
  const ToolRun update = RunTool(Camera(face) + "update " + image_ + " --yes");
  ASSERT_EQ(update.exitCode, 0) << update.out;
  EXPECT_TRUE(Has(update.out, "now holds firmware 0x0105")) << update.out;

  const std::vector<uint8_t> file = ReadFile(image_);
  const std::vector<uint8_t> flash = ReadFile(flash_);
  ASSERT_GT(file.size(), 4u);
  // The flash may be exactly as long as the payload, and the 4 bytes skipped are the image's
  // checksum.
  ASSERT_GE(flash.size(), file.size() - 4);
  EXPECT_TRUE(std::equal(file.begin() + 4, file.end(), flash.begin()))
      << "the flash holds the image's payload from address 0";

  const ToolRun check = RunTool(Camera(face) + "check " + image_);
  // After its own update the camera reports the image's version, so check says up-to-date, exit 2.
  EXPECT_EQ(check.exitCode, 2) << check.out;
  EXPECT_TRUE(Has(check.out, "outcome: up-to-date")) << check.out;

  // Identity writes go over the same face, and info reads them back through it.
  const ToolRun identity = RunTool(Camera(face) + "identity set --serial Q2-7");
  EXPECT_EQ(identity.exitCode, 0) << identity.out;
  EXPECT_TRUE(Has(RunTool(Camera(face) + "info").out, "serial: Q2-7\n"));
}

INSTANTIATE_TEST_SUITE_P(Faces, FlashFaceTest,
                         ::testing::Values("vexor", "vexor-noex", "vexor-reg", "sys"),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // vexor-noex becomes vexor_noex.
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

class NoFlashFaceTest : public VideoFaceTest {};

TEST_P(NoFlashFaceTest, FlashCommandsFailWithTheReasonAndTheFlashUntouched) {
  const std::string face = GetParam();
  // The flash file is made over the default face first, so there is a file to compare against.
  ASSERT_EQ(RunTool("--simulate --sim-flash " + flash_ + " info").exitCode, 0);
  const std::vector<uint8_t> before = ReadFile(flash_);
  // Every command that needs the flash fails the same way, read-only ones included: exit 1 and a
  // message that the face carries no flash commands.
  for (const std::string& command :
       {"update " + image_ + " --yes", std::string("info"), "dump " + directory_ + "/d.bin",
        std::string("identity set --serial X")}) {
    const ToolRun run = RunTool(Camera(face) + command);
    EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, "which carries no SPI flash commands")) << command << "\n" << run.out;
  }
  EXPECT_EQ(ReadFile(flash_), before);
  // dump fails before it creates its output file.
  EXPECT_FALSE(std::filesystem::exists(directory_ + "/d.bin"));
}

INSTANTIATE_TEST_SUITE_P(Faces, NoFlashFaceTest, ::testing::Values("bda", "aveo", "etron"));

// Each output is compared whole, so an extra or a missing field breaks the match. The faces
// without flash commands show chip generation 0 and no firmware or serial.
TEST(VideoFaceListTest, ListNamesTheKindAndEachSlotsUnit) {
  struct Expected {
    const char* face;
    const char* out;
  };
  for (const Expected& e : {
           Expected{"vexor",
                    "kind: VideoClass (1)\ncount: 1\n"
                    "slot 0: Vexor extension unit (subtype 0), chip generation 2, firmware 0x0102, "
                    "TAVELIN Q2, serial Q2S0000417, path \\\\?\\usb#vid_3a5c&pid_0003&mi_00#1-1\n"},
           // No flash commands on this unit: nothing to tell but the path.
           Expected{"aveo",
                    "kind: VideoClass (1)\ncount: 1\n"
                    "slot 0: Aveo extension unit (subtype 1), chip generation 0, "
                    "path \\\\?\\usb#vid_3a5c&pid_0003&mi_00#1-1\n"},
           Expected{"sys",
                    "kind: VendorVideo (3)\ncount: 1\nslot 0: SYS property set, chip generation 2, "
                    "firmware 0x0102, TAVELIN Q2, serial Q2S0000417\n"},
           Expected{"bda",
                    "kind: BdaVendor (4)\ncount: 1\nslot 0: BDA property set, chip generation 0\n"},
       }) {
    const ToolRun run = RunTool(std::string("--simulate --sim-camera ") + e.face + " list");
    EXPECT_EQ(run.exitCode, 0) << e.face;
    EXPECT_EQ(run.out, e.out) << e.face;
  }
  // usb is not a face name, and --sim-camera without --simulate is refused; both count as bad
  // command lines, exit 64.
  EXPECT_EQ(RunTool("--simulate --sim-camera usb list").exitCode, 64);
  EXPECT_EQ(RunTool("--sim-camera vexor list").exitCode, 64) << "needs --simulate";
}

TEST(VideoFaceLogTest, SimLogWritesOneLinePerVideoRequest) {
  const ScratchDirectory directory("tavelin-faces-log");
  ASSERT_TRUE(directory.made());
  const std::string vexorLog = directory / "vexor.log";
  const std::string sysLog = directory / "sys.log";
  ASSERT_EQ(RunTool("--simulate --sim-camera vexor --sim-log " + vexorLog + " list").exitCode, 0);
  ASSERT_EQ(RunTool("--simulate --sim-camera sys --sim-log " + sysLog + " list").exitCode, 0);
  // Reads a log back as one entry per line.
  const auto lines = [](const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
  };
  const std::string vexor = "5a215226-3289-4156-894a-5c557cdf9664";
  // The chip-generation read (the chip id B2 53 01 00) at discovery, and again live for list;
  // then the flash reads of the firmware version and the identity.
  const std::string chipIdRead =
      "xu-set " + vexor + " node 2 sel 26 00000400" + std::string(56, '0');
  const std::string chipId = "xu-get " + vexor + " node 2 sel 26 b2530100" + std::string(56, '0');
  // The probe, then the chip-id write and read pair twice: once at discovery and once when list
  // reads it live.
  const std::vector<std::string> expectedVexor = {"probe " + vexor + " node 2 ok", chipIdRead,
                                                  chipId, chipIdRead, chipId};
  std::vector<std::string> vexorLines = lines(vexorLog);
  // The log goes on with flash reads after these five lines, so it must be longer; only the first
  // five are compared.
  ASSERT_GT(vexorLines.size(), expectedVexor.size());
  vexorLines.resize(expectedVexor.size());
  EXPECT_EQ(vexorLines, expectedVexor);
  const std::vector<std::string> sys = lines(sysLog);
  ASSERT_FALSE(sys.empty());
  // The discovery's probe: register 0x000A, length 1, then its data.
  EXPECT_EQ(sys[0], "prop-set 85548efb-86c8-4e57-b2fa-802b1b86c2aa id 4101 010a000000000000");
  EXPECT_EQ(sys[1], "prop-get 85548efb-86c8-4e57-b2fa-802b1b86c2aa id 4102 0000000000000000");
}

}  // namespace
