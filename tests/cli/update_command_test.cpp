// update, dump and --sim-log as a user runs them against the simulated camera.

#include "tests/cli/cli_test_support.h"
#include "transfer/crc32.h"

namespace {

using namespace cli_testing;

class UpdateCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.made());
    // Version 0x0105 is newer than the 0x0102 the simulated camera reports, and product id 3 is
    // the camera's own.
    ASSERT_EQ(RunTool("image make " + image_ + " --version 0105 --pid 3").exitCode, 0);
  }

  // One flash file per test, so what update writes is what info and the second update read.
  std::string Camera() const { return "--simulate --sim-flash " + flash_ + " "; }

  ScratchDirectory scratch_{"tavelin-update"};
  const std::string& directory_ = scratch_.path();
  std::string flash_ = scratch_ / "flash.bin";
  std::string image_ = scratch_ / "new.bin";
};

TEST_F(UpdateCommandTest, UpdateLeavesTheImageInFlashAndTheNewVersionShows) {
  const ToolRun update = RunTool(Camera() + "update " + image_ + " --yes");
  ASSERT_EQ(update.exitCode, 0) << update.out;
  // The update's output must name each phase: erase, write and verify.
  for (const char* phase : {"erase: ", "write: ", "verify: "}) {
    EXPECT_TRUE(Has(update.out, phase)) << phase << update.out;
  }
  EXPECT_TRUE(Has(update.out, "now holds firmware 0x0105")) << update.out;

  // The flash holds the image's payload from address 0, byte for byte.
  const std::vector<uint8_t> file = ReadFile(image_);
  const std::vector<uint8_t> flash = ReadFile(flash_);
  ASSERT_GT(flash.size(), file.size());
  // Bytes 0..3 of the image are its CRC-32, as the dump test shows, so the payload starts at
  // file.begin() + 4.
  EXPECT_TRUE(std::equal(file.begin() + 4, file.end(), flash.begin()));

  EXPECT_TRUE(Has(RunTool(Camera() + "info").out, "firmware version: 0x0105\n"));
  const ToolRun again = RunTool(Camera() + "update " + image_ + " --yes");
  // Updating again with the same image finds nothing to do, exit 2.
  EXPECT_EQ(again.exitCode, 2) << "up to date: nothing to do\n" << again.out;
}

TEST_F(UpdateCommandTest, WithoutATerminalOrYesNothingIsWritten) {
  ASSERT_EQ(RunTool(Camera() + "info").exitCode, 0);
  const std::vector<uint8_t> before = ReadFile(flash_);
  const ToolRun run =
      RunTool(Camera() + "update " + image_ + " " + std::string(testing_support::EmptyInput()));
  EXPECT_EQ(run.exitCode, 4) << run.out;
  EXPECT_TRUE(Has(run.out, "--yes")) << run.out;
  EXPECT_EQ(ReadFile(flash_), before);
}

TEST_F(UpdateCommandTest, ImagesThatAreNotForThisCameraAreRefused) {
  const std::string other = directory_ + "/other.bin";
  // Product id 8021 does not match the camera, so update refuses even with --yes, and the JSON
  // outcome says other-model.
  ASSERT_EQ(RunTool("image make " + other + " --version 0200 --pid 8021").exitCode, 0);
  const ToolRun run = RunTool(Camera() + "update " + other + " --yes --json");
  EXPECT_EQ(run.exitCode, 4) << run.out;
  EXPECT_TRUE(Has(run.out, "\"outcome\": \"other-model\"")) << run.out;

  std::vector<uint8_t> broken = ReadFile(image_);
  broken[100] ^= 0xFF;  // the checksum no longer fits
  const std::string bad = directory_ + "/bad.bin";
  std::ofstream(bad, std::ios::binary)
      .write(reinterpret_cast<const char*>(broken.data()),
             static_cast<std::streamsize>(broken.size()));
  // A CRC mismatch is refused with the same exit 4 as a wrong model.
  EXPECT_EQ(RunTool(Camera() + "update " + bad + " --yes").exitCode, 4);
}

