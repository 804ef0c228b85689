#include "ui/win32/win32_ring_surface.h"

#include <d2d1.h>

#include "ui/win32/win32_dialog_template.h"

namespace ui::win32 {
namespace {

using CreateFactoryFunction = HRESULT(WINAPI*)(D2D1_FACTORY_TYPE, REFIID,
                                               const D2D1_FACTORY_OPTIONS*, void**);

// Direct2D's factory function, or null where d2d1.dll is not there (the GDI stand-in then
// draws). Loaded at run time so that the program starts without it.
CreateFactoryFunction Direct2DFactoryFunction() {
  static const CreateFactoryFunction function = [] {
    const HMODULE library = LoadLibraryW(L"d2d1.dll");
    if (library == nullptr) return CreateFactoryFunction{};
    return reinterpret_cast<CreateFactoryFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "D2D1CreateFactory")));
  }();
  return function;
}

D2D1_COLOR_F ToD2DColour(const window::Colour& colour) {
  return {colour.red, colour.green, colour.blue, colour.alpha};
}

COLORREF ToColorRef(const window::Colour& colour) {
  auto component = [](float value) {
    return static_cast<BYTE>(value <= 0 ? 0 : value >= 1 ? 255 : value * 255 + 0.5f);
  };
  return RGB(component(colour.red), component(colour.green), component(colour.blue));
}

template <typename Interface>
void Release(Interface*& pointer) {
  if (pointer != nullptr) pointer->Release();
  pointer = nullptr;
}

// The brush the dialog gives the surface's window for its background (on context).
HBRUSH DialogBackground(HWND window, HDC context) {
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLORSTATIC,
                                                     reinterpret_cast<WPARAM>(context),
                                                     reinterpret_cast<LPARAM>(window)));
  return brush != nullptr ? brush : GetSysColorBrush(COLOR_3DFACE);
}

LRESULT CALLBACK RingSurfaceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      // The dialog's own background until the ring is drawn: what lay here before (a text
      // moved away, a button hidden) must not stay on the screen.
      const auto context = reinterpret_cast<HDC>(wParam);
      RECT client{};
      GetClientRect(window, &client);
      FillRect(context, &client, DialogBackground(window, context));
      return 1;
    }
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // clicks go to what lies beneath, as on a plain picture
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC context = BeginPaint(window, &paint);
      auto* surface = reinterpret_cast<Win32RingSurface*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (surface != nullptr && context != nullptr) surface->Repaint(context);
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

bool RegisterRingSurfaceClass() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = RingSurfaceProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = kRingSurfaceClass;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

Win32RingSurface::Win32RingSurface(HWND surface)
    : window_(surface), direct2D_(Direct2DFactoryFunction() != nullptr) {
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32RingSurface::~Win32RingSurface() {
  if (IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  ReleaseTarget();
  Release(factory_);
}

void Win32RingSurface::ReleaseTarget() {
  Release(fill_);
  Release(outline_);
  Release(target_);
}

bool Win32RingSurface::MakeResources() {
  if (failed_) return false;
  if (!direct2D_) return true;
  if (target_ != nullptr) return true;
  const wchar_t* failure = nullptr;
  if (factory_ == nullptr &&
      FAILED(Direct2DFactoryFunction()(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory),
                                       nullptr, reinterpret_cast<void**>(&factory_)))) {
    factory_ = nullptr;
    failure = L"Create D2D factory failed!";
  }
  if (failure == nullptr) {
    // The pixel format GDI takes; the default DPI, as a target on the window would have.
    D2D1_RENDER_TARGET_PROPERTIES properties{};
    properties.type = D2D1_RENDER_TARGET_TYPE_DEFAULT;
    properties.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
    properties.usage = D2D1_RENDER_TARGET_USAGE_NONE;
    properties.minLevel = D2D1_FEATURE_LEVEL_DEFAULT;
    if (FAILED(factory_->CreateDCRenderTarget(&properties, &target_))) {
      target_ = nullptr;
      failure = L"Create render target failed!";
    }
  }
  if (failure == nullptr) {
    const D2D1_COLOR_F black{0, 0, 0, 1};
    if (FAILED(target_->CreateSolidColorBrush(&black, nullptr, &outline_))) {
      outline_ = nullptr;
      failure = L"Create outline brush(black) failed!";
    }
  }
  if (failure == nullptr) {
    const D2D1_COLOR_F start{0, 0, 0, 1};
    if (FAILED(target_->CreateSolidColorBrush(&start, nullptr, &fill_))) {
      fill_ = nullptr;
      failure = L"Create linear gradient brush failed!";
    }
  }
  if (failure == nullptr) return true;
  ReleaseTarget();
  failed_ = true;  // before the box: its message loop may paint the surface again
  MessageBoxW(window_, failure, L"Error", MB_OK);
  return false;
}

void Win32RingSurface::BeginDraw() {
  if (batchDepth_++ > 0 || !MakeResources()) return;
  // The paint's own context inside WM_PAINT, else the window's.
  context_ = paintContext_ != nullptr ? paintContext_ : GetDC(window_);
  if (context_ == nullptr || !direct2D_) return;
  RECT client{};
  GetClientRect(window_, &client);
  bound_ = SUCCEEDED(target_->BindDC(context_, &client));
  if (!bound_) return;
  // The ring is drawn in device-independent units: one is a pixel at 96 dots per inch, and the
  // window's own resolution decides (a DC target's default is not the monitor's).
  const auto dpi = static_cast<float>(GetDpiForWindow(window_));
  if (dpi > 0) target_->SetDpi(dpi, dpi);
  target_->BeginDraw();
  // Each binding starts the target on a fresh bitmap, and all of it reaches the window at
  // EndDraw: it first gets what the window shows, the dialog's background or what was drawn
  // since the last Clear.
  DrawClear(cleared_ ? background_ : WindowBackground());
  for (const Dot& dot : dots_) DrawDot(dot);
}

bool Win32RingSurface::EndDraw() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return true;
  if (failed_) return false;
  bool drawn = context_ != nullptr;
  if (direct2D_ && target_ != nullptr && bound_) {
    const HRESULT result = target_->EndDraw(nullptr, nullptr);
    if (result == static_cast<HRESULT>(D2DERR_RECREATE_TARGET)) {
      ReleaseTarget();  // made again at the next drawing
    }
    drawn = drawn && SUCCEEDED(result);
  } else if (direct2D_) {
    drawn = false;
  }
  bound_ = false;
  if (context_ != nullptr && context_ != paintContext_) ReleaseDC(window_, context_);
  context_ = nullptr;
  return drawn;
}

