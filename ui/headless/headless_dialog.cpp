/*
 * Runs a dialog with no screen. The constructor turns each template control into a Control record
 * keyed by id, holding its text, visibility, enabled and checked state, pixel rectangle and
 * kind-specific data, and registers the dialog with the window system until it is destroyed. User
 * actions (Click, PressEnter, PressEscape, Type, ClickLink) check the control and the ended state,
 * update the record, then go through Command or the handler. The handler drives the same records
 * through the DialogWindow setters. Once EndDialog has stored a result, user actions and delivered
 * timers, messages and repaints are ignored.
 */
#include "ui/headless/headless_dialog.h"

#include "ui/headless/headless_window_system.h"
#include "ui/window/control_stacking.h"
#include "ui/window/dialog_units.h"
#include "ui/window/link_markup.h"
#include "ui/window/scale.h"
#include "ui/window/text_limit.h"

namespace ui::headless {

using window::ControlKind;

// When two controls share an id, the last template entry wins, since each one is assigned into the
// map by id. The client size comes from the template's width and height in dialog units, converted
// with the system's font metrics.
HeadlessDialog::HeadlessDialog(HeadlessWindowSystem& system, const window::DialogTemplate& dialog,
                               window::DialogHandler& handler)
    : system_(system), template_(dialog), handler_(handler), title_(dialog.caption) {
  const window::FontMetrics& metrics = system_.Metrics();
  for (const window::ControlTemplate& source : template_.controls) {
    Control control;
    control.source = source;
    control.text = source.text;
    control.visible = (source.style & window::kVisible) != 0;
    control.enabled = (source.style & window::kDisabled) == 0;
    control.rect = window::DialogUnitsToPixels(source.rect, metrics);
    if (source.kind == ControlKind::RingSurface) control.ring = std::make_unique<HeadlessRing>();
    controls_[source.id] = std::move(control);
  }
  stacking_ = window::StackingOrder(template_);
  const window::PixelRect client =
      window::DialogUnitsToPixels({0, 0, template_.width, template_.height}, metrics);
  size_ = {client.width, client.height};
  system_.Register(this);
}

HeadlessDialog::~HeadlessDialog() {
  // This pairs with the Register in the constructor, so the system's registration lasts exactly as
  // long as the dialog.
  system_.Unregister(this);
}

HeadlessDialog::Control* HeadlessDialog::Find(int controlId) {
  const auto it = controls_.find(controlId);
  return it == controls_.end() ? nullptr : &it->second;
}

const HeadlessDialog::Control* HeadlessDialog::Find(int controlId) const {
  const auto it = controls_.find(controlId);
  return it == controls_.end() ? nullptr : &it->second;
}

void HeadlessDialog::Initialise() {
  handler_.OnInitDialog(*this);
}

void HeadlessDialog::Command(int controlId) {
  if (IsEnded()) return;
  // The handler sees the command first. Only an OK or Cancel that it does not take ends the
  // dialog, with the control id as the result, so a handler that returns true for Cancel keeps the
  // dialog open.
  const bool taken = handler_.OnCommand(*this, controlId);
  if (!taken && (controlId == window::kResultOk || controlId == window::kResultCancel)) {
    EndDialog(controlId);
  }
}

bool HeadlessDialog::Click(int controlId) {
  Control* control = Find(controlId);
  if (IsEnded() || control == nullptr || !control->visible || !control->enabled) return false;
  // The check box toggles before the handler's OnCommand runs, so the handler reads the new state.
  // Any other kind except push buttons returns false and leaves the focus alone.
  if (control->source.kind == ControlKind::CheckBox) {
    control->checked = !control->checked;
  } else if (control->source.kind != ControlKind::PushButton) {
    return false;
  }
  focused_ = controlId;
  Command(controlId);
  return true;
}

bool HeadlessDialog::SetFocus(int controlId) {
  const Control* control = Find(controlId);
  if (IsEnded() || control == nullptr || !control->visible || !control->enabled) return false;
  const ControlKind kind = control->source.kind;
  if (kind != ControlKind::PushButton && kind != ControlKind::CheckBox &&
      kind != ControlKind::Edit) {
    return false;
  }
  focused_ = controlId;
  return true;
}

bool HeadlessDialog::PressEnter() {
  if (IsEnded()) return false;
  // Find(0) finds nothing unless a control has id 0, so with no focus the search goes on to the
  // default button.
  const Control* focused = Find(focused_);
  if (focused != nullptr && focused->source.kind == ControlKind::PushButton && focused->visible &&
      focused->enabled) {
    Command(focused_);
    return true;
  }
  // Controls are scanned in template order, not stacking order. Every template id was put into
  // controls_ by the constructor, so Find cannot return null here.
  for (const window::ControlTemplate& source : template_.controls) {
    const Control* control = Find(source.id);
    if ((source.style & window::kDefaultButton) != 0 && control->visible && control->enabled) {
      Command(source.id);
      return true;
    }
  }
  // With no usable button, Enter still sends OK, which ends the dialog unless the handler takes
  // it. True is returned either way.
  Command(window::kResultOk);
  return true;
}

bool HeadlessDialog::PressEscape() {
  if (IsEnded()) return false;
  // Cancel goes through Command, so the handler can keep the dialog open by taking it.
  Command(window::kResultCancel);
  return true;
}

bool HeadlessDialog::ClickLink(int controlId) {
  const Control* control = Find(controlId);
  if (IsEnded() || control == nullptr || control->source.kind != ControlKind::Link ||
      !control->visible || !control->enabled) {
    return false;
  }
  // The markup is parsed from the control's current text, so SetText can change the target. The
  // URL goes to the handler, which decides whether to call OpenUrl.
  const window::LinkMarkup link = window::ParseLinkMarkup(control->text);
  if (!link.hasAnchor) return false;
  handler_.OnLinkClick(*this, controlId, link.url);
  return true;
}

bool HeadlessDialog::Type(int controlId, std::string_view text) {
  Control* control = Find(controlId);
  if (IsEnded() || control == nullptr || control->source.kind != ControlKind::Edit ||
      !control->visible || !control->enabled) {
    return false;
  }
  // A limit of 0 or less takes the text whole. Typed text replaces the old text rather than
  // appending to it.
  const int limit = control->source.textLimit;
  control->text =
      limit > 0 ? window::CutToUtf16Units(text, static_cast<size_t>(limit)) : std::string(text);
  focused_ = controlId;
  return true;
}

window::DialogWindow* HeadlessDialog::CreateChild(const window::DialogTemplate& dialog,
                                                  window::DialogHandler& handler,
                                                  const window::PixelRect& rect) {
  // The child shares this dialog's window system and is owned by children_, so it lives as long as
  // the parent. A rect with zero width and zero height keeps the template's size.
  auto child = std::make_unique<HeadlessDialog>(system_, dialog, handler);
  child->x_ = rect.x;
  child->y_ = rect.y;
  if (rect.width != 0 || rect.height != 0) child->size_ = {rect.width, rect.height};
  HeadlessDialog& made = *child;
  children_.push_back(std::move(child));
  // Initialise runs only after the child is stored, so OnInitDialog can already find it through
  // Child. The returned pointer stays valid because the vector holds unique_ptrs.
  made.Initialise();
  return &made;
}

HeadlessDialog* HeadlessDialog::Child(int templateId) const {
  for (const std::unique_ptr<HeadlessDialog>& child : children_) {
    if (child->template_.id == templateId) return child.get();
  }
  return nullptr;
}

void HeadlessDialog::Expose() {
  if (IsEnded()) return;
  // The flag is cleared before painting, so an Invalidate made inside OnPaint sets it again and
  // the next PaintIfPending paints once more. Rings are erased first so the handler draws on blank
  // surfaces.
  paintPending_ = false;
  for (auto& [id, control] : controls_) {
    if (control.ring) control.ring->Erase();
  }
  handler_.OnPaint(*this);
}

bool HeadlessDialog::PaintIfPending() {
  if (!paintPending_ || IsEnded()) return false;
  Expose();
  return true;
}

int HeadlessDialog::ControlAt(int x, int y) const {
  // Walks stacking_ from the back, topmost first. Hidden controls are skipped, but disabled ones
  // still hit. Right and bottom edges are exclusive: a rect at x 10 with width 20 holds x 10 to
  // 29.
  for (auto id = stacking_.rbegin(); id != stacking_.rend(); ++id) {
    const Control& control = *Find(*id);
    const window::PixelRect& rect = control.rect;
    if (control.visible && x >= rect.x && x < rect.x + rect.width && y >= rect.y &&
        y < rect.y + rect.height) {
      return *id;
    }
  }
  return 0;
}

std::optional<window::FontDescription> HeadlessDialog::Font(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr ? control->font : std::nullopt;
}

int HeadlessDialog::ProgressLow(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr ? control->low : 0;
}

int HeadlessDialog::ProgressHigh(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr ? control->high : 0;
}

int HeadlessDialog::ProgressPosition(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr ? control->position : 0;
}

const HeadlessRing* HeadlessDialog::RingOf(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr ? control->ring.get() : nullptr;
}

std::optional<uint32_t> HeadlessDialog::TimerInterval(int timerId) const {
  return system_.TimerInterval(this, timerId);
}

void HeadlessDialog::SetText(int controlId, std::string_view text) {
  if (Control* control = Find(controlId)) control->text = std::string(text);
}

std::string HeadlessDialog::Text(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr ? control->text : std::string();
}

void HeadlessDialog::SetChecked(int controlId, bool checked) {
  if (Control* control = Find(controlId)) control->checked = checked;
}

bool HeadlessDialog::IsChecked(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr && control->checked;
}

void HeadlessDialog::Show(int controlId, bool visible) {
  if (Control* control = Find(controlId)) control->visible = visible;
}

bool HeadlessDialog::IsVisible(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr && control->visible;
}

void HeadlessDialog::Enable(int controlId, bool enabled) {
  if (Control* control = Find(controlId)) control->enabled = enabled;
}

bool HeadlessDialog::IsEnabled(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr && control->enabled;
}

void HeadlessDialog::Move(int controlId, const window::PixelRect& rect) {
  if (Control* control = Find(controlId)) control->rect = rect;
}

window::PixelRect HeadlessDialog::Rect(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr ? control->rect : window::PixelRect{};
}

void HeadlessDialog::SetFont(int controlId, const window::FontDescription& font) {
  if (Control* control = Find(controlId)) control->font = font;
}

void HeadlessDialog::SetProgressRange(int controlId, int low, int high) {
  Control* control = Find(controlId);
  // Only progress bars take a range. The stored position is not re-clamped here; only
  // SetProgressPosition clamps it.
  if (control == nullptr || control->source.kind != ControlKind::ProgressBar) return;
  control->low = low;
  control->high = high;
}

void HeadlessDialog::SetProgressPosition(int controlId, int position) {
  Control* control = Find(controlId);
  // With a range of 0 to 100, 150 is stored as 100 and -5 as 0.
  if (control == nullptr || control->source.kind != ControlKind::ProgressBar) return;
  // A progress bar keeps its position inside its range, as the common control does.
  control->position = position < control->low    ? control->low
                      : position > control->high ? control->high
                                                 : position;
}

window::RingSurface* HeadlessDialog::Ring(int controlId) {
  Control* control = Find(controlId);
  return control != nullptr ? control->ring.get() : nullptr;
}

void HeadlessDialog::SetTitle(std::string_view title) {
  title_ = std::string(title);
}

void HeadlessDialog::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
}

