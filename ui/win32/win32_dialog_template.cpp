/*
 * Turns a window-layer dialog template into the bytes of an extended in-memory dialog template.
 * TemplateWriter appends little-endian fields to a byte buffer and packs it into 32-bit words, so
 * the result starts DWORD-aligned. BuildDialogTemplate writes the header from DialogStyle and
 * DialogExtendedStyle, then the font, then one item per control built with ControlWindowStyle,
 * ControlWindowClass and its title text, a link's text first passed through SysLinkMarkup. The
 * dialog manager reads these fields strictly in sequence, so changing the order or width of one
 * field shifts every field after it.
 */
#include "ui/win32/win32_dialog_template.h"

#include <commctrl.h>

#include <cmath>

#include "ui/win32/win32_text.h"
#include "ui/window/link_markup.h"

namespace ui::win32 {
namespace {

using window::ControlKind;

// Appends the template's fields in the order and widths the format has.
class TemplateWriter {
 public:
  // Low byte first, as the format is little-endian: 0x1234 is written as 0x34, then 0x12.
  void Word(uint16_t value) {
    bytes_.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
  }
  // Low word first: 0x00010002 becomes the words 2, then 1.
  void DWord(uint32_t value) {
    Word(static_cast<uint16_t>(value & 0xFFFF));
    Word(static_cast<uint16_t>(value >> 16));
  }
  // Coordinates are signed 16-bit fields; an int outside -32768..32767 keeps only its low 16 bits.
  void Short(int value) { Word(static_cast<uint16_t>(static_cast<int16_t>(value))); }
  void Byte(uint8_t value) { bytes_.push_back(value); }
  // A null-terminated UTF-16 string.
  void String(const std::wstring& text) {
    for (const wchar_t unit : text) Word(static_cast<uint16_t>(unit));
    Word(0);
  }
  // Pads with zero bytes up to the next multiple of four; an already aligned buffer is left
  // unchanged.
  void AlignToDWord() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  // Pads the tail, then packs each group of four bytes little-endian into one word. On
  // little-endian Windows the vector's memory then holds exactly the bytes written, and its data
  // starts DWORD-aligned.
  std::vector<uint32_t> Take() {
    AlignToDWord();
    std::vector<uint32_t> words(bytes_.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) {
      words[i] = static_cast<uint32_t>(bytes_[4 * i]) |
                 static_cast<uint32_t>(bytes_[4 * i + 1]) << 8 |
                 static_cast<uint32_t>(bytes_[4 * i + 2]) << 16 |
                 static_cast<uint32_t>(bytes_[4 * i + 3]) << 24;
    }
    return words;
  }

