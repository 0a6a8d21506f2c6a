// The calls of Mindmirror's platform layer: window manager, message loop,
// graphics device interface, registry and shell. Screen code includes only
// this header; back-ends plug in underneath through platform/backend.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace platform {

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSW {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  const char16_t* lpszMenuName = nullptr;
  const char16_t* lpszClassName = nullptr;
};

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
};

struct LOGFONTW {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char16_t lfFaceName[32] = {};
};

// The module handle of the running program; bitmaps and icons load from it.
HINSTANCE GetModuleHandleW(const char16_t* name);

// --- Window manager -------------------------------------------------------
int GetSystemMetrics(int index);
int MessageBoxW(HWND owner, const char16_t* text, const char16_t* caption, UINT type);
HWND FindWindowW(const char16_t* className, const char16_t* windowName);
BOOL SetForegroundWindow(HWND window);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL SHFullScreen(HWND window, DWORD state);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
HICON LoadIconW(HINSTANCE instance, int id);
HGDIOBJ GetStockObject(int index);
BOOL RegisterClassW(const WNDCLASSW* windowClass);
HWND CreateWindowExW(DWORD exStyle, const char16_t* className, const char16_t* windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
void Sleep(DWORD milliseconds);
BOOL ShowWindow(HWND window, int command);
BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posts a message that is handled once nothing else is waiting: after the
// posted messages, the quit and the paints, and after the screen has been
// shown. The same message waiting so already is not posted twice.
BOOL PostIdleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND window);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// Moves the pixels of the client rectangle scroll by dx, dy (only those
// that stay inside it) and, with SW_INVALIDATE, invalidates what they
// uncover. An area of scroll still waiting to be painted is invalidated
// whole instead. Returns FALSE when nothing could be moved.
constexpr UINT SW_INVALIDATE = 0x0002;
BOOL ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, UINT flags);

// --- Graphics device interface --------------------------------------------
HBITMAP LoadBitmapW(HINSTANCE instance, int id);
// LoadBitmapW in a language: the language's own version of the bitmap (its
// words in that language) where it has one, else the program's.
HBITMAP LoadLanguageBitmap(HINSTANCE instance, int id, std::string_view language);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(int style, int width, COLORREF colour);
HFONT CreateFontIndirectW(const LOGFONTW* font);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop);
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                      int srcWidth, int srcHeight, COLORREF key);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
BOOL Polyline(HDC dc, const POINT* points, int count);
// The same shapes in colours given directly, with no pen or brush to make
// and select: a rectangle filled (as Rectangle with a null pen), a line of
// a solid pen from one point to another (the last left out, as Polyline),
// a rounded rectangle outlined and filled (as RoundRect with a solid pen
// and brush). Each is clipped to the context's clip as it is drawn.
BOOL FillSolidRect(HDC dc, const RECT* rect, COLORREF colour);
BOOL SolidLine(HDC dc, POINT from, POINT to, int width, COLORREF colour);
BOOL SolidRoundRect(HDC dc, const RECT* rect, SIZE corner, int penWidth, COLORREF penColour, COLORREF fill);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
// Whether any pixel of the rectangle (client coordinates) lies inside the
// context's clip, so that drawing there can show.
BOOL RectVisible(HDC dc, const RECT* rect);
// Draws text (length -1: up to the first 0 unit) into the rectangle, clipped
// to it; returns the height of the drawn text.
int DrawTextW(HDC dc, const char16_t* text, int length, RECT* rect, UINT format);
BOOL GetTextExtentExPointW(HDC dc, const char16_t* text, int length, int maxExtent, int* fit,
                           int* dx, SIZE* size);
// While the overflow log of the back-ends is on: notes the text, one line
// in the font, as not fitting the box (client coordinates) when it is
// wider, for a text drawn across a box it belongs on (a title on its tab).
// Draws nothing.
void NoteTextBeyond(HDC dc, HFONT font, std::u16string_view text, const RECT& box);

// --- Kept layer --------------------------------------------------------------
// The bottom layer of what a screen shows that stays the same while it is
// shown (its background and pictures), kept as pixels once drawn, so that
// later paints copy it instead of drawing it again. One layer is kept at a
// time, named by the caller's key for what it shows; the screen's size and
// the window's place are part of the name too.
// DrawKeptLayer copies the kept layer into the context's clip, as what its
// drawing did, when it has that key; otherwise it returns FALSE and the
// caller draws the layer between BeginKeptLayer and EndKeptLayer, which
// keep it if the clip covers the whole screen. The logs of drawn texts and
// of the screen hear of a copy as of the drawing; while the log of texts
// that did not fit is on, a layer is drawn anew every time.
BOOL DrawKeptLayer(HDC dc, std::uint64_t key);
void BeginKeptLayer(HDC dc, std::uint64_t key);
void EndKeptLayer(HDC dc);
// Forgets the kept layer.
void DropKeptLayer();

// --- Registry --------------------------------------------------------------
LONG RegCreateKeyExW(HKEY key, const char16_t* subKey, DWORD reserved, char16_t* keyClass,
                     DWORD options, DWORD access, void* security, HKEY* result,
                     DWORD* disposition);
LONG RegQueryValueExW(HKEY key, const char16_t* name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size);
LONG RegSetValueExW(HKEY key, const char16_t* name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);
LONG RegCloseKey(HKEY key);

// --- Text helpers ------------------------------------------------------------
// Formats like the C library's printf, supporting "%d", "%s" (UTF-16) and
// "%%"; writes at most 1024 units including the terminator.
int wsprintfW(char16_t* out, const char16_t* format, ...);
// The leading decimal number of a text (optional blanks and sign), 0 if none.
long _wtol(const char16_t* text);

}  // namespace platform