double HeadlessDialog::ScaleFactor() const {
  return window::ScaleFactorFromDpi(system_.LogicalDpi());
}

void HeadlessDialog::EndDialog(int result) {
  // Only the first result sticks: a Cancel after OK leaves OK as the Result, and IsEnded stays
  // true from then on.
  if (!result_) result_ = result;
}

void HeadlessDialog::SetTimer(int timerId, uint32_t intervalMs) {
  system_.SetTimer(this, timerId, intervalMs);
}

void HeadlessDialog::KillTimer(int timerId) {
  system_.KillTimer(this, timerId);
}

void HeadlessDialog::Post(uint32_t message, uint32_t wParam, int32_t lParam) {
  system_.Enqueue(this, false, message, wParam, lParam);
}

void HeadlessDialog::PostDeviceChange() {
  // The true flag marks the queued entry as a device change; its message fields are zeros.
  system_.Enqueue(this, true, 0, 0, 0);
}

window::DialogResult HeadlessDialog::ShowMessageBox(const window::MessageBoxRequest& request) {
  return system_.ShowMessageBox(request);
}

std::optional<std::string> HeadlessDialog::ShowOpenFileDialog(std::string_view filter) {
  return system_.ShowOpenFileDialog(filter);
}

int HeadlessDialog::RunModalChild(const window::DialogTemplate& dialog,
                                  window::DialogHandler& handler) {
  return system_.RunModal(dialog, handler);
}

void HeadlessDialog::SetPicture(int controlId, const window::Picture& picture, int size) {
  Control* control = Find(controlId);
  // Pictures are stored only for Icon controls; other kinds ignore the call.
  if (control == nullptr || control->source.kind != ControlKind::Icon) return;
  control->picture = picture;
  control->pictureSize = size;
}

const window::Picture* HeadlessDialog::PictureOf(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr && control->picture ? &*control->picture : nullptr;
}

int HeadlessDialog::PictureSize(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr ? control->pictureSize : 0;
}

void HeadlessDialog::OpenUrl(std::string_view url) {
  system_.OpenUrl(url);
}

void HeadlessDialog::DeliverTimer(int timerId) {
  // Timers, messages and device changes that arrive after the dialog has ended are dropped without
  // reaching the handler.
  if (!IsEnded()) handler_.OnTimer(*this, timerId);
}

void HeadlessDialog::DeliverMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
  if (!IsEnded()) handler_.OnMessage(*this, message, wParam, lParam);
}

void HeadlessDialog::DeliverDeviceChange() {
  if (!IsEnded()) handler_.OnDeviceChange(*this);
}

}  // namespace ui::headless
