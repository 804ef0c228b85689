// One headless dialog: controls from the template, user actions, timers, posted messages,
// painting and data exchange.

#include <gtest/gtest.h>

#include <thread>

#include "tests/ui_window/recording_handler.h"
#include "ui/headless/headless_window_system.h"
#include "ui/window/text_exchange.h"

namespace ui_window_test {
namespace {

using ui::headless::HeadlessDialog;
using ui::headless::HeadlessWindowSystem;
using Calls = std::vector<std::string>;

// Tests one headless dialog opened from TestTemplate: its controls and their pixel rectangles,
// clicks and keys, timers on the virtual clock, messages posted from other threads, ring painting,
// hit testing, links, progress bars, geometry and TextExchange. The fixture opens the dialog
// through HeadlessWindowSystem with a RecordingHandler. The handler's calls list shows which
// events reached the program, and in what order. The fixture keeps the dialog in dialog_, so a
// test can destroy the window while system_ lives on. Settings such as font metrics or DPI are
// made on system_ before Open.
class HeadlessDialogTest : public ::testing::Test {
 protected:
  HeadlessDialog& Open() {
    dialog_ = system_.Open(template_, handler_);
    return *dialog_;
  }
  HeadlessWindowSystem system_;
  window::DialogTemplate template_ = TestTemplate();
  RecordingHandler handler_;
  std::unique_ptr<HeadlessDialog> dialog_;
};

TEST_F(HeadlessDialogTest, ControlsStartAsTheTemplateSaysWithPixelRectangles) {
  // These font metrics are set before Open because the expected rectangle and size below are the
  // template's dialog units converted with 7 × 15 pixels.
  system_.SetFontMetrics({7, 15});
  HeadlessDialog& dialog = Open();
  EXPECT_EQ(handler_.calls, Calls{"init"});
  EXPECT_EQ(dialog.Title(), "Template caption");
  EXPECT_EQ(dialog.Text(kStatus), "Status Message");
  EXPECT_TRUE(dialog.IsVisible(kStatus));
  EXPECT_FALSE(dialog.IsVisible(kHiddenButton));
  EXPECT_TRUE(dialog.IsEnabled(kHiddenButton));
  EXPECT_EQ(dialog.Rect(kStatus), (window::PixelRect{28, 28, 289, 45}));
  EXPECT_EQ(dialog.Size(), (window::PixelSize{175, 150}));
  // Ids the template lacks are ignored.
  dialog.SetText(4711, "x");
  EXPECT_EQ(dialog.Text(4711), "");
  // Ring is null for a control that is not a ring surface, here the status static.
  EXPECT_EQ(dialog.Ring(kStatus), nullptr);
  EXPECT_NE(dialog.Ring(kRing), nullptr);
}

TEST_F(HeadlessDialogTest, ScaleFactorFollowsTheScreensDpi) {
  system_.SetLogicalDpi(144);
  // A scale of 1.5 is 144 dots per inch over the base of 96.
  EXPECT_DOUBLE_EQ(Open().ScaleFactor(), 1.5);
}

TEST_F(HeadlessDialogTest, OnlyVisibleEnabledButtonsCanBeClicked) {
  HeadlessDialog& dialog = Open();
  // The button starts hidden, so the first click fails; the next two show it, then disable it,
  // then enable it, and only then does a click get through.
  EXPECT_FALSE(dialog.Click(kHiddenButton));
  dialog.Show(kHiddenButton, true);
  dialog.Enable(kHiddenButton, false);
  EXPECT_FALSE(dialog.Click(kHiddenButton));
  dialog.Enable(kHiddenButton, true);
  EXPECT_TRUE(dialog.Click(kHiddenButton));
  EXPECT_FALSE(dialog.Click(kStatus));  // a static is no button
  // Only the one successful click, on id 1001, reached the handler.
  EXPECT_EQ(handler_.calls, (Calls{"init", "command 1001"}));
}

TEST_F(HeadlessDialogTest, ACheckBoxToggles) {
  HeadlessDialog& dialog = Open();
  dialog.Click(kCheck);
  EXPECT_TRUE(dialog.IsChecked(kCheck));
  dialog.Click(kCheck);
  EXPECT_FALSE(dialog.IsChecked(kCheck));
}

TEST_F(HeadlessDialogTest, OkAndCancelNobodyTakesEndTheDialog) {
  HeadlessDialog& dialog = Open();
  // The handler takes only Cancel, so Escape, which sends Cancel as command 2, does not end the
  // dialog; commands it does not take fall through to the default handling.
  handler_.onCommand = [](window::DialogWindow&, int id) { return id == window::kResultCancel; };
  dialog.PressEscape();  // taken: stays open
  EXPECT_FALSE(dialog.IsEnded());
  // Browse, id 1000, is the default button; its command is not taken, but it is neither OK nor
  // Cancel, so the dialog stays open.
  dialog.PressEnter();  // the default button is Browse, which ends nothing
  EXPECT_FALSE(dialog.IsEnded());
  dialog.Show(kBrowse, false);
  // With Browse hidden there is no default button left, so Enter sends OK, command 1; nothing
  // takes it and the dialog ends with that result.
  dialog.PressEnter();  // no default button left: OK
  EXPECT_EQ(dialog.Result(), window::kResultOk);
  EXPECT_EQ(handler_.calls, (Calls{"init", "command 2", "command 1000", "command 1"}));
  // An ended dialog takes no more input.
  EXPECT_FALSE(dialog.Click(kCheck));
}

TEST_F(HeadlessDialogTest, EnterClicksTheFocusedPushButtonBeforeTheDefaultOne) {
  HeadlessDialog& dialog = Open();
  // Every command is taken, so nothing ends the dialog and every Enter below shows up in the
  // calls.
  handler_.onCommand = [](window::DialogWindow&, int) { return true; };
  EXPECT_FALSE(dialog.SetFocus(kHiddenButton));  // hidden
  EXPECT_FALSE(dialog.SetFocus(kStatus));        // a static takes no focus
  dialog.Show(kHiddenButton, true);
  ASSERT_TRUE(dialog.SetFocus(kHiddenButton));
  dialog.PressEnter();
  // Focus on a check box hands Enter to the default button, Browse, hence the second call is
  // command 1000.
  ASSERT_TRUE(dialog.SetFocus(kCheck));  // not a push button: the default one's turn
  dialog.PressEnter();
  dialog.Click(kHiddenButton);  // a click gives the focus too
  dialog.Enable(kHiddenButton, false);
  // The focused button is disabled, so Enter falls back to Browse; that is the fourth recorded
  // command.
  dialog.PressEnter();  // a disabled button is not clicked
  EXPECT_EQ(handler_.calls,
            (Calls{"init", "command 1001", "command 1000", "command 1001", "command 1000"}));
}

TEST_F(HeadlessDialogTest, TimersFireOnTheVirtualClockAndRestartWhenSetAgain) {
  HeadlessDialog& dialog = Open();
  dialog.SetTimer(1, 100);
  system_.AdvanceTime(99);
  // Setting the same timer again at 99 ms restarts its interval, so the AdvanceTime(99) after it
  // reaches 198 ms in all with no tick yet.
  dialog.SetTimer(1, 100);
  system_.AdvanceTime(99);
  EXPECT_EQ(handler_.calls, Calls{"init"});
  // One more millisecond completes 100 ms since the restart, and the timer fires once.
  system_.AdvanceTime(1);
  EXPECT_EQ(handler_.calls, (Calls{"init", "timer 1"}));
  EXPECT_EQ(dialog.TimerInterval(1), 100u);
  dialog.KillTimer(1);
  system_.AdvanceTime(1000);
  EXPECT_EQ(handler_.calls.size(), 2u);
  // After KillTimer the interval reads back empty and 1000 ms more bring no tick.
  EXPECT_FALSE(dialog.TimerInterval(1).has_value());
}

TEST_F(HeadlessDialogTest, PostedMessagesFromOtherThreadsArriveInOrderOnDelivery) {
  HeadlessDialog& dialog = Open();
  std::thread worker([&dialog] {
    // Post only queues; nothing runs on the worker thread, and the handler sees these once the
    // test thread delivers them.
    for (int i = 0; i < 200; ++i) dialog.Post(0x401, 1, i);
    dialog.PostDeviceChange();
    dialog.Post(0x401, 10, -1);
  });
  worker.join();
  EXPECT_EQ(handler_.calls, Calls{"init"});  // nothing before the test delivers
  // 200 messages, the device change and the final message make 202. They arrive in the order they
  // were posted, and 0x401 is recorded in decimal as 1025.
  EXPECT_EQ(system_.DeliverPosted(), 202);
  ASSERT_EQ(handler_.calls.size(), 203u);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(handler_.calls[1 + i], "message 1025 1 " + std::to_string(i));
  }
  EXPECT_EQ(handler_.calls[201], "device change");
  EXPECT_EQ(handler_.calls[202], "message 1025 10 -1");
}

TEST_F(HeadlessDialogTest, MessagesToAWindowThatIsGoneAreLost) {
  HeadlessDialog& dialog = Open();
  dialog.Post(0x401, 0, 0);
  // Destroying the window drops its queued message, so delivery finds nothing and returns 0.
  dialog_.reset();
  EXPECT_EQ(system_.DeliverPosted(), 0);
}

TEST_F(HeadlessDialogTest, ARepaintErasesTheRingBeforeThePaintHandlerRuns) {
  HeadlessDialog& dialog = Open();
  window::RingSurface* ring = dialog.Ring(kRing);
  const window::Colour green{0.42f, 0.96f, 0.29f, 1};
  ring->Clear({0.94f, 0.94f, 0.94f, 1});
  ring->FillEllipse(87, 5, 4, 4, green);
  ring->FillEllipse(90, 5, 4, 4, green);
  // The ring records each FillEllipse as a dot with its centre, and Clear sets its background.
  ASSERT_EQ(dialog.RingOf(kRing)->Dots().size(), 2u);
  EXPECT_FLOAT_EQ(dialog.RingOf(kRing)->Dots()[1].centreX, 90);
  EXPECT_EQ(*dialog.RingOf(kRing)->Background(), (window::Colour{0.94f, 0.94f, 0.94f, 1}));

  size_t dotsSeenByPaint = 99;
  // The paint handler counts the dots at the moment it runs; 99 is a marker for not run yet.
  handler_.onPaint = [&](window::DialogWindow&) {
    dotsSeenByPaint = dialog.RingOf(kRing)->Dots().size();
  };
  dialog.Invalidate();
  EXPECT_EQ(dotsSeenByPaint, 99u);  // a repaint waits for the message loop
  // Delivery erases the ring's dots and then calls the paint handler, which sees 0.
  system_.DeliverPosted();
  EXPECT_EQ(dotsSeenByPaint, 0u);
  // A second delivery paints nothing more: one paint per Invalidate.
  system_.DeliverPosted();
  EXPECT_EQ(handler_.calls, (Calls{"init", "paint"}));  // once per invalidation
}

TEST_F(HeadlessDialogTest, ARingSurfaceLiesBeneathAButtonPlacedOverIt) {
  // The button comes first in the template and the ring after it, as in the main dialog.
  HeadlessDialog& dialog = Open();
  dialog.Show(kStatus, false);
  dialog.Show(kRing, true);
  dialog.Show(kHiddenButton, true);
  const window::PixelRect ring = dialog.Rect(kRing);
  dialog.Move(kHiddenButton, {ring.x + 20, ring.y + 20, 40, 15});
  // The button, first in the template, lies over the ring where they overlap, and the ring still
  // answers at points outside the button.
  EXPECT_EQ(dialog.ControlAt(ring.x + 30, ring.y + 25), kHiddenButton);
  EXPECT_EQ(dialog.ControlAt(ring.x + 5, ring.y + 5), kRing);
  dialog.Show(kHiddenButton, false);
  EXPECT_EQ(dialog.ControlAt(ring.x + 30, ring.y + 25), kRing);
  dialog.Show(kRing, false);
  // With both hidden the point hits no control and ControlAt returns 0.
  EXPECT_EQ(dialog.ControlAt(ring.x + 30, ring.y + 25), 0);
}

// As Windows stacks them for its tab order: a control that takes input lies over a text or a
// progress bar whatever their template order, and of two such controls the earlier on top.
TEST_F(HeadlessDialogTest, ControlsThatTakeInputLieOverTextsAndTheEarlierOverTheLater) {
  HeadlessDialog& dialog = Open();
  dialog.Show(kProgress, true);
  dialog.Show(kHiddenButton, true);
  const window::PixelRect browse = dialog.Rect(kBrowse);
  // Browse takes input and the progress bar does not, so Browse stays on top even though the bar
  // is moved onto it.
  dialog.Move(kProgress, browse);  // the progress bar comes after Browse in the template
  EXPECT_EQ(dialog.ControlAt(browse.x + 2, browse.y + 2), kBrowse);
  dialog.Move(kHiddenButton, browse);  // Update comes before Browse
  // Both take input; the hidden button is earlier in the template, so it lies over Browse.
  EXPECT_EQ(dialog.ControlAt(browse.x + 2, browse.y + 2), kHiddenButton);
}

TEST_F(HeadlessDialogTest, LinkClicksReportTheAnchorsAddress) {
  HeadlessDialog& dialog = Open();
  dialog.SetText(kLink, "see <a href=\"https://example.com/\">here</a>");
  // The link is still hidden, so its click fails even though the text has an anchor.
  EXPECT_FALSE(dialog.ClickLink(kLink));  // hidden
  dialog.Show(kLink, true);
  EXPECT_TRUE(dialog.ClickLink(kLink));
  dialog.SetText(kLink, "no anchor");
  // Text without an anchor gives no link call, so the handler saw only one link.
  EXPECT_FALSE(dialog.ClickLink(kLink));
  // The recorded call carries the control id and the anchor's href.
  EXPECT_EQ(handler_.calls, (Calls{"init", "link 1060 https://example.com/"}));
  dialog.OpenUrl("https://example.com/");
  // OpenUrl goes to the window system, which keeps the address instead of opening it.
  EXPECT_EQ(system_.OpenedUrls(), std::vector<std::string>{"https://example.com/"});
}

TEST_F(HeadlessDialogTest, ProgressBarKeepsItsPositionInsideItsRange) {
  HeadlessDialog& dialog = Open();
  dialog.SetProgressRange(kProgress, 0, 16);
  // Positions outside the range are clamped: 17 becomes the high end 16, and −1 below becomes 0.
  dialog.SetProgressPosition(kProgress, 17);
  EXPECT_EQ(dialog.ProgressPosition(kProgress), 16);
  dialog.SetProgressPosition(kProgress, -1);
  EXPECT_EQ(dialog.ProgressPosition(kProgress), 0);
  dialog.SetProgressPosition(kProgress, 5);
  EXPECT_EQ(dialog.ProgressPosition(kProgress), 5);
  EXPECT_EQ(dialog.ProgressHigh(kProgress), 16);
}

TEST_F(HeadlessDialogTest, WindowAndControlGeometryAndFontsReadBack) {
  HeadlessDialog& dialog = Open();
  dialog.Move(kStatus, {1, 2, 3, 4});
  dialog.Resize({400, 300});
  dialog.MoveTo(0, 0);
  dialog.SetFont(kStatus, {"Segoe UI Bold", 250, true});
  dialog.SetTitle("TAVELIN Q2 Firmware Update");
  EXPECT_EQ(dialog.Rect(kStatus), (window::PixelRect{1, 2, 3, 4}));
  EXPECT_EQ(dialog.Size(), (window::PixelSize{400, 300}));
  EXPECT_EQ(dialog.Font(kStatus), (window::FontDescription{"Segoe UI Bold", 250, true}));
  // A control whose font was never set has no font to report.
  EXPECT_FALSE(dialog.Font(kCheck).has_value());
  EXPECT_EQ(dialog.Title(), "TAVELIN Q2 Firmware Update");
}

TEST_F(HeadlessDialogTest, PushCopiesMembersToControlsAndPullCopiesThemBack) {
  HeadlessDialog& dialog = Open();
  std::string status = "Please connect your";
  bool dump = true;
  window::TextExchange exchange;
  // BindText and BindCheck bind references to status and dump; Push copies their values into the
  // controls and Pull copies the controls back into them.
  exchange.BindText(kStatus, status);
  exchange.BindCheck(kCheck, dump);
  exchange.Push(dialog);
  EXPECT_EQ(dialog.Text(kStatus), "Please connect your");
  EXPECT_TRUE(dialog.IsChecked(kCheck));
  dialog.SetText(kStatus, "changed");
  // Clicking the checked box clears it, so Pull sets dump to false.
  dialog.Click(kCheck);
  exchange.Pull(dialog);
  EXPECT_EQ(status, "changed");
  EXPECT_FALSE(dump);
}

}  // namespace
}  // namespace ui_window_test
