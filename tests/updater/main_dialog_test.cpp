// The main dialog's set-up and small handlers: the template, what initialisation hides and
// sets, the browse commands, the link, the keyboard, and the program's single copy.

#include <gtest/gtest.h>

#include "tests/support/mutex_holder.h"
#include "tests/updater/updater_fixture.h"
#include "transfer/engine.h"
#include "ui/single_instance.h"
#include "ui/status_texts.h"
#include "ui/updater/confirm_dialog_template.h"
#include "ui/updater/eeprom_panel_template.h"
#include "ui/updater/main_dialog_template.h"
#include "ui/updater/updater_app.h"

namespace updater_testing {
namespace {

using MainDialogTest = UpdaterTest;

// Checks the main dialog's template against a table of expected controls, then drives the headless
// window system through initialisation, scaling, the browse command, the download link, Escape and
// Enter, and the single-copy lock. The template check needs no fixture and reads the static
// template alone. Every other case first puts an image beside the program with WriteImage and
// opens the dialog through the fixture. Scripted answers, such as open-file results and dialog
// scripts, are registered before the action that consumes them. The last test builds the app
// object directly, with a factory that counts toolkit creations, to show that a second copy
// creates none.
TEST(MainDialogTemplate, HoldsEveryControlWithItsRectangleAndStartVisibility) {
  const ui::window::DialogTemplate& dialog = ui::MainDialogTemplate();
  EXPECT_EQ(dialog.id, 102);
  EXPECT_EQ(dialog.width, 319);
  EXPECT_EQ(dialog.height, 344);
  EXPECT_EQ(dialog.caption, "Tarn_Download_Tools");
  EXPECT_EQ(dialog.font, (ui::window::FontDescription{"Segoe UI", 110, false}));
  // The template holds 27 controls and the table below checks 14 of them by id, so a control that
  // is added or removed shows up first in this count.
  EXPECT_EQ(dialog.controls.size(), 27u);
  struct Expected {
    int id;
    ui::window::DialogRect rect;
    bool visible;
    const char* text;
  };
  // Each entry gives a control id, its DialogRect, whether the kVisible style bit is set at
  // creation, and the control's initial text.
  const Expected expected[] = {
      {1004, {16, 15, 165, 24}, true, "Status Message"},
      {1001, {76, 36, 70, 10}, false, "Update"},
      {1044, {49, 7, 101, 69}, false, ""},
      {1043, {62, 32, 62, 18}, false, "0 %"},
      {1045, {13, 80, 169, 33}, false, ""},
      {1060, {7, 7, 60, 14}, false, ""},
      {1002, {7, 178, 307, 10}, false, ""},
      {1008, {7, 73, 200, 10}, false, "Bin File Path"},
      {1000, {210, 73, 50, 10}, true, "Browse"},
      {1010, {7, 129, 117, 8}, false, "Backend  Path :"},
      {1015, {210, 149, 50, 10}, false, "Browse Txt"},
      {1016, {262, 149, 50, 10}, false, "Txt Make Bin"},
      {1022, {7, 209, 305, 116}, true, "This is child dlg anchor!"},
      {1019, {7, 327, 80, 10}, true, "Dump bin file"},
  };
  // Find returns null for an unknown id; the ASSERT stops the loop there, so the dereferences
  // after it never touch null. Each message carries the id, so a failure names its control.
  for (const Expected& e : expected) {
    const ui::window::ControlTemplate* control = dialog.Find(e.id);
    ASSERT_NE(control, nullptr) << e.id;
    EXPECT_EQ(control->rect, e.rect) << e.id;
    // Start visibility is judged by the style bit alone, not by any later Show.
    EXPECT_EQ((control->style & ui::window::kVisible) != 0, e.visible) << e.id;
    EXPECT_EQ(control->text, e.text) << e.id;
  }
}

TEST_F(MainDialogTest, InitialisationHidesTheEngineeringSetAndSetsItsDefaults) {
  WriteImage("fw.bin");
  OpenDialog(ui::kGerman);
  // Initialisation hides these ids even where the template starts them visible, as it does for
  // 1000 (Browse) and 1019 (Dump bin file).
  for (int id : {1000, 1003, 1011, 1021, 1010, 1012, 1013, 1018, 1020, 1019, 1060}) {
    EXPECT_FALSE(Visible(id)) << id;
  }
  EXPECT_TRUE(Visible(ui::kPanelAnchor));  // never hidden, but outside the shrunken window
  // Before any FindSettingFiles pass, the address boxes hold these fixed defaults. They are the
  // same pair that pass sets for a variant-2 camera.
  EXPECT_EQ(Text(ui::kBackendAddress), "11000");
  EXPECT_EQ(Text(ui::kSensorAddress), "12000");
  // The dialog is opened in German, so the button caption and the title come from the German texts
  // and not from the template's "Update".
  EXPECT_EQ(Text(ui::kUpdateButton), "Aktualisieren");
  EXPECT_EQ(window().Title(), "TAVELIN Q2 Firmware aktualisieren");
  // FontDescription compares all three fields together. The percent text differs from the dialog
  // font in both size (250 against 110) and the third field.
  EXPECT_EQ(window().Font(ui::kPercentText), (ui::window::FontDescription{"Segoe UI", 250, true}));
  // The icon has six images, ordered from 256 wide at the first index down to 16 at the last.
  ASSERT_EQ(window().WindowIcon().size(), 6u);
  EXPECT_EQ(window().WindowIcon()[0].width, 256);
  EXPECT_EQ(window().WindowIcon()[5].width, 16);
  EXPECT_EQ(window().PositionX(), 0);
  EXPECT_EQ(window().PositionY(), 0);
  // The product has no EEPROM settings panel, and its write does nothing.
  EXPECT_EQ(window().Child(ui::kEepromPanelTemplateId), nullptr);
  // The flash is copied before the call, so the comparison afterwards catches any byte the write
  // might change.
  const std::vector<uint8_t> flash = bench().camera()->flash().memory();
  EXPECT_FALSE(dialog().WritePanelToCamera());
  EXPECT_EQ(bench().camera()->flash().memory(), flash);
}

TEST_F(MainDialogTest, ScaledLayoutsFollowTheScreensDotsPerInch) {
  windows().SetLogicalDpi(144);  // s = 1.5
  WriteImage("fw.bin");
  OpenDialog();
  // Both expectations are exact pixel values, so any change to the scaling or its rounding shows
  // up here.
  EXPECT_EQ(window().Size(), (ui::window::PixelSize{690, 255}));
  EXPECT_EQ(window().Rect(ui::kStatusText), (ui::window::PixelRect{30, 22, 615, 105}));
}

TEST_F(MainDialogTest, BrowseSetsThePathOnlyWhenAFileIsChosen) {
  WriteImage("fw.bin");
  OpenDialog();
  // The path found when the dialog opened is kept, to show that a cancelled browse leaves it
  // unchanged.
  const std::string found = dialog().FirmwarePath();
  // Initialisation hides Browse, so it is shown first for the click to act on it.
  window().Show(ui::kBrowseFirmware, true);
  // nullopt plays the part of the user cancelling the open-file dialog.
  windows().AnswerOpenFile(std::nullopt);
  ASSERT_TRUE(window().Click(ui::kBrowseFirmware));
  EXPECT_EQ(Text(ui::kFirmwarePath), found);
  windows().AnswerOpenFile("/media/usb/other.bin");
  window().Click(ui::kBrowseFirmware);
  EXPECT_EQ(Text(ui::kFirmwarePath), "/media/usb/other.bin");
  // back() is the filter given to the latest open-file dialog.
  EXPECT_EQ(windows().FileFilters().back(), "Firmware File(*.bin)|*.bin||");
}

TEST_F(MainDialogTest, TheOtherModelLinkOpensTheDownloadPage) {
  // An image for another model makes the window show the other-model text, which is where the
  // download link lives.
  WriteImage("fw.bin", {0x0105, 0x8021});
  OpenDialog();
  ASSERT_TRUE(window().ClickLink(ui::kDownloadLink));
  ASSERT_EQ(windows().OpenedUrls().size(), 1u);
  // Exactly one address is opened, and it is the constant download page.
  EXPECT_EQ(windows().OpenedUrls()[0], std::string(ui::kDownloadPageAddress));
}

TEST_F(MainDialogTest, WithoutAJobEscapeClosesTheWindow) {
  WriteImage("fw.bin");
  OpenDialog();
  // PressEscape reports that the key was taken. Here, with no job running, it also ends the dialog
  // with the cancel result.
  EXPECT_TRUE(window().PressEscape());
  EXPECT_TRUE(window().IsEnded());
  EXPECT_EQ(window().Result(), ui::window::kResultCancel);
}

TEST_F(MainDialogTest, EnterClicksTheFocusedButtonAndNeverClosesTheWindow) {
  WriteImage("fw.bin");
  OpenDialog();
  ASSERT_TRUE(Visible(ui::kUpdateButton));
  // The default buttons are the hidden engineering ones: Enter comes as OK, and stays there.
  EXPECT_TRUE(window().PressEnter());
  // Enter on the hidden default opens nothing: no modal run and no message box.
  EXPECT_FALSE(window().IsEnded());
  EXPECT_TRUE(windows().ModalRuns().empty());
  EXPECT_TRUE(windows().MessageBoxes().empty());

  // On the focused Update button it opens the confirmation; there, on the focused Cancel
  // button, it cancels rather than taking the default OK.
  std::optional<int> confirmation;
  // The script runs when the confirmation template is run modally. It is set before the Enter that
  // opens it, because it would have no effect after that.
  windows().ScriptDialog(ui::kConfirmDialogTemplateId, [&](ui::headless::HeadlessDialog& box) {
    box.SetFocus(ui::kConfirmCancelButton);
    box.PressEnter();
    // The result is captured inside the script, because the box can only be reached while the
    // script runs.
    confirmation = box.Result();
  });
  ASSERT_TRUE(window().SetFocus(ui::kUpdateButton));
  window().PressEnter();
  // ModalRuns lists the template ids of the modal dialogs run so far; here there is just the
  // confirmation.
  EXPECT_EQ(windows().ModalRuns(), std::vector<int>{ui::kConfirmDialogTemplateId});
  EXPECT_EQ(confirmation, ui::window::kResultCancel);
  // Cancel means no transfer job is started.
  EXPECT_FALSE(transfer::JobRunning());
  EXPECT_FALSE(window().IsEnded());
}

// The factory counts each toolkit creation. It captures made by reference, so made has to outlive
// every app built with the returned function.
ui::WindowSystemFactory CountingFactory(int& made) {
  return [&made] {
    ++made;
    return std::make_unique<ui::headless::HeadlessWindowSystem>();
  };
}

TEST_F(MainDialogTest, ASecondCopyEndsAtOnceWithoutTouchingTheToolkit) {
  WriteImage("fw.bin");
  int made = 0;
  ui::UpdaterHooks hooks;
  // The app is pointed at the test's directory, where WriteImage put the image.
  hooks.currentDirectory = [this] { return directory().string(); };
  {
    // Another process holds the lock.
    const std::string name = ui::SingleInstanceMutexName(ui::ReadSessionEnvironment());
    // The holder keeps the lock for this scope only; leaving the braces releases it before the
    // first copy starts.
    testing_support::MutexHolder other(name);
    ASSERT_TRUE(other.started());
    ui::CTarn_Download_OnlyApp second(CountingFactory(made), hooks);
    // InitInstance returns false for both copies in this test, so EndedAsSecondCopy is what tells
    // the two apart.
    EXPECT_FALSE(second.InitInstance());
    EXPECT_TRUE(second.EndedAsSecondCopy());
    // The factory was never called, so the second copy created no window system.
    EXPECT_EQ(made, 0);
  }
  // With the other copy gone the tool starts, runs its dialog (Escape) and ends.
  ui::CTarn_Download_OnlyApp first(CountingFactory(made), hooks);
  EXPECT_FALSE(first.InitInstance());
  EXPECT_FALSE(first.EndedAsSecondCopy());
  // One window system is made, for the single run of the dialog.
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace updater_testing