window::Colour Win32RingSurface::WindowBackground() const {
  LOGBRUSH brush{};
  if (GetObjectW(DialogBackground(window_, context_), sizeof(brush), &brush) != sizeof(brush) ||
      brush.lbStyle != BS_SOLID) {
    return {0.94f, 0.94f, 0.94f, 1};
  }
  return {GetRValue(brush.lbColor) / 255.0f, GetGValue(brush.lbColor) / 255.0f,
          GetBValue(brush.lbColor) / 255.0f, 1};
}

void Win32RingSurface::DrawClear(const window::Colour& colour) {
  if (failed_) return;
  if (direct2D_) {
    if (target_ == nullptr || !bound_) return;
    // The whole target filled with the colour: Wine's Clear leaves a bound DC's target black.
    const D2D1_COLOR_F clear = ToD2DColour(colour);
    const D2D1_SIZE_F size = target_->GetSize();
    fill_->SetColor(&clear);
    const D2D1_RECT_F whole{0, 0, size.width, size.height};
    target_->FillRectangle(&whole, fill_);
    return;
  }
  if (context_ == nullptr) return;
  RECT client{};
  GetClientRect(window_, &client);
  const HBRUSH brush = CreateSolidBrush(ToColorRef(colour));
  FillRect(context_, &client, brush);
  DeleteObject(brush);
}

void Win32RingSurface::DrawDot(const Dot& dot) {
  if (failed_) return;
  if (direct2D_) {
    if (target_ == nullptr || !bound_) return;
    const D2D1_COLOR_F colour = ToD2DColour(dot.colour);
    fill_->SetColor(&colour);
    const D2D1_ELLIPSE ellipse{{dot.centreX, dot.centreY}, dot.radiusX, dot.radiusY};
    target_->FillEllipse(&ellipse, fill_);
    return;
  }
  if (context_ == nullptr) return;
  // Device-independent units to the window's pixels.
  const float scale = static_cast<float>(GetDpiForWindow(window_)) / USER_DEFAULT_SCREEN_DPI;
  const HBRUSH brush = CreateSolidBrush(ToColorRef(dot.colour));
  const HGDIOBJ oldBrush = SelectObject(context_, brush);
  const HGDIOBJ oldPen = SelectObject(context_, GetStockObject(NULL_PEN));
  Ellipse(context_, static_cast<int>((dot.centreX - dot.radiusX) * scale),
          static_cast<int>((dot.centreY - dot.radiusY) * scale),
          static_cast<int>((dot.centreX + dot.radiusX) * scale) + 1,
          static_cast<int>((dot.centreY + dot.radiusY) * scale) + 1);
  SelectObject(context_, oldPen);
  SelectObject(context_, oldBrush);
  DeleteObject(brush);
}

void Win32RingSurface::Clear(const window::Colour& colour) {
  BeginDraw();
  dots_.clear();
  background_ = colour;
  cleared_ = true;
  DrawClear(colour);
  EndDraw();
}

void Win32RingSurface::FillEllipse(float centreX, float centreY, float radiusX, float radiusY,
                                   const window::Colour& colour) {
  BeginDraw();
  const Dot dot{centreX, centreY, radiusX, radiusY, colour};
  dots_.push_back(dot);
  DrawDot(dot);
  EndDraw();
}

void Win32RingSurface::Erase() {
  dots_.clear();
  cleared_ = false;
}

void Win32RingSurface::Repaint(HDC paintContext) {
  if (!cleared_ && dots_.empty()) return;
  if (target_ == nullptr && direct2D_) return;  // nothing has been drawn with it yet
  paintContext_ = paintContext;
  BeginDraw();  // Direct2D's batch begins with what is kept
  if (!direct2D_) {
    if (cleared_) DrawClear(background_);
    for (const Dot& dot : dots_) DrawDot(dot);
  }
  EndDraw();
  paintContext_ = nullptr;
}

}  // namespace ui::win32
