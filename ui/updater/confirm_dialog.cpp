/*
 * Runs one shared confirmation dialog as a modal child of the main dialog. Run records the owner
 * for the length of the modal run. OnInitDialog keeps the window so Close can end the run from
 * outside, and fills the picture and texts in the interface language. OnCommand ends the run on
 * either button; only OK also asks the owner to start the update.
 */
#include "ui/updater/confirm_dialog.h"

#include "ui/status_texts.h"
#include "ui/text_table_b.h"
#include "ui/updater/confirm_dialog_template.h"
#include "ui/updater/interface_data.h"
#include "ui/updater/main_dialog.h"
#include "ui/updater/tool_icons.h"
#include "ui/window/scale.h"

namespace ui {
namespace {

// Bold heading face, applied after the heading text is set.
const window::FontDescription kHeadingFont{"Segoe UI", 130, true};

}  // namespace

// A function-local static, so every caller, including the detection pass's Close, reaches the same
// handler.
Update& TheConfirmationDialog() {
  static Update dialog;
  return dialog;
}

int Update::Run(CTarn_Download_OnlyDlg& owner, window::DialogWindow& ownerWindow) {
  owner_ = &owner;
  const int result = ownerWindow.RunModalChild(ConfirmDialogTemplate(), *this);
  // Both pointers are cleared after the run, so a later Close finds no window and does nothing.
  window_ = nullptr;
  owner_ = nullptr;
  return result;
}

void Update::Close(int result) {
  if (window_ != nullptr) window_->EndDialog(result);
}

void Update::OnInitDialog(window::DialogWindow& window) {
  window_ = &window;
  // Built on the first initialisation only and reused by every later run.
  static const window::Picture picture = ConfirmationPicture();
  // 96 pixels at 96 dots per inch, as large on a finer screen (the program is DPI aware).
  window.SetPicture(kConfirmPicture, picture,
                    window::Scaled(kConfirmationPictureShownSize, window.ScaleFactor()));
  const Language language = Interface().language;
  window.SetText(kConfirmHeadingText, kTextTableB[language][kConfirmHeading]);
  window.SetFont(kConfirmHeadingText, kHeadingFont);
  window.SetText(kConfirmWarningText, ConfirmationWarningText(language, Interface().modelName));
  window.SetText(kConfirmCancelButton, kTextTableB[language][kConfirmCancel]);
  window.SetText(kConfirmOkButton, kTextTableB[language][kConfirmOk]);
}

bool Update::OnCommand(window::DialogWindow& window, int controlId) {
  if (controlId == kConfirmCancelButton) {
    window.EndDialog(window::kResultCancel);
    return true;
  }
  if (controlId == kConfirmOkButton) {
    // The update starts while the confirmation's run is ending, its message boxes owned by
    // the main dialog.
    CTarn_Download_OnlyDlg* owner = owner_;
    // The caller of Run sees the same result as for Cancel. The update is started by the call
    // below, not by this result.
    window.EndDialog(window::kResultCancel);
    if (owner != nullptr) owner->StartUpdate();
    return true;
  }
  return false;
}

}  // namespace ui
