// Templates of the window layer made into Windows' own dialogs: each control of its kind's
// class at the rectangle Windows maps from its dialog units, with the template's font and the
// style bits it asks for.

#include "ui/win32/win32_dialog_template.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "ui/win32/win32_dialog.h"
#include "ui/win32/win32_window_system.h"

namespace {

using ui::window::ControlKind;
using ui::window::DialogTemplate;

// The edit control's limit; the typing test sends twelve letters and expects only the first eight,
// "ABCDEFGH", to stay.
constexpr int kEditLimit = 8;

// One control of each kind, so a single template covers every class. The progress bar's style of 0
// gives a hidden control, and the group box's kDisabled gives a disabled one, so the visibility
// and enabled checks meet both outcomes.
DialogTemplate EveryKind() {
  DialogTemplate dialog;
  dialog.frame = ui::window::FrameKind::Captioned;
  dialog.width = 300;
  dialog.height = 200;
  dialog.caption = "Every control";
  // The size is in tenths of a point: 110 is 11 pt, which the font test reads back as a pixel
  // height.
  dialog.font = {"Segoe UI", 110, false};
  const uint32_t shown = ui::window::kVisible;
  dialog.controls = {
      {1001, ControlKind::Static, "Status", shown | ui::window::kCentred, {10, 5, 120, 20}},
      {1002,
       ControlKind::PushButton,
       "Update",
       shown | ui::window::kDefaultButton,
       {7, 30, 50, 14}},
      {1003, ControlKind::CheckBox, "Keep", shown, {70, 30, 60, 10}},
      {1004, ControlKind::Edit, "", shown | ui::window::kBorder, {140, 30, 60, 12}, kEditLimit},
      {1005, ControlKind::ProgressBar, "", 0, {10, 50, 200, 9}},
      {1006,
       ControlKind::Link,
       "See <a href=\"www.example.com/x\">the page</a>.",
       shown,
       {10, 65, 150, 10}},
      {1007, ControlKind::RingSurface, "", shown, {180, 60, 69, 69}},
      {1008, ControlKind::Icon, "", shown, {10, 90, 20, 20}},
      {1009, ControlKind::GroupBox, "Settings", shown | ui::window::kDisabled, {40, 90, 120, 60}},
  };
  return dialog;
}

// Runs the dialog and calls check with it once its controls exist; the dialog then ends.
class InspectingHandler final : public ui::window::DialogHandler {
 public:
  explicit InspectingHandler(std::function<void(ui::win32::Win32Dialog&)> check)
      : check_(std::move(check)) {}
  // The cast throws std::bad_cast if the layer hands over a window that is not a Win32Dialog.
  void OnInitDialog(ui::window::DialogWindow& window) override {
    check_(dynamic_cast<ui::win32::Win32Dialog&>(window));
    // The dialog ends only after the check has run, so RunModal returns 7; the first test asserts
    // this to prove the check was reached.
    window.EndDialog(7);
  }

