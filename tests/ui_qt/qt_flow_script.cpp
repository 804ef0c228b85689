/*
 * Finds the program's windows by the controls they carry, queues clicks and closes onto the event
 * loop, checks that label and button texts fit their controls and the window, saves screenshots,
 * and runs the Script. A Script's QTimer polls every kPollMs; each poll either runs the next Step
 * whose condition holds, or records a failure on a timeout or an unscripted message box. Once a
 * failure is recorded, every later poll calls BailOut, which ends the innermost modal window
 * first, so the program's modal runs unwind one by one and it returns.
 */
#include "tests/ui_qt/qt_flow_script.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocumentFragment>
#include <algorithm>

#include "transfer/engine.h"
#include "ui/updater/confirm_dialog_template.h"
#include "ui/updater/main_dialog_template.h"

namespace qt_flow {

using ui::qt::QtDialog;

QtDialog* MainDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = dynamic_cast<QtDialog*>(widget);
    // The parent check leaves out embedded panels; the first match in top-level order is returned.
    if (dialog != nullptr && dialog->parentWidget() == nullptr && dialog->isVisible() &&
        dialog->Widget(ui::kStatusText) != nullptr) {
      return dialog;
    }
  }
  return nullptr;
}

QtDialog* Confirmation() {
  // Only the active modal widget is looked at, so the confirmation is found only while it runs
  // modally and only if it is a QtDialog with the warning text.
  auto* dialog = dynamic_cast<QtDialog*>(QApplication::activeModalWidget());
  return dialog != nullptr && dialog->isVisible() &&
                 dialog->Widget(ui::kConfirmWarningText) != nullptr
             ? dialog
             : nullptr;
}

void ClickLater(QtDialog& dialog, int controlId) {
  auto* button = qobject_cast<QAbstractButton*>(dialog.Widget(controlId));
  ASSERT_NE(button, nullptr) << "control " << controlId << " is no button";
  // With the button as context, the queued click is dropped if the button is destroyed first;
  // clicking here instead could start a modal run inside the poll and stall it.
  QTimer::singleShot(0, button, [button] { button->click(); });
}

void CloseLater(QtDialog& dialog) {
  // The dialog is the context object, so the close is dropped if the dialog goes before the loop
  // gets to it.
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
}

namespace {

// The widest line of a label's text as shown, in pixels.
int WidestLine(const QLabel& label) {
  // Rich text is turned into plain text so that markup such as link tags does not count toward the
  // width.
  const QString shown = label.textFormat() == Qt::RichText
                            ? QTextDocumentFragment::fromHtml(label.text()).toPlainText()
                            : label.text();
  int widest = 0;
  for (const QString& line : shown.split('\n')) {
    widest = std::max(widest, label.fontMetrics().horizontalAdvance(line));
  }
  return widest;
}

}  // namespace

