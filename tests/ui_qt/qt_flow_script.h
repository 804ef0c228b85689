#pragma once
// What the Qt flow tests share: finding the program's windows, acting on them from the event
// loop, screenshots, and the script of steps that drives a program through its own modal runs
// (a timer polls the windows; when a step's condition holds its action runs).

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ui/qt/qt_dialog.h"

namespace qt_flow {

inline constexpr int kPollMs = 10;
inline constexpr int kStepTimeoutMs = 20000;
inline constexpr int kUpdateTimeoutMs = 60000;

// The main dialog: the top-level QtDialog with the status text.
ui::qt::QtDialog* MainDialog();
// The confirmation while it runs modally.
ui::qt::QtDialog* Confirmation();

// Clicks from the event loop, not from inside the poll: the click may start a modal run.
void ClickLater(ui::qt::QtDialog& dialog, int controlId);
void CloseLater(ui::qt::QtDialog& dialog);

// Every visible text of the dialog fits its control, and none is cut by the window's edge
// (arrangement names the layout in failure messages).
void ExpectTextsFit(ui::qt::QtDialog& dialog, const ui::window::DialogTemplate& source,
                    const std::string& arrangement);

// Saves widget's picture as SCREENSHOT_DIR/updater_NAME.png.
void SaveScreenshot(QWidget& widget, const std::string& name);

struct Step {
  std::string waitingFor;       // for the failure message
  std::function<bool()> ready;  // polled on the user-interface thread
  std::function<void()> act;    // once, when ready
  int timeoutMs = kStepTimeoutMs;
};

class Script {
 public:
  explicit Script(std::vector<Step> steps);
  // Starts polling; the program's modal run does the rest.
  void Start();
  bool Done() const { return next_ == steps_.size(); }
  const std::string& failure() const { return failure_; }

 private:
  void Poll();
  // Ends whatever runs so that the program returns: message boxes and the confirmation first,
  // the main window once no job runs.
  void BailOut();

  std::vector<Step> steps_;
  size_t next_ = 0;
  QTimer timer_;
  QElapsedTimer sinceStep_;
  std::string failure_;
};

}  // namespace qt_flow
