// The standard dialog controls of the window system: "Edit", "Button", "Static" and
// "SysIPAddress32". Each is a plain window procedure, so dialogs run the same headless and
// on screen (where the Qt backend mirrors them with widgets).
#pragma once

#include <cstddef>
#include <string>

#include "platform/system/WindowSystem.h"
#include "text/Utf8.h"

// Registers the four control classes; calling it again changes nothing.
void RegisterDialogControls();

// Text and font handling shared by the controls: what a window without a procedure of its
// own does with WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETFONT and WM_GETFONT.
LRESULT StandardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
