/*
 * Keeps one PlatformServices set and wraps its services as platform-style functions. Each wrapper
 * checks for a missing service and then falls back to a fixed answer (0, FALSE, a default colour,
 * size or metric) or does nothing, rather than failing.
 */
#include "Services.h"

PlatformServices& AfxServices() {
  static PlatformServices services;
  return services;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
  if (AfxServices().timers == nullptr) return 0;
  AfxServices().timers->SetTimer(hwnd, id, elapseMs);
  // Returns the caller's id, since the service uses that id as given; 0 means no timer service is
  // installed.
  return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (AfxServices().timers == nullptr) return FALSE;
  AfxServices().timers->KillTimer(hwnd, id);
  return TRUE;
}

void Sleep(UINT ms) {
  if (AfxServices().timers != nullptr) AfxServices().timers->Sleep(ms);
}

COLORREF GetSysColor(int index) {
  if (AfxServices().desktop != nullptr) return AfxServices().desktop->GetSysColor(index);
  return DefaultSysColor(index);
}

COLORREF DefaultSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT:
      return RGB(0, 120, 215);
    case COLOR_BTNFACE:
      return RGB(240, 240, 240);
    case COLOR_GRAYTEXT:
      return RGB(109, 109, 109);
    case COLOR_HOTLIGHT:
      return RGB(0, 102, 204);
    default:
      return RGB(0, 0, 0);
  }
}

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return FALSE;
  *point = AfxServices().desktop != nullptr ? AfxServices().desktop->GetCursorPos() : POINT{};
  return TRUE;
}

SIZE MeasureText(HFONT font, const std::string& text) {
  if (AfxServices().desktop != nullptr) return AfxServices().desktop->MeasureText(font, text);
  return DefaultMeasureText(text);
}

SIZE DefaultMeasureText(const std::string& text) {
  // Example: "Hello" is 5 bytes, so it measures 35 by 16 pixels. Bytes are counted, so a
  // multi-byte UTF-8 character counts as several.
  return SIZE{static_cast<LONG>(7 * text.size()), 16};
}

TEXTMETRIC FontMetrics(HFONT font) {
  if (AfxServices().desktop != nullptr) return AfxServices().desktop->FontMetrics(font);
  return DefaultFontMetrics();
}

TEXTMETRIC DefaultFontMetrics() {
  TEXTMETRIC tm;
  // Ascent 13 plus descent 3 gives this height of 16, the same line height DefaultMeasureText
  // uses.
  tm.tmHeight = 16;
  tm.tmAscent = 13;
  tm.tmDescent = 3;
  tm.tmAveCharWidth = 7;
  tm.tmMaxCharWidth = 14;
  return tm;
}
