// Child dialogs embedded in a headless dialog, and the edits' character limit.

#include <gtest/gtest.h>

#include "tests/ui_window/recording_handler.h"
#include "ui/headless/headless_window_system.h"
#include "ui/window/text_limit.h"

namespace ui_window_test {
namespace {

using ui::headless::HeadlessDialog;
using ui::headless::HeadlessWindowSystem;

// Tests a child dialog made from its own template inside a headless parent dialog, and the UTF-16
// counting behind an edit's character limit. ChildTemplate builds template 134: a group box, an
// edit limited to 4 characters, a disabled edit and a push button. The first test checks the
// child's position, its size and its commands, which reach only the child's handler. The second
// checks that typing is cut at the limit while SetText is not. The last test checks Utf16Units and
// CutToUtf16Units against a table of texts.
enum : int { kLimited = 2001, kDisabledEdit = 2002, kGroup = 2003, kChildButton = 2004 };

window::DialogTemplate ChildTemplate() {
  using window::ControlKind;
  window::DialogTemplate child;
  child.id = 134;
  child.frame = window::FrameKind::Child;
  child.width = 120;
  child.height = 60;
  // The fifth value of the limited edit is its text limit, 4, which the typing test below runs
  // into; the other controls leave it out.
  child.controls = {
      {kGroup, ControlKind::GroupBox, "Group", window::kVisible, {0, 0, 120, 40}},
      {kLimited, ControlKind::Edit, "", window::kVisible, {5, 10, 30, 12}, 4},
      {kDisabledEdit,
       ControlKind::Edit,
       "",
       window::kVisible | window::kDisabled,
       {40, 10, 30, 12}},
      {kChildButton, ControlKind::PushButton, "Write", window::kVisible, {70, 44, 50, 14}},
  };
  return child;
}

TEST(HeadlessChildDialog, IsEmbeddedAtItsRectangleAndTakesItsOwnCommands) {
  HeadlessWindowSystem system;
  system.SetFontMetrics({8, 16});
  RecordingHandler parentHandler;
  RecordingHandler childHandler;
  const std::unique_ptr<HeadlessDialog> parent = system.Open(TestTemplate(), parentHandler);
  // Only the rectangle's x and y are given; the zero width and height leave the child at the
  // template's own size.
  window::DialogWindow* made = parent->CreateChild(ChildTemplate(), childHandler, {10, 20, 0, 0});
  HeadlessDialog* child = parent->Child(134);
  ASSERT_EQ(made, child);
  EXPECT_EQ(childHandler.calls, std::vector<std::string>{"init"});
  EXPECT_EQ(child->PositionX(), 10);
  EXPECT_EQ(child->PositionY(), 20);
  // Dialog units become pixels at a quarter of the font width and an eighth of its height: 120 × 8
  // / 4 = 240 and 60 × 16 / 8 = 120.
  EXPECT_EQ(child->Size(), (window::PixelSize{240, 120}));  // the template's own, 8 × 16 units
  // A second child from the same template, this time with a rectangle of its own, does not replace
  // the first under id 134.
  parent->CreateChild(ChildTemplate(), childHandler, {0, 0, 50, 40});
  EXPECT_EQ(parent->Child(134), child);  // the first of the template

  EXPECT_EQ(child->Text(kGroup), "Group");
  // A group box is not a button, so clicking it reports nothing and sends no command.
  EXPECT_FALSE(child->Click(kGroup));
  EXPECT_FALSE(child->IsEnabled(kDisabledEdit));
  EXPECT_FALSE(child->Type(kDisabledEdit, "x"));
  EXPECT_TRUE(child->Click(kChildButton));
  EXPECT_EQ(childHandler.calls.back(), "command 2004");
  // The child's button reached only the child's handler; the parent saw nothing after its own
  // init.
  EXPECT_EQ(parentHandler.calls, std::vector<std::string>{"init"});
}

TEST(HeadlessChildDialog, TypingStopsAtTheLimitButTheProgramsTextStaysWhole) {
  HeadlessWindowSystem system;
  RecordingHandler parentHandler;
  RecordingHandler childHandler;
  const std::unique_ptr<HeadlessDialog> parent = system.Open(TestTemplate(), parentHandler);
  parent->CreateChild(ChildTemplate(), childHandler, {0, 0, 0, 0});
  HeadlessDialog& child = *parent->Child(134);
  // Type still returns true when part of the text is dropped: "1b3f9" keeps its first four
  // characters.
  EXPECT_TRUE(child.Type(kLimited, "1b3f9"));
  EXPECT_EQ(child.Text(kLimited), "1b3f");
  // SetText is the program's own write and ignores the limit, so all six characters stay.
  child.SetText(kLimited, "123456");
  EXPECT_EQ(child.Text(kLimited), "123456");
  // The parent's status control is not an edit, so typing into it fails.
  EXPECT_FALSE(parent->Type(kStatus, "no edit"));
}

TEST(TextLimit, CountsAndCutsInUtf16Units) {
  struct Case {
    const char* text;
    size_t units;
    size_t limit;
    const char* cut;
  };
  const Case cases[] = {
      {"abc", 3, 2, "ab"},
      {"T\xC3\xA4vel", 5, 2, "T\xC3\xA4"},  // ä: one unit, two bytes
      {"a\xF0\x9F\x93\xB7"
       "b",
       4, 2, "a"},  // the emoji takes two: not split
      {"a\xF0\x9F\x93\xB7"
       "b",
       4, 3, "a\xF0\x9F\x93\xB7"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", 2, 1, "\xE6\x97\xA5"},  // 日本
      {"", 0, 5, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::window::Utf16Units(c.text), c.units) << c.text;
    EXPECT_EQ(ui::window::CutToUtf16Units(c.text, c.limit), c.cut) << c.text;
  }
}

}  // namespace
}  // namespace ui_window_test
