#pragma once
// The ring surface on Windows: a child window that paints nothing of its own, drawn on with
// Direct2D through a render target bound to the window's device context for each batch
// (ID2D1DCRenderTarget; in WM_PAINT the paint's own context), so that what it draws reaches the
// screen through GDI as the dialog's other controls do: Wine presents nothing of a render
// target on a child window's own surface. Direct2D's resources are made at the first drawing: the
// factory, the render target, the black outline brush and the brush the dots are filled with;
// the first that cannot be made is reported in a message box owned by the surface's window,
// captioned "Error", and nothing is drawn. Where Direct2D itself is missing (no d2d1.dll) the
// surface draws with GDI instead.
//
// What was drawn since the last Clear is kept, so that a repaint of the surface's own window
// shows it again; Erase forgets it, as a repaint of the whole dialog erases the ring.

#include <windows.h>

#include <vector>

#include "ui/window/ring_surface.h"

struct ID2D1Factory;
struct ID2D1DCRenderTarget;
struct ID2D1SolidColorBrush;

namespace ui::win32 {

// Registers the surface's window class once per process; false when it cannot be.
bool RegisterRingSurfaceClass();

class Win32RingSurface final : public window::RingSurface {
 public:
  explicit Win32RingSurface(HWND surface);
  ~Win32RingSurface() override;
  Win32RingSurface(const Win32RingSurface&) = delete;
  Win32RingSurface& operator=(const Win32RingSurface&) = delete;

  void Clear(const window::Colour& colour) override;
  void FillEllipse(float centreX, float centreY, float radiusX, float radiusY,
                   const window::Colour& colour) override;
  void BeginDraw() override;
  bool EndDraw() override;

  // The dialog was repainted with its background: what was drawn is gone.
  void Erase();
  // The surface's window needs painting: draws again what is kept on paintContext, the
  // context BeginPaint gave.
  void Repaint(HDC paintContext);
  // Whether it draws with Direct2D (false: the GDI stand-in).
  bool UsesDirect2D() const { return direct2D_; }

 private:
  struct Dot {
    float centreX, centreY, radiusX, radiusY;
    window::Colour colour;
  };
  // Makes what is missing; false when a resource could not be made (reported once).
  bool MakeResources();
  void ReleaseTarget();
  // The colour the dialog erases the surface's window with.
  window::Colour WindowBackground() const;
  void DrawClear(const window::Colour& colour);
  void DrawDot(const Dot& dot);

  HWND window_;
  bool direct2D_ = true;
  bool failed_ = false;  // a resource could not be made: nothing is drawn any more
  ID2D1Factory* factory_ = nullptr;
  ID2D1DCRenderTarget* target_ = nullptr;
  ID2D1SolidColorBrush* outline_ = nullptr;
  ID2D1SolidColorBrush* fill_ = nullptr;
  int batchDepth_ = 0;
  HDC context_ = nullptr;       // what a batch draws on
  HDC paintContext_ = nullptr;  // BeginPaint's, while a WM_PAINT repaints
  bool bound_ = false;          // the render target is bound to context_

  bool cleared_ = false;
  window::Colour background_;
  std::vector<Dot> dots_;
};

}  // namespace ui::win32
