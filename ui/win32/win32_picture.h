#pragma once
// Pictures of the window layer as Windows icons.

#include <windows.h>

#include "ui/window/picture.h"

namespace ui::win32 {

// An icon of size × size pixels with the picture's alpha, scaled by averaging the pixels each
// one covers (weighted by their alpha); null when the picture is empty or the icon cannot be
// made. The caller destroys it with DestroyIcon.
HICON MakeIcon(const window::Picture& picture, int size);

// The picture's icon resource of the program at size × size pixels, Windows choosing among the
// resource's images; MakeIcon when the picture names no resource or the program has not got it.
// The caller destroys it with DestroyIcon.
HICON LoadPicture(const window::Picture& picture, int size);

}  // namespace ui::win32