 private:
  std::vector<uint8_t> bytes_;
};

DWORD DialogStyle(const window::DialogTemplate& dialog) {
  // DS_SETFONT tells the dialog manager that the header carries the font fields after the caption;
  // BuildDialogTemplate always writes those fields, so this flag must stay.
  DWORD style = DS_SETFONT;
  switch (dialog.frame) {
    // Captioned frames get a title bar, system menu and minimise box and are centred; Popup frames
    // are centred with no caption or system menu.
    case window::FrameKind::Captioned:
      style |= WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_CENTER;
      break;
    case window::FrameKind::Popup:
      style |= WS_POPUP | DS_CENTER;
      break;
    case window::FrameKind::Child:
      // Shown once its handler has initialised it; tabbing runs on into its controls.
      style |= WS_CHILD | DS_CONTROL;
      break;
  }
  return style;
}

DWORD DialogExtendedStyle(const window::DialogTemplate& dialog) {
  DWORD style = 0;
  if (dialog.appWindow) style |= WS_EX_APPWINDOW;
  if (dialog.frame == window::FrameKind::Child) style |= WS_EX_CONTROLPARENT;
  return style;
}

DWORD StaticAlignment(uint32_t style) {
  // A single line centred vertically: the static's image centring does it for text too.
  if ((style & window::kVerticallyCentred) != 0) return SS_LEFT | SS_CENTERIMAGE;
  // The flags are tested in this order, so vertical centring overrides horizontal centring, and
  // centring overrides right alignment.
  if ((style & window::kCentred) != 0) return SS_CENTER;
  if ((style & window::kRightAligned) != 0) return SS_RIGHT;
  return SS_LEFT;
}

}  // namespace

std::wstring ControlWindowClass(ControlKind kind) {
  switch (kind) {
    case ControlKind::Static:
    case ControlKind::Icon:
      return L"Static";
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::GroupBox:
      return L"Button";
    case ControlKind::Edit:
      return L"Edit";
    case ControlKind::ProgressBar:
      return PROGRESS_CLASSW;
    case ControlKind::Link:
      return WC_LINK;
    case ControlKind::RingSurface:
      return kRingSurfaceClass;
  }
  // Reached only for a kind value outside the enumerators handled above.
  return L"Static";
}

DWORD ControlWindowStyle(const window::ControlTemplate& control) {
  // Where controls overlap, the one higher in the stacking order shows (control_stacking.h).
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  const uint32_t given = control.style;
  // Each common layer flag maps to one window style bit; the kind-specific flags are read in the
  // switch below.
  if ((given & window::kVisible) != 0) style |= WS_VISIBLE;
  if ((given & window::kDisabled) != 0) style |= WS_DISABLED;
  if ((given & window::kTabStop) != 0) style |= WS_TABSTOP;
  if ((given & window::kBorder) != 0) style |= WS_BORDER;
  switch (control.kind) {
    case ControlKind::Static:
      // Texts are shown as they are: an ampersand is not a mnemonic.
      style |= StaticAlignment(given) | SS_NOPREFIX;
      if ((given & window::kSunken) != 0) style |= SS_SUNKEN;
      break;
    case ControlKind::Icon:
      // SS_REALSIZEIMAGE shows the icon at its own size rather than stretching it to the system
      // icon metrics.
      style |= SS_ICON | SS_REALSIZEIMAGE;
      break;
    case ControlKind::PushButton:
      style |= (given & window::kDefaultButton) != 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      break;
    case ControlKind::CheckBox:
      // BS_AUTOCHECKBOX makes the button toggle its own check state on each click.
      style |= BS_AUTOCHECKBOX;
      break;
    case ControlKind::GroupBox:
      style |= BS_GROUPBOX;
      break;
    case ControlKind::Edit:
      style |= ES_LEFT;
      if ((given & window::kAutoHorizontalScroll) != 0) style |= ES_AUTOHSCROLL;
      break;
    case ControlKind::ProgressBar:
    case ControlKind::Link:
    case ControlKind::RingSurface:
      break;
  }
  return style;
}

std::wstring SysLinkMarkup(const std::string& markup) {
  const window::LinkMarkup link = window::ParseLinkMarkup(markup);
  // Without an anchor, only link.before is converted.
  if (!link.hasAnchor) return Wide(link.before);
  return Wide(link.before) + L"<a href=\"" + Wide(link.url) + L"\">" + Wide(link.anchorText) +
         L"</a>" + Wide(link.after);
}

std::vector<uint32_t> BuildDialogTemplate(const window::DialogTemplate& dialog) {
  TemplateWriter out;
  out.Word(1);       // dlgVer
  out.Word(0xFFFF);  // signature: the extended form
  out.DWord(0);      // helpID
  out.DWord(DialogExtendedStyle(dialog));
  out.DWord(DialogStyle(dialog));
  // A 16-bit count, which must equal the number of items written in the loop below.
  out.Word(static_cast<uint16_t>(dialog.controls.size()));
  // The dialog's position is zero here; DS_CENTER or the caller sets where it appears.
  out.Short(0);
  out.Short(0);
  out.Short(dialog.width);
  out.Short(dialog.height);
  out.Word(0);  // no menu
  out.Word(0);  // the dialog class
  out.String(Wide(dialog.caption));
  // The font: whole points, as the format keeps them.
  out.Word(static_cast<uint16_t>(std::lround(dialog.font.pointSizeTenths / 10.0)));
  out.Word(dialog.font.bold ? FW_BOLD : FW_NORMAL);
  out.Byte(0);  // not italic
  // Italic and charset take one byte each, so the face name that follows stays on a 2-byte
  // boundary.
  out.Byte(DEFAULT_CHARSET);
  out.String(Wide(dialog.font.face));
  for (const window::ControlTemplate& control : dialog.controls) {
    // Each DLGITEMTEMPLATEEX must start on a DWORD boundary, but the strings before it can end on
    // any even offset.
    out.AlignToDWord();
    out.DWord(0);  // helpID
    // Only a sunken edit gets the client-edge border here; for statics, kSunken is handled through
    // ControlWindowStyle instead.
    out.DWord(control.kind == ControlKind::Edit && (control.style & window::kSunken) != 0
                  ? WS_EX_CLIENTEDGE
                  : 0);
    out.DWord(ControlWindowStyle(control));
    out.Short(control.rect.x);
    out.Short(control.rect.y);
    out.Short(control.rect.width);
    out.Short(control.rect.height);
    // The extended item stores the id as a full DWORD.
    out.DWord(static_cast<uint32_t>(control.id));
    out.String(ControlWindowClass(control.kind));
    // Icon, progress and ring controls get an empty title whatever their template text is; a
    // link's text is rewritten in SysLink markup.
    switch (control.kind) {
      case ControlKind::Link:
        out.String(SysLinkMarkup(control.text));
        break;
      case ControlKind::Icon:
      case ControlKind::ProgressBar:
      case ControlKind::RingSurface:
        out.String(L"");
        break;
      default:
        out.String(Wide(control.text));
        break;
    }
    out.Word(0);  // no creation data
  }
  return out.Take();
}

}  // namespace ui::win32
