// The update from the Update button to the completion text on the simulated camera: the
// confirmation, the progress arrangement, what ends up in the flash, the failure and refusal
// texts with the way back, a camera that changed before OK, the closing refused while a job
// runs, and the postponed pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "tests/updater/updater_fixture.h"
#include "transfer/engine.h"
#include "transfer/image_builder.h"
#include "ui/status_texts.h"
#include "ui/updater/confirm_dialog_template.h"
#include "ui/updater/main_dialog_template.h"

namespace updater_testing {
namespace {

using UpdateFlowTest = UpdaterTest;

// Runs the update from start to finish on the simulated bench. WriteImage and OpenDialog set the
// stage, ClickUpdateAndConfirm answers the confirmation and starts the worker, and FinishJob lets
// the window take the result. Tests that need the job caught midway use the HID hold:
// HoldTransfer, then WaitUntilHeld, then ReleaseHold before FinishJob. Flash contents are checked
// against the image file past its 4-byte prefix, and refusals against both the message box and the
// ring text. Two parameterised suites repeat the flow: one changes the camera while the
// confirmation is open, and the other runs the update over each video face.
constexpr const char* kEnglishCompletion =
    "Firmware update completed. Current firmware version: v0105. Please disconnect and "
    "reconnect your TAVELIN Q2 .";

// True when the flash holds the image's payload from address 0 (file offset 4 on).
bool FlashHoldsImage(sim::SimBench& bench, const std::vector<uint8_t>& file) {
  const std::vector<uint8_t>& memory = bench.camera()->flash().memory();
  // std::equal reads file.size() - 4 bytes of memory, so the flash has to be at least that large.
  return std::equal(file.begin() + 4, file.end(), memory.begin());
}

// The template puts both texts right of the ring's centre (87, 87 on its surface), the text
// under the ring past the window's right edge: they are centred on the ring instead, the
// percent text inside the band (radius 79, less a dot's 4) and the text inside the window.
TEST_F(UpdateFlowTest, TheProgressTextsAreCentredOnTheRingAndInsideTheWindow) {
  uint16_t version = 0x0105;
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(testing::Message() << dpi << " dots per inch");
    // At 144 dpi the scale is 1.5, and the ring's centre, at 87 on its surface, moves by the same
    // factor.
    const double scale = dpi / 96.0;
    windows().SetLogicalDpi(dpi);
    WriteImage("fw.bin", {version++, 3});  // newer than what the last round wrote
    OpenDialog();
    ClickUpdateAndConfirm();
    const ui::window::PixelRect ring = window().Rect(ui::kRingSurface);
    const ui::window::PixelRect percent = window().Rect(ui::kPercentText);
    const ui::window::PixelRect text = window().Rect(ui::kRingText);
    const double centreX = ring.x + 87 * scale;
    const double centreY = ring.y + 87 * scale;
    // The horizontal centre is checked to within one pixel; the vertical placement is checked
    // through the corners below.
    EXPECT_NEAR(percent.x + percent.width / 2.0, centreX, 1);
    for (const int y : {percent.y, percent.y + percent.height}) {
      for (const int x : {percent.x, percent.x + percent.width}) {
        // All four corners lie within 75 scaled pixels of the centre, which is the band radius of
        // 79 less the dot's 4. At 144 dpi this limit is 112.5 pixels.
        EXPECT_LT(std::hypot(x - centreX, y - centreY), 75 * scale) << x << ", " << y;
      }
    }
    EXPECT_NEAR(text.x + text.width / 2.0, centreX, 1);
    // The text lies wholly within the window's width, on both sides.
    EXPECT_GT(text.x, 0);
    EXPECT_LT(text.x + text.width, window().Size().width);
    // The job is finished before the next round opens the dialog again.
    FinishJob();
  }
}

TEST_F(UpdateFlowTest, AConfirmedUpdateWritesTheImageAndShowsTheCompletionText) {
  // ImageBytes takes the same arguments as WriteImage, so image holds the bytes of the file that
  // is written.
  const std::vector<uint8_t> image = ImageBytes({0x0105, 3});
  WriteImage("fw.bin", {0x0105, 3});
  OpenDialog();
  // The flash must not already hold this image, or the later check would prove nothing.
  ASSERT_FALSE(FlashHoldsImage(bench(), image));
  ClickUpdateAndConfirm();

  // The progress arrangement, while the worker runs.
  EXPECT_EQ(windows().ModalRuns().back(), 140);
  // The window is resized for the progress arrangement, with the status and the button hidden and
  // the ring shown.
  EXPECT_EQ(window().Size(), (ui::window::PixelSize{400, 320}));
  EXPECT_FALSE(Visible(ui::kStatusText));
  EXPECT_FALSE(Visible(ui::kUpdateButton));
  EXPECT_TRUE(Visible(ui::kRingSurface));
  EXPECT_TRUE(Visible(ui::kPercentText));
  EXPECT_TRUE(Visible(ui::kRingText));
  EXPECT_EQ(Text(ui::kRingText), "Update in progress...");
  EXPECT_FALSE(window().IsEnabled(ui::kUpdateButton));

  FinishJob();
  EXPECT_EQ(Text(ui::kRingText), kEnglishCompletion);
  EXPECT_EQ(Text(ui::kStatusText), "Firmware Download/Validate Success.");
  EXPECT_EQ(Text(ui::kPercentText), "100%");
  EXPECT_FALSE(window().RingOf(ui::kRingSurface)->Dots().empty());
  // The byte count leaves out the 4-byte prefix, matching what FlashHoldsImage compares.
  EXPECT_EQ(Text(ui::kBytesText), std::to_string(image.size() - 4) + " bytes");
  // Only a non-zero value is checked, because the exact seconds depend on the clock.
  EXPECT_NE(Text(ui::kSecondsText), "0 secs");
  EXPECT_TRUE(FlashHoldsImage(bench(), image));
  EXPECT_TRUE(windows().MessageBoxes().empty());

  // The user reconnects the camera as asked.
  bench().hid().Unplug(bench().cameraPath());
  DeviceChangeAndWait();
  bench().hid().Plug(bench().cameraPath());
  DeviceChangeAndWait();
  // The pass after the replug reads the new version, 0105, reports the camera as up to date and
  // hides the ring again.
  EXPECT_EQ(Text(ui::kStatusText), ui::UpToDateText(ui::kEnglish, "TAVELIN Q2 ", 0x0105));
  EXPECT_FALSE(Visible(ui::kRingSurface));
}

TEST_F(UpdateFlowTest, CancelInTheConfirmationChangesNothing) {
  const std::vector<uint8_t> image = ImageBytes({0x0105, 3});
  WriteImage("fw.bin");
  OpenDialog();
  const std::string status = Text(ui::kStatusText);
  // false answers Cancel in the confirmation.
  ClickUpdateAndConfirm(false);
  EXPECT_FALSE(transfer::JobRunning());
  EXPECT_EQ(Text(ui::kStatusText), status);
  EXPECT_TRUE(Visible(ui::kStatusText));
  EXPECT_TRUE(Visible(ui::kUpdateButton));
  EXPECT_FALSE(Visible(ui::kRingSurface));
  // FinishJob is called anyway, so a job started by mistake would have written before the flash
  // check.
  FinishJob();
  EXPECT_FALSE(FlashHoldsImage(bench(), image));
}

TEST_F(UpdateFlowTest, WhileAJobRunsDeviceChangesWaitAndTheWindowStaysOpen) {
  WriteImage("fw.bin");
  OpenDialog();
  bench().hid().ClearFaults();
  bench().hid().HoldTransfer(300);
  ClickUpdateAndConfirm();
  ASSERT_TRUE(bench().hid().WaitUntilHeld());
  ASSERT_TRUE(transfer::JobRunning());
  // The pass count is taken before the device change, to show that no pass runs while the job is
  // in progress.
  const int passes = dialog().DetectionPasses();

  window().PostDeviceChange();
  windows().DeliverPosted();
  // 500 ms of simulated time pass, and the posted change still starts no pass.
  windows().AdvanceTime(500);
  EXPECT_EQ(dialog().DetectionPasses(), passes);  // the session stays the worker's
  EXPECT_TRUE(dialog().SessionOpen());

  // Neither Escape nor the close box ends the program in the middle of a download.
  EXPECT_TRUE(window().PressEscape());
  EXPECT_FALSE(window().IsEnded());
  // The refusal shows a single message box with the in-progress text and the product's caption.
  ASSERT_EQ(windows().MessageBoxes().size(), 1u);
  EXPECT_EQ(windows().MessageBoxes()[0].text, "Update in progress...");
  EXPECT_EQ(windows().MessageBoxes()[0].caption, "TAVELIN Q2 Firmware Update");

  bench().hid().ReleaseHold();
  FinishJob();
  EXPECT_EQ(Text(ui::kRingText), kEnglishCompletion);
  // The postponed pass runs once the job has ended.
  windows().AdvanceTime(ui::kDetectionDelayMs);
  EXPECT_EQ(dialog().DetectionPasses(), passes + 1);
  EXPECT_EQ(Text(ui::kStatusText), ui::UpToDateText(ui::kEnglish, "TAVELIN Q2 ", 0x0105));
  // Now the window closes.
  window().PressEscape();
  EXPECT_TRUE(window().IsEnded());
}

TEST_F(UpdateFlowTest, AFailedUpdateIsShownAndCanBeStartedAgainFromTheSameWindow) {
  const std::vector<uint8_t> image = ImageBytes({0x0105, 3});
  WriteImage("fw.bin");
  OpenDialog();
  bench().hid().ClearFaults();
  bench().hid().FailFrom(400);  // the camera stops answering halfway through the erase
  ClickUpdateAndConfirm();
  FinishJob();
  // The failure text goes under the ring, and Update shows again, enabled, for another try.
  EXPECT_EQ(Text(ui::kRingText), "Firmware Download/Validate Failure.");
  EXPECT_TRUE(Visible(ui::kRingText));
  EXPECT_TRUE(Visible(ui::kUpdateButton));
  EXPECT_TRUE(window().IsEnabled(ui::kUpdateButton));
  // The button sits inside the ring, over it where the user can see it.
  const ui::window::PixelRect button = window().Rect(ui::kUpdateButton);
  const ui::window::PixelRect ring = window().Rect(ui::kRingSurface);
  EXPECT_GT(button.x, ring.x);
  EXPECT_LT(button.x + button.width, ring.x + ring.width);
  // ControlAt at the button's centre returns the button, so nothing is drawn over it.
  EXPECT_EQ(window().ControlAt(button.x + button.width / 2, button.y + button.height / 2),
            ui::kUpdateButton);
  EXPECT_FALSE(FlashHoldsImage(bench(), image));

  // With the faults cleared, the same window runs a second update, which succeeds.
  bench().hid().ClearFaults();
  ClickUpdateAndConfirm();
  EXPECT_EQ(Text(ui::kRingText), "Update in progress...");
  FinishJob();
  EXPECT_EQ(Text(ui::kRingText), kEnglishCompletion);
  EXPECT_TRUE(FlashHoldsImage(bench(), image));
  EXPECT_FALSE(window().RingOf(ui::kRingSurface)->Dots().empty());
}

TEST_F(UpdateFlowTest, AnImageWithoutTheBootHeaderMagicIsRefusedBeforeAnyJob) {
  std::vector<uint8_t> file = ImageBytes({0x0105, 3});
  // The file is first written intact, so the dialog opens with Update offered; the magic is broken
  // afterwards, on disk.
  const std::string path = WriteImage("fw.bin", {0x0105, 3});
  OpenDialog();
  ASSERT_TRUE(Visible(ui::kUpdateButton));
  // The identity stays readable, only the magic goes.
  file[4] = 0x00;
  std::string problem;
  ASSERT_TRUE(transfer::WriteImageFile(path, file, problem));
  const std::vector<uint8_t> before = bench().camera()->flash().memory();
  ClickUpdateAndConfirm();
  // The check runs before any job starts, so the flash stays as it was.
  EXPECT_FALSE(transfer::JobRunning());
  ASSERT_EQ(windows().MessageBoxes().size(), 1u);
  EXPECT_EQ(windows().MessageBoxes()[0].caption, "TAVELIN Firmware Update Tool");
  // The ring text repeats the text of the message box.
  EXPECT_EQ(Text(ui::kRingText), windows().MessageBoxes()[0].text);
  EXPECT_TRUE(Visible(ui::kUpdateButton));
  FinishJob();
  EXPECT_EQ(bench().camera()->flash().memory(), before);
}

TEST_F(UpdateFlowTest, AnEngineRefusalIsShownUnderTheRing) {
  std::vector<uint8_t> file = ImageBytes({0x0105, 3});
  const std::string path = WriteImage("fw.bin", {0x0105, 3});
  OpenDialog();
  file[0] ^= 0xFF;  // the stored checksum no longer matches
  std::string problem;
  ASSERT_TRUE(transfer::WriteImageFile(path, file, problem));
  // Cancel answers the box's "Continue?" question, so no job starts.
  windows().AnswerMessageBox(ui::window::kResultCancel);
  ClickUpdateAndConfirm();
  EXPECT_FALSE(transfer::JobRunning());
  ASSERT_EQ(windows().MessageBoxes().size(), 1u);
  EXPECT_EQ(windows().MessageBoxes()[0].text, "File 0 CRC Checksum Error! Continue?");
  EXPECT_EQ(Text(ui::kRingText), "File 0 CRC Checksum Error! Continue?");
  EXPECT_TRUE(Visible(ui::kUpdateButton));
  EXPECT_TRUE(window().IsEnabled(ui::kUpdateButton));
}

TEST_F(UpdateFlowTest, AMissingImageAtUpdateTimeIsRefused) {
  const std::string path = WriteImage("fw.bin");
  OpenDialog();
  // The image is removed after the dialog has offered it, so the open fails only at update time.
  std::filesystem::remove(path);
  ClickUpdateAndConfirm();
  ASSERT_EQ(windows().MessageBoxes().size(), 1u);
  EXPECT_EQ(windows().MessageBoxes()[0].text, "Firmware File1 open Error!!");
  EXPECT_FALSE(transfer::JobRunning());
  EXPECT_TRUE(Visible(ui::kRingSurface));  // the progress arrangement stays
}

TEST_F(UpdateFlowTest, TheCompletionTextIsInTheUsersLanguage) {
  WriteImage("fw.bin");
  OpenDialog(ui::kJapanese);
  ClickUpdateAndConfirm();
  // The in-progress text is the Japanese one; the completion text is built by CompletionText for
  // the same language.
  EXPECT_EQ(Text(ui::kRingText), "アップデート中……");
  FinishJob();
  EXPECT_EQ(Text(ui::kRingText), ui::CompletionText(ui::kJapanese, 0x0105, "TAVELIN Q2 "));
}

// What changes while the confirmation is open, found by a detection pass before OK.
enum class Change { AnotherModel, ImageForAnotherModel, UpToDate, OlderChipFamily };

// The name is used both to print the parameter and as the suffix of the test's name.
struct ChangeCase {
  Change change;
  const char* name;
};
// gtest calls PrintTo to show the parameter in failure output.
void PrintTo(const ChangeCase& c, std::ostream* out) {
  *out << c.name;
}

class ChangeBeforeOkTest : public UpdaterTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  // Each change leaves the chosen image no update for the camera. The changes are another model,
  // an image for another model, a camera already at 0x0200 (newer than the image's 0x0105), and a
  // chip of the older family.
  void MakeChange(Change change) {
    switch (change) {
      case Change::AnotherModel:
        SetCameraIdentity(0x0102, 0x8025);  // a TAVELIN Q
        break;
      case Change::ImageForAnotherModel:
        WriteImage("fw.bin", {0x0105, 0x8021});
        break;
      case Change::UpToDate:
        SetCameraIdentity(0x0200, 3);
        break;
      case Change::OlderChipFamily:
        bench().camera()->chip().SetRegister(0x0000, 0x42);
        break;
    }
  }
  // OlderChipFamily breaks out of the switch and falls through to the please-connect text.
  std::string LatestPassText(Change change) const {
    switch (change) {
      case Change::AnotherModel:
      case Change::ImageForAnotherModel:
        return ui::OtherModelText(ui::kEnglish, "TAVELIN Q2");
      case Change::UpToDate:
        return ui::UpToDateText(ui::kEnglish, "TAVELIN Q2 ", 0x0200);
      case Change::OlderChipFamily:
        break;
    }
    return ui::PleaseConnectText(ui::kEnglish, "TAVELIN Q2");
  }
};

