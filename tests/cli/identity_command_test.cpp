// tavelin-fw identity set with the UVC control defaults the engineering program's panel edits,
// and info showing each.

#include <nlohmann/json.hpp>

#include "tests/cli/cli_test_support.h"

namespace {

using namespace cli_testing;

class IdentityUvcDefaults : public ::testing::Test {
 protected:
  // Every run passes the same --sim-flash file, so what identity set writes is what the later info
  // reads; the first info in a test shows the factory values.
  void SetUp() override { ASSERT_TRUE(scratch_.made()); }
  ToolRun Run(const std::string& arguments) {
    return RunTool("--simulate --sim-flash " + file_ + " " + arguments);
  }

  ScratchDirectory scratch_{"tavelin-identity"};
  std::string file_ = scratch_ / "flash.bin";
};

TEST_F(IdentityUvcDefaults, EachIsWrittenAtItsPlaceAndTheBytesAroundItStay) {
  const ToolRun before = Run("info");
  ASSERT_EQ(before.exitCode, 0) << before.out;
  // The factory camera's defaults, as info names them.
  for (const char* line :
       {"brightness: 0x1900\n", "contrast: 0x000A\n", "gain: 0x0001\n", "saturation: 0x0100\n"}) {
    EXPECT_TRUE(Has(before.out, line)) << line << before.out;
  }
  // The values are read as hex with or without 0x: 7f becomes 0x007F, 0x20 becomes 0x0020 and 1234
  // becomes 0x1234, which the dump below holds low byte first as 34 12. The serial line shows that
  // fields not named on the command line keep their values.
  const ToolRun set =
      Run("identity set --brightness 7f --contrast 0x20 --hue 1234 --saturation 40 --sharpness 3 "
          "--gamma 64 --gain ff");
  ASSERT_EQ(set.exitCode, 0) << set.out;
  const ToolRun after = Run("info");
  for (const char* line :
       {"brightness: 0x007F\n", "contrast: 0x0020\n", "hue: 0x1234\n", "saturation: 0x0040\n",
        "sharpness: 0x0003\n", "gamma: 0x0064\n", "gain: 0x00FF\n", "serial: Q2S0000417\n"}) {
    EXPECT_TRUE(Has(after.out, line)) << line << after.out;
  }
  // Bytes 11..26 hold the seven values; 0..10, 17, 20 and 27..29 are the camera's as before.
  EXPECT_TRUE(Has(after.out,
                  "uvc defaults: 80 00 20 00 00 00 40 00 03 00 64 7F 00 20 00 FF 00 02 34 12 00 "
                  "40 00 03 00 64 00 00 00 00\n"))
      << after.out;

  const ToolRun json = Run("info --json");
  const nlohmann::json parsed = nlohmann::json::parse(json.out);
  EXPECT_EQ(parsed["identity"]["uvcControls"]["hue"], "0x1234");
  // Exactly seven entries, the controls identity set takes and no more.
  EXPECT_EQ(parsed["identity"]["uvcControls"].size(), 7u);
}

TEST_F(IdentityUvcDefaults, AValueThatIsNoSixteenBitNumberChangesNothing) {
  ASSERT_EQ(Run("info").exitCode, 0);
  const std::vector<uint8_t> before = ReadFile(file_);
  // Each value fails in its own way: 10000 is one digit past 16 bits, x1 is not hex, and the
  // quoted value is empty. Each goes with a valid --serial, so the checks show that nothing is
  // written at all, not just that the bad field is skipped.
  for (const char* bad : {"--gain 10000", "--hue x1", "--gamma ''"}) {
    const ToolRun run = Run(std::string("identity set --serial NEW ") + bad);
    EXPECT_EQ(run.exitCode, 4) << bad << run.out;
    EXPECT_TRUE(Has(run.out, "is not a 16-bit hex number")) << run.out;
  }
  // The file is the same byte for byte after all three runs, so the refusal with exit 4 comes
  // before any write.
  EXPECT_EQ(ReadFile(file_), before);
}

}  // namespace