 private:
  std::function<void(ui::win32::Win32Dialog&)> check_;
};

int RunInspecting(const DialogTemplate& dialog,
                  std::function<void(ui::win32::Win32Dialog&)> check) {
  InspectingHandler handler(std::move(check));
  ui::win32::Win32WindowSystem windows;
  return windows.RunModal(dialog, handler);
}

// Names longer than 63 characters are cut short. The comparison below ignores case because Windows
// class names are matched without case.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

TEST(Win32DialogTemplate, EveryControlAtItsRectangleWithItsClassAndStyle) {
  const DialogTemplate dialog = EveryKind();
  const int result = RunInspecting(dialog, [&dialog](ui::win32::Win32Dialog& window) {
    for (const ui::window::ControlTemplate& control : dialog.controls) {
      SCOPED_TRACE(control.id);
      const HWND item = window.ControlHandle(control.id);
      ASSERT_NE(item, nullptr);
      // Windows maps each of the four numbers on its own, as the dialog manager places them.
      RECT expected{control.rect.x, control.rect.y, control.rect.width, control.rect.height};
      // Because each field is mapped alone, right and bottom come back as pixel width and height,
      // the last two fields of a PixelRect.
      ASSERT_TRUE(MapDialogRect(window.handle(), &expected));
      EXPECT_EQ(window.Rect(control.id), (ui::window::PixelRect{expected.left, expected.top,
                                                                expected.right, expected.bottom}));
      EXPECT_EQ(
          _wcsicmp(ClassOf(item).c_str(), ui::win32::ControlWindowClass(control.kind).c_str()), 0);
      EXPECT_EQ(window.IsVisible(control.id), (control.style & ui::window::kVisible) != 0);
      EXPECT_EQ(window.IsEnabled(control.id), (control.style & ui::window::kDisabled) == 0);
    }
    // BS_TYPEMASK keeps only the button-type bits, so other style flags such as visibility don't
    // disturb the comparison.
    const LONG buttonStyle = GetWindowLongW(window.ControlHandle(1002), GWL_STYLE);
    EXPECT_EQ(buttonStyle & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongW(window.ControlHandle(1003), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_EQ(GetWindowLongW(window.ControlHandle(1009), GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
    // Only a RingSurface control has a ring; asking for one on a static such as 1001 gives null.
    EXPECT_NE(window.Ring(1007), nullptr);
    EXPECT_EQ(window.Ring(1001), nullptr);
    EXPECT_EQ(window.Title(), "Every control");
  });
  EXPECT_EQ(result, 7);
}

TEST(Win32DialogTemplate, DialogFontIsTheTemplatesFaceAtItsSize) {
  RunInspecting(EveryKind(), [](ui::win32::Win32Dialog& window) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window.handle(), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW face{};
    ASSERT_NE(GetObjectW(font, sizeof(face), &face), 0);
    EXPECT_STREQ(face.lfFaceName, L"Segoe UI");
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A negative height asks for the character height. At 96 dpi, MulDiv(11, 96, 72) rounds 14.67
    // to 15, so -15 is expected.
    EXPECT_EQ(face.lfHeight, -MulDiv(11, dpi, 72));
  });
}

// The user's typing stops at the limit; a text the program sets is kept whole, in any script.
TEST(Win32DialogTemplate, EditLimitsTypingButNotTheProgramsText) {
  RunInspecting(EveryKind(), [](ui::win32::Win32Dialog& window) {
    const HWND edit = window.ControlHandle(1004);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), kEditLimit);
    // The text is fourteen UTF-16 units, more than the limit of 8, and non-Latin. It must still
    // come back whole, which shows that the limit does not apply to text the program sets and that
    // UTF-8 survives the round trip.
    const std::string longer = "カメラ-0123456789";
    window.SetText(1004, longer);
    EXPECT_EQ(window.Text(1004), longer);
    // The edit is emptied first, so the limit counts from zero and not from the fourteen
    // characters just set.
    SetWindowTextW(edit, L"");
    // WM_CHAR stands in for key presses, which the limit does apply to.
    for (const wchar_t typed : std::wstring(L"ABCDEFGHIJKL")) SendMessageW(edit, WM_CHAR, typed, 0);
    EXPECT_EQ(window.Text(1004), "ABCDEFGH");
  });
}

TEST(Win32DialogTemplate, LinkKeepsItsMarkupAndShowsTheAnchorInTheControlsForm) {
  // Tag and attribute names come back in lower case, and single quotes become double quotes.
  EXPECT_EQ(ui::win32::SysLinkMarkup("Visit <A HREF='www.example.com'>the page</A> now"),
            L"Visit <a href=\"www.example.com\">the page</a> now");
  // Text with no anchor passes through unchanged.
  EXPECT_EQ(ui::win32::SysLinkMarkup("no anchor"), L"no anchor");
  RunInspecting(EveryKind(), [](ui::win32::Win32Dialog& window) {
    const std::string markup = "Get it <a href=\"www.example.com/y\">here</a>.";
    window.SetText(1006, markup);
    // Text returns the markup as it was set, anchor included.
    EXPECT_EQ(window.Text(1006), markup);
  });
}

}  // namespace
