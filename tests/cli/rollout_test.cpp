// Several simulated cameras at once: --device for one of them, update --all for every one.

#include <nlohmann/json.hpp>

#include "tests/cli/cli_test_support.h"

namespace {

using namespace cli_testing;

class RolloutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.made());
    // Product id 3 matches the simulated cameras, which the tables show at firmware 0x0102, so
    // this 0x0105 image is newer for each of them.
    ASSERT_EQ(RunTool("image make " + image_ + " --version 0105 --pid 3").exitCode, 0);
  }

  // n cameras whose flashes live in the scratch folder, camera-K.bin.
  std::string Cameras(int n) const {
    // The scratch folder itself goes to --sim-flash: with --sim-cameras the tool keeps one flash
    // file per camera there, named camera-K.bin, which Flash reads back by slot number.
    return "--simulate --sim-cameras " + std::to_string(n) + " --sim-flash " + scratch_.path() +
           " ";
  }
  std::vector<uint8_t> Flash(int camera) const {
    return ReadFile(scratch_ / ("camera-" + std::to_string(camera) + ".bin"));
  }
  // Whether the camera's flash holds the image's payload from address 0.
  bool HoldsImage(int camera) const {
    const std::vector<uint8_t> file = ReadFile(image_);
    const std::vector<uint8_t> flash = Flash(camera);
    // The image file's first four bytes are its checksum, not payload, so the comparison starts at
    // file.begin() + 4; the size test first keeps std::equal from reading past the end of a short
    // flash.
    return flash.size() > file.size() && std::equal(file.begin() + 4, file.end(), flash.begin());
  }

  ScratchDirectory scratch_{"tavelin-rollout"};
  std::string image_ = scratch_ / "new.bin";
};

TEST_F(RolloutTest, DeviceNamesTheOneCameraACommandWorksOn) {
  ASSERT_EQ(RunTool(Cameras(3) + "list").exitCode, 0);  // every flash file made
  const std::vector<uint8_t> first = Flash(0);
  const std::vector<uint8_t> second = Flash(1);

  // --device 2 picks the third slot; slots 0 and 1 must stay byte-identical.
  const ToolRun update = RunTool(Cameras(3) + "--device 2 update " + image_ + " --yes");
  ASSERT_EQ(update.exitCode, 0) << update.out;
  EXPECT_TRUE(HoldsImage(2));
  EXPECT_EQ(Flash(0), first);
  EXPECT_EQ(Flash(1), second);

  const ToolRun list = RunTool(Cameras(3) + "list");
  EXPECT_TRUE(Has(list.out,
                  "slot 0: HID feature reports, chip generation 2, firmware 0x0102, "
                  "TAVELIN Q2, serial Q2S0000417\n"))
      << list.out;
  EXPECT_TRUE(Has(list.out, "slot 2: HID feature reports, chip generation 2, firmware 0x0105"))
      << list.out;

  // Three cameras fill slots 0 to 2, so slot 3 does not exist: exit 3 and a message naming the
  // slot.
  const ToolRun empty = RunTool(Cameras(3) + "--device 3 info");
  EXPECT_EQ(empty.exitCode, 3) << empty.out;
  EXPECT_TRUE(Has(empty.out, "slot 3")) << empty.out;
}

TEST_F(RolloutTest, AllUpdatesEveryCameraAndPrintsTheTable) {
  // Serials rise by one per slot, and the table's last line counts the outcomes.
  const ToolRun run = RunTool(Cameras(3) + "update " + image_ + " --all --yes");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  for (int camera = 0; camera < 3; ++camera) EXPECT_TRUE(HoldsImage(camera)) << camera;
  EXPECT_TRUE(Has(run.out,
                  "slot  serial      before  after   outcome\n"
                  "0     Q2S0000417  0x0102  0x0105  updated\n"
                  "1     Q2S0000418  0x0102  0x0105  updated\n"
                  "2     Q2S0000419  0x0102  0x0105  updated\n"
                  "3 cameras: 3 updated\n"))
      << run.out;

  // A second run finds every camera at 0x0105 already, so exit 2 instead of 0.
  const ToolRun again = RunTool(Cameras(3) + "update " + image_ + " --all --yes");
  EXPECT_EQ(again.exitCode, 2) << "nothing needed doing\n" << again.out;
}

