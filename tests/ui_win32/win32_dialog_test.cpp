// A running Win32 dialog: events posted from another thread and device changes reach the
// handler in the order posted, Windows' device notices become device changes, timers come due,
// the dialog manager's Escape, Enter and close box give their commands, and a Cancel the
// handler takes keeps the dialog open.

#include "ui/win32/win32_dialog.h"

#include <dbt.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ui/win32/win32_window_system.h"

namespace {

using ui::window::ControlKind;
using ui::window::DialogTemplate;
using ui::window::DialogWindow;

constexpr uint32_t kTransferEvent = WM_USER + 1;
constexpr int kDefaultButton = 1002;

DialogTemplate SmallDialog() {
  DialogTemplate dialog;
  dialog.width = 200;
  dialog.height = 100;
  dialog.caption = "Events";
  dialog.font = {"Segoe UI", 90, false};
  dialog.controls = {
      {1001, ControlKind::Static, "Waiting", ui::window::kVisible, {5, 5, 100, 10}},
      {kDefaultButton,
       ControlKind::PushButton,
       "Go",
       ui::window::kVisible | ui::window::kDefaultButton | ui::window::kTabStop,
       {5, 60, 50, 14}},
      {1003, ControlKind::RingSurface, "", ui::window::kVisible, {120, 5, 60, 60}},
  };
  return dialog;
}

// Records what reaches it as text; start runs once the dialog is up, and each callback may
// act on the dialog.
class RecordingHandler : public ui::window::DialogHandler {
 public:
  std::function<void(ui::win32::Win32Dialog&)> start;
  std::function<bool(DialogWindow&, int)> command = [](DialogWindow&, int) { return false; };
  std::function<void(DialogWindow&)> afterEach = [](DialogWindow&) {};
  std::vector<std::string> seen;

