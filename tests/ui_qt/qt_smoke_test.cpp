// The Qt window layer, offscreen: a template shows with its texts, the ring's dots appear in
// the picture, posted messages and timers arrive, and a screenshot is saved.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSize>
#include <QTimer>
#include <functional>
#include <ostream>
#include <thread>

#include "ui/qt/qt_dialog.h"
#include "ui/text_table_a.h"

// Sizes in failure messages as a reader writes them.
void PrintTo(const QSize& size, std::ostream* out) {
  *out << size.width() << "x" << size.height();
}

namespace {

namespace window = ui::window;

enum : int {
  kStatus = 1004,
  kButton = 1001,
  kRing = 1044,
  kLink = 1060,
  kProgress = 1002,
  kDefault = 1000,
};

window::DialogTemplate SmokeTemplate() {
  using window::ControlKind;
  window::DialogTemplate dialog;
  dialog.id = 102;
  dialog.width = 200;
  dialog.height = 150;
  dialog.caption = "Tarn_Download_Tools";
  dialog.font = {"Segoe UI", 110, false};
  dialog.controls = {
      {kStatus,
       ControlKind::Static,
       "Status Message",
       window::kVisible | window::kCentred,
       {16, 15, 165, 24}},
      {kButton, ControlKind::PushButton, "Update", window::kVisible, {76, 40, 70, 12}},
      {kRing, ControlKind::RingSurface, "", window::kVisible, {10, 60, 60, 60}},
      {kLink, ControlKind::Link, "", window::kVisible, {80, 60, 110, 20}},
      {kProgress,
       ControlKind::ProgressBar,
       "",
       window::kVisible | window::kBorder,
       {7, 130, 186, 10}},
  };
  return dialog;
}

class Recorder : public window::DialogHandler {
 public:
  void OnInitDialog(window::DialogWindow& window) override {
    window.SetText(kStatus, ui::kTextTableA[ui::kJapanese][ui::kStatusPleaseConnect]);
    window.SetText(kLink, "visit <a href=\"https://example.com/\">the page</a>");
    window.SetProgressRange(kProgress, 0, 16);
    window.SetProgressPosition(kProgress, 8);
  }
  void OnMessage(window::DialogWindow&, uint32_t, uint32_t wParam, int32_t lParam) override {
    received.push_back(static_cast<int>(wParam) * 1000 + lParam);
  }
  bool OnCommand(window::DialogWindow&, int controlId) override {
    commands.push_back(controlId);
    return true;
  }
  void OnTimer(window::DialogWindow&, int timerId) override {
    timers.push_back(timerId);
    if (loop != nullptr) loop->quit();
  }
  // A full repaint erases the ring; like the dialogs, this handler draws it again.
  void OnPaint(window::DialogWindow& window) override {
    if (onPaint) return onPaint(window);
    if (!drawRing) return;
    window.Ring(kRing)->Clear({0.94f, 0.94f, 0.94f, 1});
    window.Ring(kRing)->FillEllipse(20, 20, 8, 8, {0.42f, 0.96f, 0.29f, 1});
  }
  bool drawRing = false;
  std::function<void(window::DialogWindow&)> onPaint;
  std::vector<int> commands;
  std::vector<int> received;
  std::vector<int> timers;
  QEventLoop* loop = nullptr;
};

TEST(QtWindowLayer, ACjkCapableFontIsInstalledForTheJapaneseTexts) {
  EXPECT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty());
}

TEST(QtWindowLayer, ShowsATemplateWithItsTextsAndRingAndSavesAScreenshot) {
  Recorder handler;
  ui::qt::QtDialog dialog(SmokeTemplate(), handler, nullptr);
  dialog.InitialiseAndShow();
  QApplication::processEvents();
  EXPECT_EQ(dialog.Text(kStatus), "を接続してください。");
  EXPECT_EQ(static_cast<QLabel*>(dialog.Widget(kLink))->text(),
            "visit <a href=\"https://example.com/\">the page</a>");

  ASSERT_NE(dialog.Ring(kRing), nullptr);
  EXPECT_EQ(dialog.Ring(kStatus), nullptr);
  handler.drawRing = true;
  dialog.Invalidate();
  QApplication::processEvents();

  const QImage picture = dialog.grab().toImage();
  const QPoint dot = dialog.Widget(kRing)->geometry().topLeft() + QPoint(20, 20);
  const QColor atDot = picture.pixelColor(dot);
  EXPECT_GT(atDot.green(), 200);
  EXPECT_LT(atDot.red(), 150);
  const QPoint beside = dialog.Widget(kRing)->geometry().topLeft() + QPoint(45, 45);
  EXPECT_EQ(picture.pixelColor(beside).rgb(), QColor::fromRgbF(0.94f, 0.94f, 0.94f, 1).rgb());

  ASSERT_TRUE(QDir().mkpath(SCREENSHOT_DIR));
  EXPECT_TRUE(picture.save(QString(SCREENSHOT_DIR) + "/qt_smoke_template.png"));
}

