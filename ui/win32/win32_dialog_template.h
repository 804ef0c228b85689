#pragma once
// A dialog template of the window layer as the extended in-memory dialog template
// (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX items) that DialogBoxIndirectParamW and
// CreateDialogIndirectParamW take, so that Windows itself maps the dialog units with the
// template's font and creates the controls.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/window/dialog_template.h"

namespace ui::win32 {

// The window class the ring surface is created with (registered by RegisterRingSurfaceClass).
inline constexpr wchar_t kRingSurfaceClass[] = L"TavelinRingSurface";

// The bytes of the template, DWORD-aligned from the vector's start as the dialog functions
// require. Link texts are given in the SysLink control's own markup.
std::vector<uint32_t> BuildDialogTemplate(const window::DialogTemplate& dialog);

// The window style and class a control of the template is made with.
DWORD ControlWindowStyle(const window::ControlTemplate& control);
std::wstring ControlWindowClass(window::ControlKind kind);

// The SysLink markup of a link control's text: the layer's markup with its anchor rewritten
// in the control's form, ampersands and angle brackets outside the anchor left as they stand.
std::wstring SysLinkMarkup(const std::string& markup);

}  // namespace ui::win32
