// The confirmation before an update: its texts in the user's language, Escape as Cancel, and
// the camera going away while it is open.

#include "ui/updater/confirm_dialog.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/updater/updater_fixture.h"
#include "transfer/engine.h"
#include "ui/updater/confirm_dialog_template.h"
#include "ui/updater/main_dialog_template.h"

namespace updater_testing {
namespace {

using ConfirmDialogTest = UpdaterTest;
using ui::headless::HeadlessDialog;

// Tests the confirmation dialog that opens when Update is clicked in the main dialog. UpdaterTest
// opens the main dialog, and ScriptDialog registers a script to run while the box with the confirm
// template id is open. Each script reads what it needs and then closes the box with Cancel, Escape
// or an unplugged camera, so the Click on Update can return. After each Click the tests check that
// no transfer job is running and how the main dialog was left. ConfirmTexts holds what the script
// saw: four texts, the heading font, the shown picture size and the width of the picture behind
// it.
struct ConfirmTexts {
  std::string heading, warning, ok, cancel;
  std::optional<ui::window::FontDescription> headingFont;
  int pictureSize = 0;
  int pictureWidth = 0;
};

TEST_F(ConfirmDialogTest, ShowsItsTextsInTheUsersLanguage) {
  struct Case {
    ui::Language language;
    const char* heading;
    const char* warning;
    const char* ok;
    const char* cancel;
  };
  const Case cases[] = {
      {ui::kEnglish, "Ready to proceed?",
       "Please do not disconnect your TAVELIN Q2 or power off your computer during the process.",
       "OK", "Cancel"},
      {ui::kJapanese, "アップデートを始めますか？",
       "アップデート中に TAVELIN Q2 の接続解除とパソコンのシャットダウンをしないでください。",
       "はい", "いいえ"},
      {ui::kFrench, "Prêt à continuer?",
       "Veuillez ne pas déconnecter votre TAVELIN Q2 ou éteindre votre ordinateur pendant le "
       "processus d’intallation.",
       "OK", "Annuler"},
  };
  WriteImage("fw.bin");
  for (const Case& c : cases) {
    OpenDialog(c.language);
    ConfirmTexts seen;
    // The script runs inside the Click on Update below while the confirmation is open; it copies
    // the texts, font and picture sizes out, then presses Cancel so the Click can return.
    windows().ScriptDialog(ui::kConfirmDialogTemplateId, [&seen](HeadlessDialog& box) {
      seen = {box.Text(ui::kConfirmHeadingText),
              box.Text(ui::kConfirmWarningText),
              box.Text(ui::kConfirmOkButton),
              box.Text(ui::kConfirmCancelButton),
              box.Font(ui::kConfirmHeadingText),
              box.PictureSize(ui::kConfirmPicture),
              box.PictureOf(ui::kConfirmPicture) ? box.PictureOf(ui::kConfirmPicture)->width : 0};
      box.Click(ui::kConfirmCancelButton);
    });
    ASSERT_TRUE(window().Click(ui::kUpdateButton));
    EXPECT_EQ(seen.heading, c.heading);
    EXPECT_EQ(seen.warning, c.warning);
    EXPECT_EQ(seen.ok, c.ok);
    EXPECT_EQ(seen.cancel, c.cancel);
    EXPECT_EQ(seen.headingFont, (ui::window::FontDescription{"Segoe UI", 130, true}));
    EXPECT_EQ(seen.pictureSize, 96);
    // The picture is shown 96 pixels wide while the picture behind it is 256 pixels wide.
    EXPECT_EQ(seen.pictureWidth, 256);
  }
  // Every language's box was cancelled, so no update was started.
  EXPECT_FALSE(transfer::JobRunning());
}

// 96 pixels at 96 dots per inch, scaled with the screen like the rest of the dialog.
TEST_F(ConfirmDialogTest, ThePictureIsScaledWithTheScreensResolution) {
  WriteImage("fw.bin");
  // The shown size is 96 × dpi / 96: 120 at 120 dots per inch, 144 at 144 and 192 at 192.
  for (const auto& [dpi, size] : {std::pair{96, 96}, {120, 120}, {144, 144}, {192, 192}}) {
    windows().SetLogicalDpi(dpi);
    // The DPI is set before the dialog opens, as the scaled size is taken from it.
    OpenDialog();
    int seen = 0;
    windows().ScriptDialog(ui::kConfirmDialogTemplateId, [&seen](HeadlessDialog& box) {
      seen = box.PictureSize(ui::kConfirmPicture);
      box.Click(ui::kConfirmCancelButton);
    });
    ASSERT_TRUE(window().Click(ui::kUpdateButton));
    EXPECT_EQ(seen, size) << dpi << " dots per inch";
  }
}

TEST_F(ConfirmDialogTest, TheTemplateIsACaptionlessPopup) {
  const ui::window::DialogTemplate& dialog = ui::ConfirmDialogTemplate();
  EXPECT_EQ(dialog.frame, ui::window::FrameKind::Popup);
  // These are dialog units, not pixels; the headless dialog converts them with the font metrics
  // when it opens.
  EXPECT_EQ(dialog.width, 172);
  EXPECT_EQ(dialog.height, 111);
  ASSERT_NE(dialog.Find(ui::kConfirmOkButton), nullptr);
  // OK carries the default-button style, so Enter in the box goes to OK.
  EXPECT_NE(dialog.Find(ui::kConfirmOkButton)->style & ui::window::kDefaultButton, 0u);
  EXPECT_EQ(dialog.Find(ui::kConfirmWarningText)->rect, (ui::window::DialogRect{13, 59, 143, 27}));
}

TEST_F(ConfirmDialogTest, EscapeActsAsCancel) {
  WriteImage("fw.bin");
  OpenDialog();
  int result = 0;
  windows().ScriptDialog(ui::kConfirmDialogTemplateId, [&result](HeadlessDialog& box) {
    box.PressEscape();
    // The result is read inside the script, while the box still exists; −1 would mean it did not
    // end.
    result = box.Result().value_or(-1);
  });
  window().Click(ui::kUpdateButton);
  EXPECT_EQ(result, ui::window::kResultCancel);
  EXPECT_FALSE(transfer::JobRunning());
  // After Cancel the main dialog still shows its status text.
  EXPECT_TRUE(Visible(ui::kStatusText));
}

TEST_F(ConfirmDialogTest, UnpluggingTheCameraClosesItWithoutAnUpdate) {
  WriteImage("fw.bin");
  OpenDialog();
  std::optional<int> result;
  bool openWhileShown = false;
  windows().ScriptDialog(ui::kConfirmDialogTemplateId, [&](HeadlessDialog& box) {
    openWhileShown = ui::TheConfirmationDialog().IsOpen();
    // The camera is unplugged while the box is open; the device change is posted and delivered,
    // and the clock is advanced by the detection delay so the detection can run.
    bench().hid().Unplug(bench().cameraPath());
    window().PostDeviceChange();
    windows().DeliverPosted();
    windows().AdvanceTime(ui::kDetectionDelayMs);
    // The box was ended by the detection, not by a button, and its result is 0.
    result = box.Result();
  });
  window().Click(ui::kUpdateButton);
  EXPECT_TRUE(openWhileShown);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(ui::TheConfirmationDialog().IsOpen());
  EXPECT_FALSE(transfer::JobRunning());
  // The main dialog is back to waiting for a camera.
  EXPECT_EQ(Text(ui::kStatusText), "Please connect your TAVELIN Q2.");
}

}  // namespace
}  // namespace updater_testing
