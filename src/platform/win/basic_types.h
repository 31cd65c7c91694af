// Basic value types of the window system the program was designed against.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;
using LPSTR = char*;
using LPCSTR = const char*;

// BOOL is a plain int, so a BOOL holding any nonzero value is true in a condition but is not equal
// to TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Window handles point at the window system's own window record.
struct NativeWindow;
using HWND = NativeWindow*;
// What a window's messages go to.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Opaque graphics objects; the platform layer defines what they point to.
class ImageList;
using HIMAGELIST = ImageList*;
struct FontObject;
using HFONT = FontObject*;
struct CursorObject;
using HCURSOR = CursorObject*;
struct MenuObject;
using HMENU = MenuObject*;

struct POINT {
  LONG x = 0;
  LONG y = 0;
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
};

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};

// Red goes in the low byte, green in the next and blue in bits 16 to 23, each masked to 8 bits:
// RGB(0x12, 0x34, 0x56) is 0x00563412, and a component of 256 becomes 0.
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
  return static_cast<COLORREF>((r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16));
}
constexpr BYTE GetRValue(COLORREF c) {
  return static_cast<BYTE>(c & 0xFFu);
}
constexpr BYTE GetGValue(COLORREF c) {
  return static_cast<BYTE>((c >> 8) & 0xFFu);
}
constexpr BYTE GetBValue(COLORREF c) {
  return static_cast<BYTE>((c >> 16) & 0xFFu);
}

// Only the low 32 bits are read, so on a 64-bit value everything above bit 31 is dropped.
constexpr WORD LOWORD(std::uintptr_t v) {
  return static_cast<WORD>(v & 0xFFFFu);
}
constexpr WORD HIWORD(std::uintptr_t v) {
  return static_cast<WORD>((v >> 16) & 0xFFFFu);
}
// Each half is cut to 16 bits, and GET_X_LPARAM and GET_Y_LPARAM read them back as short to
// restore the sign: MAKELPARAM(-5, 10) gives an x of -5.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(lo) & 0xFFFFu) |
                             ((static_cast<std::uint32_t>(hi) & 0xFFFFu) << 16));
}
constexpr short GET_X_LPARAM(LPARAM lp) {
  return static_cast<short>(lp & 0xFFFF);
}
constexpr short GET_Y_LPARAM(LPARAM lp) {
  return static_cast<short>((lp >> 16) & 0xFFFF);
}

// The rectangle is half-open, with the right and bottom edges outside it: (10, 5) is not in a rect
// whose right is 10.
inline bool PtInRect(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
// A zero or negative width or height counts as empty, so an inverted rect is empty too.
inline bool IsRectEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const RECT& a, const RECT& b) {
  return !(a == b);
}