  void OnInitDialog(DialogWindow& window) override {
    window.SetTimer(99, 10000);  // ends a test that hangs
    if (start) start(dynamic_cast<ui::win32::Win32Dialog&>(window));
  }
  bool OnCommand(DialogWindow& window, int controlId) override {
    seen.push_back("command " + std::to_string(controlId));
    return command(window, controlId);
  }
  void OnMessage(DialogWindow& window, uint32_t message, uint32_t wParam, int32_t lParam) override {
    seen.push_back("message " + std::to_string(message - WM_USER) + " " + std::to_string(wParam) +
                   " " + std::to_string(lParam));
    afterEach(window);
  }
  void OnDeviceChange(DialogWindow& window) override {
    seen.push_back("device change");
    afterEach(window);
  }
  void OnTimer(DialogWindow& window, int timerId) override {
    if (timerId == 99) {
      seen.push_back("timed out");
      window.EndDialog(-2);
      return;
    }
    seen.push_back("timer " + std::to_string(timerId));
    afterEach(window);
  }
};

// Shown itself, whether or not the dialog around it is shown yet.
bool HasVisibleStyle(HWND window) {
  return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

int RunDialog(RecordingHandler& handler) {
  ui::win32::Win32WindowSystem windows;
  return windows.RunModal(SmallDialog(), handler);
}

TEST(Win32Dialog, EventsPostedFromAnotherThreadArriveInOrderWithDeviceChanges) {
  RecordingHandler handler;
  std::thread worker;
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) {
    expected.push_back("message 1 1 " + std::to_string(i * 4096));
    if (i % 10 == 9) expected.push_back("device change");
  }
  handler.start = [&worker](ui::win32::Win32Dialog& window) {
    worker = std::thread([&window] {
      for (int i = 0; i < 40; ++i) {
        window.Post(kTransferEvent, 1, i * 4096);
        if (i % 10 == 9) window.PostDeviceChange();
      }
      // Below the window's private range: not the engine's to post, dropped.
      window.Post(WM_CLOSE, 0, 0);
    });
  };
  handler.afterEach = [&handler, &expected](DialogWindow& window) {
    if (handler.seen.size() == expected.size()) window.EndDialog(5);
  };
  EXPECT_EQ(RunDialog(handler), 5);
  worker.join();
  EXPECT_EQ(handler.seen, expected);
}

TEST(Win32Dialog, WindowsDeviceNoticesAndTimersReachTheHandler) {
  RecordingHandler handler;
  handler.start = [](ui::win32::Win32Dialog& window) {
    // What Windows sends a top-level window when a device node comes or goes.
    SendMessageW(window.handle(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    window.SetTimer(3, 20);
  };
  handler.afterEach = [&handler](DialogWindow& window) {
    if (handler.seen.back() == "timer 3") window.KillTimer(3);  // once only
    if (handler.seen.size() == 2) window.EndDialog(6);
  };
  EXPECT_EQ(RunDialog(handler), 6);
  EXPECT_EQ(handler.seen, (std::vector<std::string>{"device change", "timer 3"}));
}

struct KeyCase {
  const char* name;
  UINT message;
  WPARAM key;
  int result;  // the command the dialog ends with, nobody taking it
};

void PrintTo(const KeyCase& key, std::ostream* out) {
  *out << key.name;
}

class Win32DialogKeys : public testing::TestWithParam<KeyCase> {};

// The dialog manager turns the keys and the close box into commands; a command 1 or 2 nobody
// takes ends the dialog with it, the default button's does not.
TEST_P(Win32DialogKeys, GiveTheDialogManagersCommand) {
  const KeyCase key = GetParam();
  RecordingHandler handler;
  handler.start = [key](ui::win32::Win32Dialog& window) {
    PostMessageW(window.handle(), key.message, key.key, 0);
  };
  handler.command = [](DialogWindow& window, int controlId) {
    if (controlId == kDefaultButton) window.EndDialog(kDefaultButton);
    return controlId == kDefaultButton;
  };
  EXPECT_EQ(RunDialog(handler), key.result);
  ASSERT_FALSE(handler.seen.empty());
  EXPECT_EQ(handler.seen.front(), "command " + std::to_string(key.result));
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32DialogKeys,
                         testing::Values(KeyCase{"Escape", WM_KEYDOWN, VK_ESCAPE, IDCANCEL},
                                         KeyCase{"Enter", WM_KEYDOWN, VK_RETURN, kDefaultButton},
                                         KeyCase{"CloseBox", WM_SYSCOMMAND, SC_CLOSE, IDCANCEL}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                           return std::string(info.param.name);
                         });

// Enter with the default button hidden, as the product hides the engineering controls: the
// dialog manager still names that button, and nothing happens.
TEST(Win32Dialog, EnterDoesNothingWhileTheDefaultButtonIsHidden) {
  RecordingHandler handler;
  handler.start = [](ui::win32::Win32Dialog& window) {
    window.Show(kDefaultButton, false);
    PostMessageW(window.handle(), WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(window.handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  };
  EXPECT_EQ(RunDialog(handler), IDCANCEL);
  EXPECT_EQ(handler.seen, (std::vector<std::string>{"command 2"}));
}

// While a job runs the dialog takes Cancel and stays: the close box does not end it.
TEST(Win32Dialog, CancelTheHandlerTakesKeepsTheDialogOpen) {
  RecordingHandler handler;
  int cancels = 0;
  handler.start = [](ui::win32::Win32Dialog& window) {
    PostMessageW(window.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageW(window.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  };
  handler.command = [&cancels](DialogWindow& window, int controlId) {
    cancels += controlId == IDCANCEL;
    if (cancels == 2) window.EndDialog(8);  // the first did not end it
    return true;
  };
  EXPECT_EQ(RunDialog(handler), 8);
  EXPECT_EQ(cancels, 2);
}

// The ring surface draws with Direct2D where d2d1.dll is there, as it is under Wine: a batch
// ends true and what it drew is on the window, over the dialog's background, also after the
// window is painted again.
TEST(Win32Dialog, RingSurfaceDrawsWithDirect2D) {
  // Wine's display-less driver takes windows but has no pixels to read back.
  if (GetEnvironmentVariableA("DISPLAY", nullptr, 0) == 0) {
    GTEST_SKIP() << "no X display: Wine has no window pixels without one";
  }
  RecordingHandler handler;
  bool shown = false;
  std::vector<COLORREF> pixels;
  handler.start = [&](ui::win32::Win32Dialog& window) {
    auto* ring = dynamic_cast<ui::win32::Win32RingSurface*>(window.Ring(1003));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->UsesDirect2D());
    const HWND surface = window.ControlHandle(1003);
    ShowWindow(window.handle(), SW_SHOWNA);
    UpdateWindow(window.handle());
    ring->BeginDraw();
    ring->Clear({0.94f, 0.94f, 0.94f, 1});
    ring->FillEllipse(30, 10, 4, 4, {0.42f, 0.96f, 0.29f, 1});
    shown = ring->EndDraw();
    ring->FillEllipse(50, 10, 4, 4, {0, 0, 1, 1});  // a batch of its own
    const float scale = static_cast<float>(GetDpiForWindow(surface)) / USER_DEFAULT_SCREEN_DPI;
    auto pixelsNow = [&] {
      const HDC context = GetDC(surface);
      for (const int x : {30, 50, 70}) {
        pixels.push_back(
            GetPixel(context, static_cast<int>(x * scale), static_cast<int>(10 * scale)));
      }
      ReleaseDC(surface, context);
    };
    pixelsNow();
    RedrawWindow(surface, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    pixelsNow();
    window.EndDialog(1);
  };
  EXPECT_EQ(RunDialog(handler), 1);
  EXPECT_TRUE(shown);
  const std::vector<COLORREF> drawn{RGB(107, 245, 74), RGB(0, 0, 255), RGB(240, 240, 240)};
  EXPECT_EQ(pixels,
            (std::vector<COLORREF>{drawn[0], drawn[1], drawn[2], drawn[0], drawn[1], drawn[2]}));
}

// An embedded dialog is a child window at the rectangle asked for (its template's size where
// none is given), initialised once before it is shown, its controls placed in its own units.
TEST(Win32Dialog, EmbeddedChildSitsAtItsRectangleAndIsInitialisedBeforeShowing) {
  DialogTemplate panel;
  panel.frame = ui::window::FrameKind::Child;
  panel.width = 80;
  panel.height = 40;
  panel.font = {"Segoe UI", 80, false};
  panel.controls = {{2001, ControlKind::Edit, "", ui::window::kVisible, {4, 6, 50, 12}, 5}};
  struct PanelHandler final : ui::window::DialogHandler {
    int initialised = 0;
    bool shownAtInit = true;
    void OnInitDialog(DialogWindow& window) override {
      ++initialised;
      shownAtInit = HasVisibleStyle(dynamic_cast<ui::win32::Win32Dialog&>(window).handle());
    }
  } panelHandler;
  RecordingHandler handler;
  handler.start = [&](ui::win32::Win32Dialog& window) {
    auto* child = dynamic_cast<ui::win32::Win32Dialog*>(
        window.CreateChild(panel, panelHandler, {30, 20, 0, 0}));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child->handle()), window.handle());
    EXPECT_TRUE(HasVisibleStyle(child->handle()));
    RECT place{};
    GetWindowRect(child->handle(), &place);
    MapWindowPoints(HWND_DESKTOP, window.handle(), reinterpret_cast<POINT*>(&place), 2);
    RECT size{0, 0, panel.width, panel.height};
    MapDialogRect(child->handle(), &size);
    EXPECT_EQ(ui::window::PixelRect(
                  {place.left, place.top, place.right - place.left, place.bottom - place.top}),
              (ui::window::PixelRect{30, 20, size.right, size.bottom}));
    RECT edit{4, 6, 50, 12};
    MapDialogRect(child->handle(), &edit);
    EXPECT_EQ(child->Rect(2001),
              (ui::window::PixelRect{edit.left, edit.top, edit.right, edit.bottom}));
    window.EndDialog(3);
  };
  EXPECT_EQ(RunDialog(handler), 3);
  EXPECT_EQ(panelHandler.initialised, 1);
  EXPECT_FALSE(panelHandler.shownAtInit);
}

// The dialog manager's tab order and first focus follow the template among the controls that
// take input, and where a button is placed over a text the button is on top.
TEST(Win32Dialog, TabOrderAndFirstFocusFollowTheTemplate) {
  DialogTemplate dialog;
  dialog.width = 200;
  dialog.height = 100;
  dialog.caption = "Tabs";
  dialog.font = {"Segoe UI", 90, false};
  const uint32_t input = ui::window::kVisible | ui::window::kTabStop;
  dialog.controls = {
      {3001, ControlKind::Static, "Status", ui::window::kVisible, {5, 5, 190, 30}},
      {3002, ControlKind::PushButton, "First", input, {60, 20, 50, 14}},  // over the text
      {3003, ControlKind::Edit, "", input | ui::window::kBorder, {5, 40, 60, 12}},
      {3004, ControlKind::Static, "Label", ui::window::kVisible, {70, 40, 40, 10}},
      {3005, ControlKind::CheckBox, "Third", input, {5, 60, 60, 10}},
      {3006, ControlKind::PushButton, "Fourth", input, {5, 80, 50, 14}},
  };
  RecordingHandler handler;
  std::vector<int> tabOrder;
  int focused = 0, atButton = 0;
  handler.start = [](ui::win32::Win32Dialog& window) { window.Post(kTransferEvent, 0, 0); };
  handler.afterEach = [&](DialogWindow& window) {
    auto& dialog = dynamic_cast<ui::win32::Win32Dialog&>(window);
    focused = GetDlgCtrlID(GetFocus());
    HWND control = dialog.ControlHandle(3002);
    for (int i = 0; i < 4; ++i) {
      tabOrder.push_back(GetDlgCtrlID(control));
      control = GetNextDlgTabItem(dialog.handle(), control, FALSE);
    }
    tabOrder.push_back(GetDlgCtrlID(control));
    const ui::window::PixelRect button = window.Rect(3002);
    POINT middle{button.x + button.width / 2, button.y + button.height / 2};
    atButton = GetDlgCtrlID(ChildWindowFromPointEx(dialog.handle(), middle, CWP_SKIPINVISIBLE));
    window.EndDialog(1);
  };
  ui::win32::Win32WindowSystem windows;
  EXPECT_EQ(windows.RunModal(dialog, handler), 1);
  EXPECT_EQ(focused, 3002);
  EXPECT_EQ(tabOrder, (std::vector<int>{3002, 3003, 3005, 3006, 3002}));
  EXPECT_EQ(atButton, 3002);
}

}  // namespace
