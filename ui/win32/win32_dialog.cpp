/*
 * Implements the dialog window interface on Win32. A Win32Dialog builds a dialog template in
 * memory from a description that holds no Win32 types, runs it modally or embeds it in a parent
 * window, and passes Windows messages on to a DialogHandler. Initialise maps each template id to
 * its control window and that kind's extras in controls_, and every setter and getter looks
 * controls up there through Find. Once ended_ is set, no timer, posted message, command, link
 * click, device change or paint reaches the handler. The dialog owns the fonts, pictures and
 * window icons it creates and the child dialogs it embeds.
 */
#include "ui/win32/win32_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dbt.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>

#include "ui/win32/win32_dialog_template.h"
#include "ui/win32/win32_picture.h"
#include "ui/win32/win32_text.h"
#include "ui/window/control_stacking.h"
#include "ui/window/file_filter.h"
#include "ui/window/link_markup.h"
#include "ui/window/scale.h"

namespace ui::win32 {
namespace {

using window::ControlKind;

// The layer's own message for a device change, posted so that it keeps its place among the
// transfer events.
constexpr UINT kDeviceChangeMessage = WM_APP + 0x3000;
// The messages Post carries: the window's private range, less the dialog manager's
// DM_GETDEFID, which it sends itself.
constexpr UINT kFirstPostable = WM_USER + 1;
// 0xBFFF is the last number of the WM_APP range; registered messages lie above it.
// kDeviceChangeMessage, WM_APP + 0x3000 = 0xB000, falls inside, hence the separate checks.
constexpr UINT kLastPostable = 0xBFFF;

// The common controls the templates use (the progress bar and SysLink, which is in version 6
// only) and the ring surface's class, made ready once before the first dialog.
void PrepareControlClasses() {
  // A function-local static runs its initialiser once, even with many dialogs; the stored result
  // only serves to trigger that one run.
  static const bool prepared = [] {
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof(classes);
    classes.dwICC = ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_LINK_CLASS;
    InitCommonControlsEx(&classes);
    return RegisterRingSurfaceClass();
  }();
  (void)prepared;
}

// The dialogs are drawn for the light dialog face: the ring clears its surface to that grey
// (0.94), which must meet the dialog's own without a seam, whatever the desktop's colours.
constexpr COLORREF kDialogFace = RGB(240, 240, 240);

HBRUSH DialogFaceBrush() {
  // One brush for every WM_CTLCOLOR reply; the shown code never deletes it.
  static const HBRUSH brush = CreateSolidBrush(kDialogFace);
  return brush;
}

// RECT holds edges and PixelRect holds width and height: a RECT of (10, 20, 110, 70) becomes {10,
// 20, 100, 50}.
window::PixelRect ToPixelRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

Win32Dialog::Win32Dialog(const window::DialogTemplate& dialog, window::DialogHandler& handler)
    : template_(dialog), handler_(handler) {}

// Children go first, so embedded windows are destroyed before their parent. Only an embedded
// window is destroyed here: RunModal has already cleared window_ for a modal one. Ring surfaces
// are released before the fonts and icons are freed.
Win32Dialog::~Win32Dialog() {
  children_.clear();
  if (window_ != nullptr && IsWindow(window_) && IsEmbedded()) DestroyWindow(window_);
  for (auto& [id, control] : controls_) {
    control.ring.reset();
    if (control.font != nullptr) DeleteObject(control.font);
    if (control.picture != nullptr) DestroyIcon(control.picture);
  }
  for (const HICON icon : windowIcons_) DestroyIcon(icon);
}

int Win32Dialog::RunModal(HWND owner) {
  PrepareControlClasses();
  const std::vector<uint32_t> bytes = BuildDialogTemplate(template_);
  // Passing this as the creation parameter lets DialogProc find the object at WM_INITDIALOG.
  const INT_PTR result = DialogBoxIndirectParamW(
      GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
      &Win32Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
  // The window no longer exists once the modal loop returns.
  window_ = nullptr;
  // The call returns −1 when it fails, but −1 can also be a result the handler chose; ended_ tells
  // the two apart, and in every other case the result is the one EndDialog stored.
  if (result == -1 && !ended_) return -1;
  return result_;
}

bool Win32Dialog::CreateEmbedded(HWND parent, const window::PixelRect& rect) {
  PrepareControlClasses();
  const std::vector<uint32_t> bytes = BuildDialogTemplate(template_);
  // Initialise sets window_ while this call is still running, during WM_INITDIALOG, so the
  // SetWindowPos below has a handle to work on.
  const HWND made = CreateDialogIndirectParamW(
      GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), parent,
      &Win32Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
  if (made == nullptr) return false;
  UINT flags = SWP_NOACTIVATE;
  // An all-zero rect keeps the template's size but still moves the window to rect.x, rect.y.
  if (rect.width == 0 && rect.height == 0) flags |= SWP_NOSIZE;
  // Over the control it is placed on.
  SetWindowPos(window_, HWND_TOP, rect.x, rect.y, rect.width, rect.height, flags);
  // For an embedded dialog the handler's initialisation runs here, after placement, not in
  // WM_INITDIALOG, so it sees the final position.
  handler_.OnInitDialog(*this);
  // A handler that ended the dialog during initialisation leaves it hidden; SW_SHOWNA shows it
  // without taking activation from the parent.
  if (!ended_) ShowWindow(window_, SW_SHOWNA);
  return true;
}

INT_PTR CALLBACK Win32Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before WM_INITDIALOG find no pointer in DWLP_USER and get FALSE, the
  // dialog manager's default handling.
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<Win32Dialog*>(lParam);
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    dialog->Initialise(window);
    if (!dialog->IsEmbedded()) {
      dialog->handler_.OnInitDialog(*dialog);
      if (dialog->ended_) ::EndDialog(window, dialog->result_);
    }
    // TRUE lets the dialog manager give the focus to the first control that takes it.
    return TRUE;
  }
  auto* dialog = reinterpret_cast<Win32Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
  return dialog != nullptr ? dialog->Handle(message, wParam, lParam) : FALSE;
}

void Win32Dialog::Initialise(HWND window) {
  window_ = window;
  for (const window::ControlTemplate& source : template_.controls) {
    Control control;
    control.source = source;
    control.window = GetDlgItem(window, source.id);
    // A template control that the window lacks is left out of controls_, so every later call on
    // that id does nothing.
    if (control.window == nullptr) continue;
    switch (source.kind) {
      case ControlKind::Edit:
        // The user's typing stops at the limit; texts the program sets are never cut.
        if (source.textLimit > 0)
          SendMessageW(control.window, EM_SETLIMITTEXT, source.textLimit, 0);
        break;
      case ControlKind::ProgressBar:
        // 0 to 100 until SetProgressRange sets the real bounds.
        SendMessageW(control.window, PBM_SETRANGE32, 0, 100);
        break;
      case ControlKind::Link:
        // The markup is kept as written; the control shows the text SysLinkMarkup derives from it,
        // while Text and link clicks use the markup itself.
        control.markup = source.text;
        break;
      case ControlKind::RingSurface:
        control.ring = std::make_unique<Win32RingSurface>(control.window);
        break;
      default:
        break;
    }
    controls_[source.id] = std::move(control);
  }
  // Stacked as every layer stacks them (control_stacking.h): Windows takes the tab order from
  // the top down, so the controls that take input come first in template order.
  HWND above = HWND_TOP;
  // If StackingOrder gives a, b, c, the loop puts c on top, b under it and a under b, so tabbing
  // visits c, b, a.
  std::vector<int> order = window::StackingOrder(template_);
  std::reverse(order.begin(), order.end());
  for (const int id : order) {
    const Control* control = Find(id);
    if (control == nullptr) continue;
    SetWindowPos(control->window, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    above = control->window;
  }
}

INT_PTR Win32Dialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message in the private range except the device message goes to OnMessage, with wParam
  // and lParam cut to 32 bits.
  if (message >= kFirstPostable && message <= kLastPostable && message != kDeviceChangeMessage) {
    if (!ended_) {
      handler_.OnMessage(*this, message, static_cast<uint32_t>(wParam),
                         static_cast<int32_t>(lParam));
    }
    return TRUE;
  }
  switch (message) {
    case kDeviceChangeMessage:
      if (!ended_) handler_.OnDeviceChange(*this);
      return TRUE;
    case WM_DEVICECHANGE:
      // Only arrivals, completed removals and node changes are passed on; posting puts them in the
      // queue behind events posted earlier.
      if (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE ||
          wParam == DBT_DEVNODES_CHANGED) {
        PostDeviceChange();
      }
      // A dialog procedure returns its real result through DWLP_MSGRESULT; TRUE grants any query
      // that comes with WM_DEVICECHANGE.
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_COMMAND: {
      // Only clicks; other control notifications fall to the default handling. Enter and Esc also
      // arrive as BN_CLICKED, with no control handle.
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      const int id = LOWORD(wParam);
      const HWND from = reinterpret_cast<HWND>(lParam);
      // Enter reaches the default push button also while it is hidden or disabled (the product
      // hides the engineering controls): a button the user can neither see nor use does
      // nothing.
      const HWND button = from != nullptr ? from : GetDlgItem(window_, id);
      // The button's own style: the dialog itself may not be shown yet.
      if (button != nullptr &&
          ((GetWindowLongW(button, GWL_STYLE) & WS_VISIBLE) == 0 || !IsWindowEnabled(button))) {
        return TRUE;
      }
      // Enter on a push button of an embedded dialog comes to the dialog that runs the
      // keyboard: it is that dialog's button's click.
      if (from != nullptr && GetParent(from) != window_) {
        // A child not found in children_ falls through to this dialog's own Command.
        for (const auto& child : children_) {
          if (child->window_ == GetParent(from)) {
            child->Command(id);
            return TRUE;
          }
        }
      }
      Command(id);
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Any control that is not a link, and any notification but a click or Enter, gets FALSE and
      // default handling.
      const Control* control = Find(static_cast<int>(header->idFrom));
      if (control == nullptr || control->source.kind != ControlKind::Link ||
          (header->code != NM_CLICK && header->code != NM_RETURN)) {
        return FALSE;
      }
      // The URL comes from the stored markup, not from the text the control shows.
      const window::LinkMarkup link = window::ParseLinkMarkup(control->markup);
      if (!ended_) handler_.OnLinkClick(*this, control->source.id, link.url);
      return TRUE;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // The dialog and its texts, check boxes and group boxes on the dialog face.
      SetBkColor(reinterpret_cast<HDC>(wParam), kDialogFace);
      return reinterpret_cast<INT_PTR>(DialogFaceBrush());
    case WM_TIMER:
      if (!ended_) handler_.OnTimer(*this, static_cast<int>(wParam));
      return TRUE;
    case WM_PAINT:
      // Returning TRUE keeps the dialog manager from painting over what Paint leaves.
      Paint();
      return TRUE;
    case WM_DESTROY:
      // Clearing the handle lets ListenForDeviceChanges register again; FALSE leaves the rest of
      // WM_DESTROY to the default handling.
      if (deviceNotification_ != nullptr) UnregisterDeviceNotification(deviceNotification_);
      deviceNotification_ = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

void Win32Dialog::Paint() {
  RECT client{};
  RECT update{};
  GetClientRect(window_, &client);
  // The update region must be read before BeginPaint, which validates it. Invalidate marks the
  // whole client area, so whole is true; a window moved off part of the dialog marks only part of
  // it. With nothing invalid, GetUpdateRect returns FALSE and whole is false.
  const bool whole = GetUpdateRect(window_, &update, FALSE) && update.left <= client.left &&
                     update.top <= client.top && update.right >= client.right &&
                     update.bottom >= client.bottom;
  PAINTSTRUCT paint;
  BeginPaint(window_, &paint);
  EndPaint(window_, &paint);
  // Only a repaint of the whole window erases the rings, as the handler expects; the surfaces'
  // own windows are painted first, so that what the handler draws stays.
  if (!whole || ended_) return;
  for (auto& [id, control] : controls_) {
    if (control.ring == nullptr) continue;
    // UpdateWindow paints the erased surface at once, before OnPaint draws on it, so no later
    // paint of the surface wipes the handler's drawing.
    control.ring->Erase();
    UpdateWindow(control.window);
  }
  handler_.OnPaint(*this);
}

void Win32Dialog::Command(int controlId) {
  if (ended_) return;
  // The handler decides first; only an OK or Cancel id it did not take ends the dialog, with that
  // id as the result.
  const bool taken = handler_.OnCommand(*this, controlId);
  if (!taken && (controlId == window::kResultOk || controlId == window::kResultCancel)) {
    EndDialog(controlId);
  }
}

// Null for ids that are not in the template or that have no window.
Win32Dialog::Control* Win32Dialog::Find(int controlId) {
  const auto it = controls_.find(controlId);
  return it == controls_.end() ? nullptr : &it->second;
}

const Win32Dialog::Control* Win32Dialog::Find(int controlId) const {
  const auto it = controls_.find(controlId);
  return it == controls_.end() ? nullptr : &it->second;
}

HWND Win32Dialog::ControlHandle(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr ? control->window : nullptr;
}

void Win32Dialog::ListenForDeviceChanges() {
  // Registers once per window, for every device interface class; later calls do nothing until
  // WM_DESTROY clears the handle.
  if (window_ == nullptr || deviceNotification_ != nullptr) return;
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof(filter);
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  deviceNotification_ = RegisterDeviceNotificationW(
      window_, &filter, DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
}

void Win32Dialog::SetText(int controlId, std::string_view text) {
  Control* control = Find(controlId);
  if (control == nullptr) return;
  if (control->source.kind == ControlKind::Link) {
    control->markup = std::string(text);
    SetWindowTextW(control->window, SysLinkMarkup(control->markup).c_str());
    return;
  }
  SetWindowTextW(control->window, Wide(text).c_str());
}

std::string Win32Dialog::Text(int controlId) const {
  const Control* control = Find(controlId);
  if (control == nullptr) return {};
  if (control->source.kind == ControlKind::Link) return control->markup;
  // One extra character for the terminator; GetWindowTextW returns the number copied, 0 when the
  // text is empty or the call fails, and the resize drops the terminator.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control->window)) + 1, L'\0');
  const int length = GetWindowTextW(control->window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(std::max(length, 0)));
  return Utf8(text);
}

void Win32Dialog::SetChecked(int controlId, bool checked) {
  const Control* control = Find(controlId);
  // Only check boxes; the call is ignored for other kinds.
  if (control == nullptr || control->source.kind != ControlKind::CheckBox) return;
  SendMessageW(control->window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32Dialog::IsChecked(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr && control->source.kind == ControlKind::CheckBox &&
         SendMessageW(control->window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Dialog::Show(int controlId, bool visible) {
  if (const Control* control = Find(controlId)) {
    // SW_SHOWNA shows the control without activating it.
    ShowWindow(control->window, visible ? SW_SHOWNA : SW_HIDE);
  }
}

bool Win32Dialog::IsVisible(int controlId) const {
  const Control* control = Find(controlId);
  // Tests the control's own style bit, so the answer holds while the dialog itself is still
  // hidden.
  return control != nullptr && (GetWindowLongW(control->window, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32Dialog::Enable(int controlId, bool enabled) {
  if (const Control* control = Find(controlId)) EnableWindow(control->window, enabled);
}

bool Win32Dialog::IsEnabled(int controlId) const {
  const Control* control = Find(controlId);
  return control != nullptr && IsWindowEnabled(control->window);
}

void Win32Dialog::Move(int controlId, const window::PixelRect& rect) {
  if (const Control* control = Find(controlId)) {
    SetWindowPos(control->window, nullptr, rect.x, rect.y, rect.width, rect.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

window::PixelRect Win32Dialog::Rect(int controlId) const {
  const Control* control = Find(controlId);
  if (control == nullptr) return {};
  RECT rect{};
  GetWindowRect(control->window, &rect);
  // Maps screen coordinates to the dialog's client coordinates, the ones Move takes.
  MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&rect), 2);
  return ToPixelRect(rect);
}

void Win32Dialog::SetFont(int controlId, const window::FontDescription& font) {
  Control* control = Find(controlId);
  if (control == nullptr) return;
  const int dpi = static_cast<int>(GetDpiForWindow(window_));
  // A negative height asks for the character height in pixels: tenths × dpi ÷ 720. Example: 90
  // tenths (9 pt) at 96 dpi gives 90 × 96 / 720 = 12 pixels, at 144 dpi 18.
  const HFONT made =
      CreateFontW(-MulDiv(font.pointSizeTenths, dpi, 720), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                  FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(font.face).c_str());
  if (made == nullptr) return;
  SendMessageW(control->window, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
  // The old font is deleted only after the control has switched to the new one.
  if (control->font != nullptr) DeleteObject(control->font);
  control->font = made;
}

void Win32Dialog::SetProgressRange(int controlId, int low, int high) {
  const Control* control = Find(controlId);
  if (control == nullptr || control->source.kind != ControlKind::ProgressBar) return;
  // PBM_SETRANGE32 takes 32-bit bounds, so totals above 65,535 fit.
  SendMessageW(control->window, PBM_SETRANGE32, static_cast<WPARAM>(low), high);
}

void Win32Dialog::SetProgressPosition(int controlId, int position) {
  const Control* control = Find(controlId);
  if (control == nullptr || control->source.kind != ControlKind::ProgressBar) return;
  SendMessageW(control->window, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void Win32Dialog::SetPicture(int controlId, const window::Picture& picture, int size) {
  Control* control = Find(controlId);
  if (control == nullptr || control->source.kind != ControlKind::Icon) return;
  const HICON icon = LoadPicture(picture, size);
  if (icon == nullptr) return;
  SendMessageW(control->window, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
  // The old icon is destroyed only after the control holds the new one.
  if (control->picture != nullptr) DestroyIcon(control->picture);
  control->picture = icon;
  // The picture keeps its own size, and the control's top left corner stays.
  SetWindowPos(control->window, nullptr, 0, 0, size, size,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

window::RingSurface* Win32Dialog::Ring(int controlId) {
  Control* control = Find(controlId);
  return control != nullptr ? control->ring.get() : nullptr;
}

void Win32Dialog::SetWindowIcon(const std::vector<window::Picture>& sizes) {
  if (sizes.empty() || window_ == nullptr) return;
  // Nearest width, and the strict < keeps the first of equals: with 256, 128, 64, 48, 32 and 16, a
  // small icon size of 20 picks 16 (4 away, against 12).
  auto closest = [&sizes](int wanted) {
    const window::Picture* best = &sizes.front();
    for (const window::Picture& picture : sizes) {
      if (std::abs(picture.width - wanted) < std::abs(best->width - wanted)) best = &picture;
    }
    return best;
  };
  const int big = GetSystemMetrics(SM_CXICON);
  const int small = GetSystemMetrics(SM_CXSMICON);
  const HICON bigIcon = LoadPicture(*closest(big), big);
  const HICON smallIcon = LoadPicture(*closest(small), small);
  if (bigIcon != nullptr) {
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    // Kept for the destructor; each call adds its icons to the list.
    windowIcons_.push_back(bigIcon);
  }
  if (smallIcon != nullptr) {
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    windowIcons_.push_back(smallIcon);
  }
}

void Win32Dialog::SetTitle(std::string_view title) {
  SetWindowTextW(window_, Wide(title).c_str());
}

std::string Win32Dialog::Title() const {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
  const int length = GetWindowTextW(window_, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(std::max(length, 0)));
  return Utf8(text);
}

void Win32Dialog::Resize(const window::PixelSize& size) {
  SetWindowPos(window_, nullptr, 0, 0, size.width, size.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Dialog::MoveTo(int x, int y) {
  SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

window::PixelSize Win32Dialog::Size() const {
  RECT rect{};
  GetWindowRect(window_, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

double Win32Dialog::ScaleFactor() const {
  return window::ScaleFactorFromDpi(static_cast<int>(GetDpiForWindow(window_)));
}

void Win32Dialog::Invalidate() {
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Win32Dialog::EndDialog(int result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
  if (window_ == nullptr) return;
  // An embedded dialog has no modal loop to end; ended_ alone stops its events, and its window
  // stays until the destructor. Before a window exists only the result is recorded.
  if (!IsEmbedded()) ::EndDialog(window_, result);
}

void Win32Dialog::SetTimer(int timerId, uint32_t intervalMs) {
  ::SetTimer(window_, static_cast<UINT_PTR>(timerId), intervalMs, nullptr);
}

void Win32Dialog::KillTimer(int timerId) {
  ::KillTimer(window_, static_cast<UINT_PTR>(timerId));
}

void Win32Dialog::Post(uint32_t message, uint32_t wParam, int32_t lParam) {
  // Takes only the messages Handle forwards to OnMessage, so a caller cannot post the device
  // message.
  if (message < kFirstPostable || message > kLastPostable || message == kDeviceChangeMessage) {
    return;
  }
  PostMessageW(window_, message, wParam, lParam);
}

void Win32Dialog::PostDeviceChange() {
  PostMessageW(window_, kDeviceChangeMessage, 0, 0);
}

window::DialogResult Win32Dialog::ShowMessageBox(const window::MessageBoxRequest& request) {
  UINT flags = request.buttons == window::MessageBoxButtons::OkCancel ? MB_OKCANCEL : MB_OK;
  if (request.warningIcon) flags |= MB_ICONWARNING;
  const int answer =
      MessageBoxW(window_, Wide(request.text).c_str(), Wide(request.caption).c_str(), flags);
  // Any answer but OK, closing the box with Esc included, counts as cancel.
  return answer == IDOK ? window::kResultOk : window::kResultCancel;
}

std::optional<std::string> Win32Dialog::ShowOpenFileDialog(std::string_view filter) {
  // Pairs of description and patterns, each closed by a null, the list by another.
  std::wstring filters;
  for (const window::FileFilter& pair : window::ParseFileFilter(filter)) {
    filters += Wide(pair.description);
    filters += L'\0';
    for (size_t i = 0; i < pair.patterns.size(); ++i) {
      if (i > 0) filters += L';';
      filters += Wide(pair.patterns[i]);
    }
    filters += L'\0';
  }
  // A second null closes the list.
  filters += L'\0';
  // Room for the longest extended-length path, 32,767 characters and the null.
  std::wstring path(32768, L'\0');
  OPENFILENAMEW request{};
  request.lStructSize = sizeof(request);
  request.hwndOwner = window_;
  request.lpstrFilter = filters.c_str();
  request.lpstrFile = path.data();
  request.nMaxFile = static_cast<DWORD>(path.size());
  // OFN_NOCHANGEDIR keeps the process's current directory, which the success sequence's dump path
  // is built from.
  request.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&request)) return std::nullopt;
  // The dialog writes a null-terminated path into the buffer; the rest is cut.
  path.resize(wcslen(path.c_str()));
  return Utf8(path);
}

int Win32Dialog::RunModalChild(const window::DialogTemplate& dialog,
                               window::DialogHandler& handler) {
  Win32Dialog child(dialog, handler);
  // Owned by this window, which stays disabled until the child's loop ends.
  return child.RunModal(window_);
}

window::DialogWindow* Win32Dialog::CreateChild(const window::DialogTemplate& dialog,
                                               window::DialogHandler& handler,
                                               const window::PixelRect& rect) {
  auto child = std::make_unique<Win32Dialog>(dialog, handler);
  if (!child->CreateEmbedded(window_, rect)) return nullptr;
  // children_ owns the child; the returned pointer stays valid until this dialog is destroyed.
  children_.push_back(std::move(child));
  return children_.back().get();
}

void Win32Dialog::OpenUrl(std::string_view url) {
  // The dialogs write addresses without a scheme ("www.tavelin.com/downloads"); the maker's
  // pages are served over https.
  std::wstring address = Wide(url);
  if (address.find(L"://") == std::wstring::npos && address.rfind(L"mailto:", 0) != 0) {
    address = L"https://" + address;
  }
  // Opens the address with the system's default handler; the result is not checked.
  ShellExecuteW(window_, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace ui::win32
