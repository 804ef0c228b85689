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

LRESULT CALLBACK RingSurfaceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      // The dialog's own background until the ring is drawn: what lay here before (a text
      // moved away, a button hidden) must not stay on the screen.
      const HWND dialog = GetParent(window);
      auto brush = reinterpret_cast<HBRUSH>(
          SendMessageW(dialog, WM_CTLCOLORSTATIC, wParam, reinterpret_cast<LPARAM>(window)));
      if (brush == nullptr) brush = GetSysColorBrush(COLOR_3DFACE);
      RECT client{};
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // clicks go to what lies beneath, as on a plain picture
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      auto* surface = reinterpret_cast<Win32RingSurface*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (surface != nullptr) surface->Repaint();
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
    RECT client{};
    GetClientRect(window_, &client);
    D2D1_RENDER_TARGET_PROPERTIES properties{};
    properties.type = D2D1_RENDER_TARGET_TYPE_DEFAULT;
    properties.pixelFormat = {DXGI_FORMAT_UNKNOWN, D2D1_ALPHA_MODE_UNKNOWN};
    properties.usage = D2D1_RENDER_TARGET_USAGE_NONE;
    properties.minLevel = D2D1_FEATURE_LEVEL_DEFAULT;
    D2D1_HWND_RENDER_TARGET_PROPERTIES onWindow{};
    onWindow.hwnd = window_;
    onWindow.pixelSize = {static_cast<UINT32>(client.right - client.left),
                          static_cast<UINT32>(client.bottom - client.top)};
    onWindow.presentOptions = D2D1_PRESENT_OPTIONS_NONE;
    if (FAILED(factory_->CreateHwndRenderTarget(&properties, &onWindow, &target_))) {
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
  if (direct2D_) {
    target_->BeginDraw();
  } else {
    gdiContext_ = GetDC(window_);
  }
}

bool Win32RingSurface::EndDraw() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return true;
  if (failed_) return false;
  if (!direct2D_) {
    if (gdiContext_ != nullptr) ReleaseDC(window_, gdiContext_);
    gdiContext_ = nullptr;
    return true;
  }
  if (target_ == nullptr) return false;
  const HRESULT result = target_->EndDraw(nullptr, nullptr);
  if (result == static_cast<HRESULT>(D2DERR_RECREATE_TARGET)) {
    ReleaseTarget();  // made again at the next drawing
    return false;
  }
  return SUCCEEDED(result);
}

void Win32RingSurface::DrawClear(const window::Colour& colour) {
  if (failed_) return;
  if (direct2D_) {
    if (target_ == nullptr) return;
    const D2D1_COLOR_F clear = ToD2DColour(colour);
    target_->Clear(&clear);
    return;
  }
  if (gdiContext_ == nullptr) return;
  RECT client{};
  GetClientRect(window_, &client);
  const HBRUSH brush = CreateSolidBrush(ToColorRef(colour));
  FillRect(gdiContext_, &client, brush);
  DeleteObject(brush);
}

void Win32RingSurface::DrawDot(const Dot& dot) {
  if (failed_) return;
  if (direct2D_) {
    if (target_ == nullptr) return;
    const D2D1_COLOR_F colour = ToD2DColour(dot.colour);
    fill_->SetColor(&colour);
    const D2D1_ELLIPSE ellipse{{dot.centreX, dot.centreY}, dot.radiusX, dot.radiusY};
    target_->FillEllipse(&ellipse, fill_);
    return;
  }
  if (gdiContext_ == nullptr) return;
  // Device-independent units to the window's pixels.
  const float scale = static_cast<float>(GetDpiForWindow(window_)) / USER_DEFAULT_SCREEN_DPI;
  const HBRUSH brush = CreateSolidBrush(ToColorRef(dot.colour));
  const HGDIOBJ oldBrush = SelectObject(gdiContext_, brush);
  const HGDIOBJ oldPen = SelectObject(gdiContext_, GetStockObject(NULL_PEN));
  Ellipse(gdiContext_, static_cast<int>((dot.centreX - dot.radiusX) * scale),
          static_cast<int>((dot.centreY - dot.radiusY) * scale),
          static_cast<int>((dot.centreX + dot.radiusX) * scale) + 1,
          static_cast<int>((dot.centreY + dot.radiusY) * scale) + 1);
  SelectObject(gdiContext_, oldPen);
  SelectObject(gdiContext_, oldBrush);
  DeleteObject(brush);
}

void Win32RingSurface::Clear(const window::Colour& colour) {
  dots_.clear();
  background_ = colour;
  cleared_ = true;
  BeginDraw();
  DrawClear(colour);
  EndDraw();
}

void Win32RingSurface::FillEllipse(float centreX, float centreY, float radiusX, float radiusY,
                                   const window::Colour& colour) {
  const Dot dot{centreX, centreY, radiusX, radiusY, colour};
  dots_.push_back(dot);
  BeginDraw();
  DrawDot(dot);
  EndDraw();
}

void Win32RingSurface::Erase() {
  dots_.clear();
  cleared_ = false;
}

void Win32RingSurface::Repaint() {
  if (!cleared_ && dots_.empty()) return;
  if (target_ == nullptr && direct2D_) return;  // nothing has been drawn with it yet
  BeginDraw();
  if (cleared_) DrawClear(background_);
  for (const Dot& dot : dots_) DrawDot(dot);
  EndDraw();
}

}  // namespace ui::win32