TEST_P(ChangeBeforeOkTest, OkWritesNothingAndSaysSo) {
  const Change change = GetParam().change;
  WriteImage("fw.bin");
  OpenDialog();
  ASSERT_TRUE(Visible(ui::kUpdateButton));
  bool stillOpenAtOk = false;
  std::vector<uint8_t> before;
  // The script runs inside the modal confirmation. The change and a full detection pass both
  // happen before OK, and the flash is snapshotted just before it.
  windows().ScriptDialog(ui::kConfirmDialogTemplateId, [&](ui::headless::HeadlessDialog& box) {
    MakeChange(change);
    DeviceChangeAndWait();
    before = bench().camera()->flash().memory();
    // stillOpenAtOk records whether the confirmation was still open to take the OK after the pass.
    stillOpenAtOk = box.Click(ui::kConfirmOkButton);
  });
  // The click opens the scripted confirmation and returns once that confirmation has ended.
  ASSERT_TRUE(window().Click(ui::kUpdateButton));
  ASSERT_TRUE(stillOpenAtOk);
  // OK after a change starts no job; a single message box explains why.
  EXPECT_FALSE(transfer::JobRunning());
  ASSERT_EQ(windows().MessageBoxes().size(), 1u);
  EXPECT_EQ(windows().MessageBoxes()[0].caption, "TAVELIN Firmware Update Tool");
  EXPECT_EQ(windows().MessageBoxes()[0].text,
            "The camera has changed since the update was confirmed: the firmware file is no "
            "update for the camera connected now. Nothing was written.");
  // The window goes on showing what the latest pass found.
  EXPECT_EQ(Text(ui::kStatusText), LatestPassText(change));
  EXPECT_TRUE(Visible(ui::kStatusText));
  EXPECT_FALSE(Visible(ui::kRingSurface));
  EXPECT_FALSE(Visible(ui::kUpdateButton));
  // Finishing and then comparing the flash shows that nothing was written late.
  FinishJob();
  EXPECT_EQ(bench().camera()->flash().memory(), before);
}