// Every visible text of the dialog fits its control: wrapped texts need no more lines than the
// control's height holds, single-line ones and button captions no more than its width. And no
// text is cut by the window's edge: a control that crosses it may do so only with the empty
// end of a left-aligned text (the engineering controls wholly outside the shrunken window are
// not seen at all).
void ExpectTextsFit(QtDialog& dialog, const ui::window::DialogTemplate& source,
                    const std::string& arrangement) {
  // Control geometry is relative to the dialog, so it compares directly with this rectangle.
  const QRect client = dialog.rect();
  for (const ui::window::ControlTemplate& control : source.controls) {
    QWidget* widget = dialog.Widget(control.id);
    // Hidden and missing controls are skipped, so controls outside the shown layout are not
    // checked.
    if (widget == nullptr || !widget->isVisibleTo(&dialog)) continue;
    const std::string where = arrangement + ", control " + std::to_string(control.id);
    const QRect geometry = widget->geometry();
    // Only a control partly inside and partly outside counts; one wholly outside does not cross
    // the edge.
    const bool crossesTheEdge = client.intersects(geometry) && !client.contains(geometry);
    auto* label = qobject_cast<QLabel*>(widget);
    if (label == nullptr || label->text().isEmpty()) {
      EXPECT_FALSE(crossesTheEdge && qobject_cast<QAbstractButton*>(widget) != nullptr)
          << where << " is cut by the window's edge";
    } else {
      const std::string text = label->text().toStdString();
      if (crossesTheEdge) {
        // For a 400-wide client (right 399), a left-aligned label at x 300 passes with a 90-pixel
        // line (390) and fails with a 120-pixel one (420).
        EXPECT_TRUE((label->alignment() & Qt::AlignLeft) != 0 && geometry.top() >= 0 &&
                    geometry.bottom() <= client.bottom() &&
                    geometry.left() + WidestLine(*label) <= client.right())
            << where << ": \"" << text << "\" is cut by the window's edge";
      }
      if (label->wordWrap()) {
        // A wrapped text needs the height it asks for at the label's present width.
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << where << ": \"" << text << "\" is cut at the bottom";
      } else {
        EXPECT_LE(label->sizeHint().width(), label->width())
            << where << ": \"" << text << "\" is cut at the side";
        EXPECT_LE(label->fontMetrics().height(), label->height())
            << where << ": \"" << text << "\" is cut at the bottom";
      }
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      const QFontMetrics metrics(button->font());
      const std::string caption = button->text().toStdString();
      // The caption must fit with 8 pixels to spare for the button's frame.
      EXPECT_LE(metrics.horizontalAdvance(button->text()) + 8, button->width())
          << where << ": the caption \"" << caption << "\" is cut";
      EXPECT_LE(metrics.height(), button->height())
          << where << ": the caption \"" << caption << "\" is cut";
    }
  }
}

void SaveScreenshot(QWidget& widget, const std::string& name) {
  // Creates the directory with its parents, and succeeds too if it already exists.
  ASSERT_TRUE(QDir().mkpath(SCREENSHOT_DIR));
  const QString path =
      QString(SCREENSHOT_DIR) + "/updater_" + QString::fromStdString(name) + ".png";
  EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

Script::Script(std::vector<Step> steps) : steps_(std::move(steps)) {
  // Connected here, but polling starts only with Start.
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
}

void Script::Start() {
  sinceStep_.start();
  timer_.start(kPollMs);
}

void Script::Poll() {
  // The timer keeps running after a failure, so BailOut is repeated every poll until each modal
  // layer is gone and the program returns.
  if (!failure_.empty()) return BailOut();
  // A message box nobody scripted is a failure: it would wait for a person.
  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
    failure_ = "an unexpected message box: " + box->text().toStdString();
    return BailOut();
  }
  if (Done()) return;
  Step& step = steps_[next_];
  if (step.ready()) {
    // The step is passed and its clock restarted before act runs, so the next step's timeout
    // counts from this action.
    ++next_;
    sinceStep_.restart();
    step.act();
  } else if (sinceStep_.elapsed() > step.timeoutMs) {
    QtDialog* main = MainDialog();
    failure_ = "timed out waiting for " + step.waitingFor + "; the status says \"" +
               (main != nullptr ? main->Text(ui::kStatusText) : std::string("(no window)")) +
               "\", the ring text \"" +
               (main != nullptr ? main->Text(ui::kRingText) : std::string()) + "\"";
    BailOut();
  }
}

void Script::BailOut() {
  QWidget* modal = QApplication::activeModalWidget();
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    // The innermost window goes first; the main window is left alone while a job runs and is ended
    // by a later poll once the job is over.
    box->done(QMessageBox::Ok);
  } else if (QtDialog* confirmation = Confirmation()) {
    confirmation->EndDialog(ui::window::kResultCancel);
  } else if (QtDialog* main = MainDialog(); main != nullptr && !transfer::JobRunning()) {
    main->EndDialog(ui::window::kResultCancel);
  }
}

}  // namespace qt_flow