TEST(QtWindowLayer, AButtonMovedIntoTheRingShowsOverIt) {
  // The button comes first in the template, the ring after it, as in the main dialog; the
  // ring is cleared to a colour the button has nowhere.
  Recorder handler;
  handler.onPaint = [](window::DialogWindow& window) { window.Ring(kRing)->Clear({1, 0, 0, 1}); };
  ui::qt::QtDialog dialog(SmokeTemplate(), handler, nullptr);
  dialog.InitialiseAndShow();
  const window::PixelRect ring = dialog.Rect(kRing);
  dialog.Move(kButton, {ring.x + 10, ring.y + 20, ring.width - 20, 30});
  dialog.Invalidate();
  QApplication::processEvents();

  const QImage picture = dialog.grab().toImage();
  // The button's face, without the rounded corners the style leaves open.
  const QRect button = dialog.Widget(kButton)->geometry().adjusted(3, 3, -3, -3);
  int red = 0;
  for (int y = button.top(); y <= button.bottom(); ++y) {
    for (int x = button.left(); x <= button.right(); ++x) {
      if (picture.pixelColor(x, y) == Qt::red) ++red;
    }
  }
  EXPECT_EQ(red, 0) << "the ring paints over the button";
  EXPECT_EQ(picture.pixelColor(dialog.Widget(kRing)->geometry().topLeft() + QPoint(2, 2)), Qt::red);
}