// Each instance is named after its case, for example AnotherModel.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeBeforeOkTest,
    ::testing::Values(ChangeCase{Change::AnotherModel, "AnotherModel"},
                      ChangeCase{Change::ImageForAnotherModel, "ImageForAnotherModel"},
                      ChangeCase{Change::UpToDate, "UpToDate"},
                      ChangeCase{Change::OlderChipFamily, "OlderChipFamily"}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

class VideoFaceFlowTest : public UpdaterTest,
                          public ::testing::WithParamInterface<sim::CameraFace> {
 protected:
  // GetParam can be used in the constructor, so the bench is built with the chosen face from the
  // start.
  VideoFaceFlowTest() : UpdaterTest(GetParam()) {}
};

TEST_P(VideoFaceFlowTest, TheWholeFlowRunsOverTheCamerasVideoFace) {
  const std::vector<uint8_t> image = ImageBytes({0x0105, 3});
  WriteImage("fw.bin", {0x0105, 3});
  OpenDialog();
  EXPECT_TRUE(Visible(ui::kUpdateButton)) << Text(ui::kStatusText);
  ClickUpdateAndConfirm();
  FinishJob();
  EXPECT_EQ(Text(ui::kRingText), kEnglishCompletion);
  EXPECT_TRUE(FlashHoldsImage(bench(), image));

  // Here the video device list's unplug and plug, not the HID's, drive the detection.
  bench().video().Unplug(bench().cameraPath());
  DeviceChangeAndWait();
  bench().video().Plug(bench().cameraPath());
  DeviceChangeAndWait();
  EXPECT_EQ(Text(ui::kStatusText), ui::UpToDateText(ui::kEnglish, "TAVELIN Q2 ", 0x0105));
}

// The whole flow runs once for each of the two faces.
INSTANTIATE_TEST_SUITE_P(Faces, VideoFaceFlowTest,
                         ::testing::Values(sim::CameraFace::Vexor, sim::CameraFace::Sys));

}  // namespace
}  // namespace updater_testing