// One camera up to date, one of the other model, one whose flash wears out, one to update.
TEST_F(RolloutTest, ACameraThatFailsDoesNotStopTheOthers) {
  // These setup runs use four cameras, like the run below, so the same four flash files are
  // reused: slot 1 is made up to date, slot 2 gets product id 8021, which the tool treats as
  // another model.
  ASSERT_EQ(RunTool(Cameras(4) + "--device 1 update " + image_ + " --yes").exitCode, 0);
  ASSERT_EQ(RunTool(Cameras(4) + "--device 2 identity set --pid 8021").exitCode, 0);
  const std::vector<uint8_t> upToDate = Flash(1);
  const std::vector<uint8_t> otherModel = Flash(2);

  const ToolRun run =
      RunTool(Cameras(4) + "--sim-fault worn@3 update " + image_ + " --all --yes --json", false);
  EXPECT_EQ(run.exitCode, 1) << run.out;
  // Parsing without exceptions gives a discarded value on bad JSON, which the next assertion
  // reports along with the output.
  const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << run.out;
  ASSERT_EQ(report["cameras"].size(), 4u) << run.out;
  const char* outcomes[] = {"updated", "up-to-date", "other-model", "failed"};
  // Only cameras that were written have an after version; for the others the expected value is a
  // JSON null.
  const char* after[] = {"0x0105", "0x0105", nullptr, nullptr};
  for (size_t slot = 0; slot < 4; ++slot) {
    const nlohmann::json& camera = report["cameras"][slot];
    EXPECT_EQ(camera["slot"], slot);
    EXPECT_EQ(camera["outcome"], outcomes[slot]) << camera.dump();
    EXPECT_EQ(camera["after"], after[slot] ? nlohmann::json(after[slot]) : nlohmann::json())
        << camera.dump();
  }
  EXPECT_EQ(report["cameras"][3]["serial"], "Q2S0000420");
  // One failed camera makes the whole run exit 1, even though slot 0 was updated.
  EXPECT_EQ(report["exitCode"], 1);

  EXPECT_TRUE(HoldsImage(0));
  EXPECT_EQ(Flash(1), upToDate);
  EXPECT_EQ(Flash(2), otherModel);

  // Without the failing camera the other model decides the exit code.
  const ToolRun rest = RunTool(Cameras(3) + "update " + image_ + " --all --yes");
  // Exit 4, the same code a single update gives for an image of another model.
  EXPECT_EQ(rest.exitCode, 4) << rest.out;
  EXPECT_TRUE(Has(rest.out, "2     Q2S0000419  0x0102  -       other-model\n")) << rest.out;
}

TEST_F(RolloutTest, NothingIsWrittenWithoutTheOneAnswer) {
  ASSERT_EQ(RunTool(Cameras(2) + "list").exitCode, 0);
  const std::vector<uint8_t> first = Flash(0);
  const std::vector<uint8_t> second = Flash(1);

  // Empty input gives no answer to the question, so with --all no camera is written and each row
  // reads declined.
  const ToolRun declined =
      RunTool(Cameras(2) + "update " + image_ + " --all " + testing_support::EmptyInput());
  EXPECT_EQ(declined.exitCode, 4) << declined.out;
  EXPECT_TRUE(Has(declined.out, "--yes")) << declined.out;
  EXPECT_TRUE(Has(declined.out, "0     Q2S0000417  0x0102  -      declined\n")) << declined.out;

  // --device together with --all is a bad command line, exit 64, and neither flash changes.
  const ToolRun both = RunTool(Cameras(2) + "--device 1 update " + image_ + " --all --yes");
  EXPECT_EQ(both.exitCode, 64) << both.out;
  EXPECT_EQ(Flash(0), first);
  EXPECT_EQ(Flash(1), second);
}

}  // namespace