TEST_F(UpdateCommandTest, AnImageThatCannotBeOpenedSaysWhy) {
  const ToolRun run = RunTool(Camera() + "update " + directory_ + "/missing.bin --yes");
  EXPECT_EQ(run.exitCode, 4) << run.out;
  // The message carries the system's reason for the failed open, and it is reported as an open
  // error, not as a failed check.
  EXPECT_TRUE(Has(run.out, "tavelin-fw: the image " + directory_ +
                               "/missing.bin: cannot open: No such file or directory"))
      << run.out;
  EXPECT_FALSE(Has(run.out, "fails its checks")) << run.out;
}

TEST_F(UpdateCommandTest, SimulatedFaultsShowAsTheUserWouldMeetThem) {
  ASSERT_EQ(RunTool(Camera() + "info").exitCode, 0);
  const std::vector<uint8_t> before = ReadFile(flash_);

  // fail:zero is not a fault the simulator accepts, so it is a bad command line: exit 64, with the
  // value quoted in the message.
  const ToolRun bad = RunTool(Camera() + "--sim-fault fail:zero update " + image_ + " --yes");
  EXPECT_EQ(bad.exitCode, 64) << bad.out;
  EXPECT_TRUE(Has(bad.out, "\"fail:zero\"")) << bad.out;

  const ToolRun busy = RunTool(Camera() + "--sim-fault mutex-held update " + image_ + " --yes");
  // A held mutex and a flash that gives no id are failures on the camera's side, exit 1.
  EXPECT_EQ(busy.exitCode, 1) << busy.out;
  EXPECT_TRUE(Has(busy.out, "the camera is busy: another program holds")) << busy.out;

  const ToolRun noId = RunTool(Camera() + "--sim-fault no-flash-id update " + image_ + " --yes");
  EXPECT_EQ(noId.exitCode, 1) << noId.out;
  EXPECT_TRUE(Has(noId.out, "identify failed")) << noId.out;
  EXPECT_EQ(ReadFile(flash_), before) << "nothing erased";
}

TEST_F(UpdateCommandTest, JsonNamesTheClosingEvent) {
  const ToolRun run = RunTool(Camera() + "update " + image_ + " --yes --json");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // With --json the closing event is named DownloadDone and carries the new version.
  EXPECT_TRUE(Has(run.out, "\"name\": \"DownloadDone\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "\"newVersion\": \"0x0105\"")) << run.out;
}

TEST_F(UpdateCommandTest, DumpWritesAnImageFileWhoseChecksumHolds) {
  const std::string dump = directory_ + "/dump.bin";
  const ToolRun run = RunTool(Camera() + "dump " + dump);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::vector<uint8_t> file = ReadFile(dump);
  // 131076 is 131072 bytes read back from flash plus the 4-byte checksum in front.
  ASSERT_EQ(file.size(), 131076u);
  // The stored CRC is little-endian; file[3] is widened to uint32_t before the shift by 24,
  // because as a promoted int its top bit would overflow.
  const uint32_t stored = file[0] | file[1] << 8 | file[2] << 16 | uint32_t{file[3]} << 24;
  EXPECT_EQ(stored, transfer::Crc32(0, file.data() + 4, file.size() - 4));
  const std::vector<uint8_t> flash = ReadFile(flash_);
  EXPECT_TRUE(std::equal(file.begin() + 4, file.end(), flash.begin()));
}

TEST_F(UpdateCommandTest, SimLogShowsEveryTransfer) {
  const std::string log = directory_ + "/wire.log";
  // The log needs no --sim-flash; list alone makes the discovery transfers the log records.
  ASSERT_EQ(RunTool("--simulate --sim-log " + log + " list").exitCode, 0);
  std::ifstream in(log);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "set 87 08000004");  // the chip-generation probe
  // The reply to the probe: four bytes, then 36 zero bytes written as 72 hex digits.
  EXPECT_EQ(second, "get 93 b2530100" + std::string(72, '0'));
}

}  // namespace