TEST(QtWindowLayer, TheSizeGivenBeforeShowingIsKeptAndTheUserCannotChangeIt) {
  // The offscreen platform, like most, knows its frame before a window is shown.
  Recorder handler;
  ui::qt::QtDialog dialog(SmokeTemplate(), handler, nullptr);
  dialog.Resize({300, 200});  // as the first detection pass does, before showing
  const QSize client = dialog.size();
  dialog.InitialiseAndShow();
  QApplication::processEvents();
  EXPECT_EQ(dialog.frameGeometry().size(), QSize(300, 200));
  EXPECT_EQ(dialog.Size(), (window::PixelSize{300, 200}));
  dialog.Resize({300, 200});  // a later pass with the same layout
  EXPECT_EQ(dialog.size(), client);
  EXPECT_EQ(dialog.minimumSize(), client);
  EXPECT_EQ(dialog.maximumSize(), client);
  dialog.Resize({400, 320});  // another layout: fixed again at its size
  EXPECT_EQ(dialog.Size(), (window::PixelSize{400, 320}));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// Enter as the user presses it: to the widget with the focus, passed up while ignored.
void PressEnter(QWidget& window) {
  QWidget* focused = window.focusWidget() != nullptr ? window.focusWidget() : &window;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(focused, &press);
}

TEST(QtWindowLayer, EnterClicksTheFocusedPushButtonElseGivesOkToTheHandler) {
  // A second button that is the default one, as the confirmation's OK is.
  window::DialogTemplate withDefault = SmokeTemplate();
  withDefault.controls.push_back({kDefault,
                                  window::ControlKind::PushButton,
                                  "OK",
                                  window::kVisible | window::kDefaultButton,
                                  {120, 100, 50, 14}});
  Recorder handler;
  ui::qt::QtDialog dialog(withDefault, handler, nullptr);
  dialog.InitialiseAndShow();
  QApplication::processEvents();
  dialog.Widget(kButton)->setFocus();
  PressEnter(dialog);
  dialog.Widget(kDefault)->setFocus();
  PressEnter(dialog);
  dialog.focusWidget()->clearFocus();
  PressEnter(dialog);  // no focused button: the default one
  dialog.Show(kDefault, false);
  PressEnter(dialog);  // no button to click: OK, which this handler takes
  EXPECT_EQ(handler.commands, (std::vector<int>{kButton, kDefault, kDefault, 1}));
  EXPECT_TRUE(dialog.isVisible());
}

// A panel embedded in the smoke template, as the EEPROM settings panel is in the main dialog.
enum : int { kLimited = 2001, kDisabledEdit = 2002, kGroup = 2003, kChildButton = 2004 };

window::DialogTemplate ChildTemplate() {
  using window::ControlKind;
  window::DialogTemplate child;
  child.id = 134;
  child.frame = window::FrameKind::Child;
  child.width = 120;
  child.height = 60;
  child.font = {"Segoe UI", 80, false};
  child.controls = {
      {kGroup, ControlKind::GroupBox, "Group", window::kVisible, {0, 0, 120, 40}},
      {kLimited, ControlKind::Edit, "", window::kVisible | window::kBorder, {5, 10, 30, 12}, 2},
      {kDisabledEdit,
       ControlKind::Edit,
       "",
       window::kVisible | window::kBorder | window::kDisabled,
       {40, 10, 30, 12}},
      {kChildButton, ControlKind::PushButton, "Write", window::kVisible, {70, 44, 50, 14}},
  };
  return child;
}

void Key(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
}

TEST(QtWindowLayer, AChildDialogIsEmbeddedWithItsOwnControlsAndKeys) {
  window::DialogTemplate withDefault = SmokeTemplate();
  withDefault.controls.push_back({kDefault,
                                  window::ControlKind::PushButton,
                                  "OK",
                                  window::kVisible | window::kDefaultButton,
                                  {120, 100, 50, 14}});
  Recorder parentHandler;
  Recorder childHandler;
  ui::qt::QtDialog dialog(withDefault, parentHandler, nullptr);
  auto* child = static_cast<ui::qt::QtDialog*>(
      dialog.CreateChild(ChildTemplate(), childHandler, {10, 12, 0, 0}));
  dialog.InitialiseAndShow();
  QApplication::processEvents();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parentWidget(), &dialog);
  EXPECT_FALSE(child->isWindow());
  EXPECT_TRUE(child->isVisible());
  EXPECT_EQ(child->pos(), QPoint(10, 12));
  EXPECT_EQ(child->Size().width, child->width());
  child->MoveTo(20, 30);
  EXPECT_EQ(child->pos(), QPoint(20, 30));

  EXPECT_EQ(child->Text(kGroup), "Group");
  EXPECT_NE(qobject_cast<QGroupBox*>(child->Widget(kGroup)), nullptr);
  EXPECT_FALSE(child->IsEnabled(kDisabledEdit));

  // Typing stops at the limit; a longer text the program sets stays whole.
  auto* limited = qobject_cast<QLineEdit*>(child->Widget(kLimited));
  limited->setFocus();
  for (const char* letter : {"A", "B", "C"}) Key(limited, Qt::Key_A, letter);
  EXPECT_EQ(child->Text(kLimited), "AB");
  child->SetText(kLimited, "1900");
  EXPECT_EQ(child->Text(kLimited), "1900");

  // Enter in the panel is its own (no focused button: nothing), never the dialog's default
  // button; Escape is the dialog's.
  Key(limited, Qt::Key_Return);
  child->Widget(kChildButton)->setFocus();
  Key(child->Widget(kChildButton), Qt::Key_Return);
  Key(limited, Qt::Key_Escape);
  EXPECT_EQ(childHandler.commands, std::vector<int>{kChildButton});
  EXPECT_EQ(parentHandler.commands, std::vector<int>{2});
}

TEST(QtWindowLayer, PostedMessagesArriveInOrderAndTimersFire) {
  Recorder handler;
  ui::qt::QtDialog dialog(SmokeTemplate(), handler, nullptr);
  dialog.InitialiseAndShow();
  std::thread worker([&dialog] {
    for (int i = 0; i < 100; ++i) dialog.Post(0x401, 1, i);
  });
  worker.join();
  QApplication::processEvents();
  ASSERT_EQ(handler.received.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(handler.received[i], 1000 + i);

  QEventLoop loop;
  handler.loop = &loop;
  QTimer::singleShot(2000, &loop, &QEventLoop::quit);  // a guard, not a wait
  dialog.SetTimer(1, 10);
  loop.exec();
  EXPECT_EQ(handler.timers, std::vector<int>{1});
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
