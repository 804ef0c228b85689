#pragma once
// A dialog of the window layer on Windows: the template made into an in-memory dialog
// template, so that Windows' dialog manager creates the controls, maps the dialog units with
// the template's font and runs the keyboard (Enter, Escape, Tab) and the close box.
//
// Messages posted with Post go to the dialog's window as they are (PostMessageW): the engine's
// transfer events arrive as WM_USER+1, in order with the device changes, which travel as a
// message of the layer's own. Only messages from WM_USER up to 0xBFFF can be posted; others
// are dropped. WM_DEVICECHANGE reaching the dialog becomes a device change too.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/win32/win32_ring_surface.h"
#include "ui/window/dialog_handler.h"
#include "ui/window/dialog_window.h"

namespace ui::win32 {

class Win32Dialog final : public window::DialogWindow {
 public:
  Win32Dialog(const window::DialogTemplate& dialog, window::DialogHandler& handler);
  ~Win32Dialog() override;
  Win32Dialog(const Win32Dialog&) = delete;
  Win32Dialog& operator=(const Win32Dialog&) = delete;

  // Runs the dialog modally, owned by owner (null: none); returns the result it ended with,
  // -1 when the dialog could not be made.
  int RunModal(HWND owner);
  // Makes the dialog without a modal run, initialises it and shows it: a template of frame kind
  // Child as a child of parent at rect (parent's client pixels), any other as a window of its
  // own owned by parent at rect (screen pixels); a zero size keeps the template's. False when
  // it could not be made.
  bool CreateEmbedded(HWND parent, const window::PixelRect& rect);

  HWND handle() const { return window_; }
  // The control's window, or null.
  HWND ControlHandle(int controlId) const;
  // Asks Windows for the arrival and removal of every device interface, for a top-level
  // dialog that has no other source of device changes.
  void ListenForDeviceChanges();

  // --- DialogWindow ---
  void SetText(int controlId, std::string_view text) override;
  std::string Text(int controlId) const override;
  void SetChecked(int controlId, bool checked) override;
  bool IsChecked(int controlId) const override;
  void Show(int controlId, bool visible) override;
  bool IsVisible(int controlId) const override;
  void Enable(int controlId, bool enabled) override;
  bool IsEnabled(int controlId) const override;
  void Move(int controlId, const window::PixelRect& rect) override;
  window::PixelRect Rect(int controlId) const override;
  void SetFont(int controlId, const window::FontDescription& font) override;
  void SetProgressRange(int controlId, int low, int high) override;
  void SetProgressPosition(int controlId, int position) override;
  void SetPicture(int controlId, const window::Picture& picture, int size) override;
  window::RingSurface* Ring(int controlId) override;
  void SetWindowIcon(const std::vector<window::Picture>& sizes) override;
  void SetTitle(std::string_view title) override;
  std::string Title() const override;
  void Resize(const window::PixelSize& size) override;
  void MoveTo(int x, int y) override;
  window::PixelSize Size() const override;
  double ScaleFactor() const override;
  void Invalidate() override;
  void EndDialog(int result) override;
  void SetTimer(int timerId, uint32_t intervalMs) override;
  void KillTimer(int timerId) override;
  void Post(uint32_t message, uint32_t wParam, int32_t lParam) override;
  void PostDeviceChange() override;
  window::DialogResult ShowMessageBox(const window::MessageBoxRequest& request) override;
  std::optional<std::string> ShowOpenFileDialog(std::string_view filter) override;
  int RunModalChild(const window::DialogTemplate& dialog, window::DialogHandler& handler) override;
  window::DialogWindow* CreateChild(const window::DialogTemplate& dialog,
                                    window::DialogHandler& handler,
                                    const window::PixelRect& rect) override;
  void OpenUrl(std::string_view url) override;

 private:
  struct Control {
    window::ControlTemplate source;
    HWND window = nullptr;
    std::unique_ptr<Win32RingSurface> ring;
    std::string markup;       // a link control's text as set
    HFONT font = nullptr;     // a font set with SetFont, owned
    HICON picture = nullptr;  // an icon control's picture, owned
  };

  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Initialise(HWND window);
  void Command(int controlId);
  void Paint();
  bool IsEmbedded() const { return template_.frame == window::FrameKind::Child; }
  Control* Find(int controlId);
  const Control* Find(int controlId) const;

  window::DialogTemplate template_;
  window::DialogHandler& handler_;
  HWND window_ = nullptr;
  std::map<int, Control> controls_;
  std::vector<std::unique_ptr<Win32Dialog>> children_;
  std::vector<HICON> windowIcons_;
  HDEVNOTIFY deviceNotification_ = nullptr;
  bool ended_ = false;
  int result_ = -1;
};

}  // namespace ui::win32
