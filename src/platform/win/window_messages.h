// Window message numbers and their flag values.
#pragma once

#include "basic_types.h"

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
// One wheel notch: a wheel message's delta of 240 is two notches, and -120 is one notch the other
// way.
constexpr int WHEEL_DELTA = 120;
// IPM_SETADDRESS is WM_USER + 101, that is 0x0465.
constexpr UINT WM_USER = 0x0400;
// Framework-private messages.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// Notifications reflected back to the control that sent them.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// Mouse key state (wParam of mouse messages).
constexpr UINT MK_LBUTTON = 0x0001;
// Each MK_ value is its own bit of wParam: the left button with Shift held is 0x0005, so test each
// flag with &.
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;

// Virtual keys.
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
// VK_MENU is the Alt key.
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_APPS = 0x5D;
// Keypad digit d is VK_NUMPAD0 + d (0x65 for 5); the keypad operators follow at 0x6A, with 0x6C
// not named here.
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
// VK_F1 + n - 1 is Fn, so F6 is 0x75 and F12 is 0x7B.
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_OEM_PLUS = 0xBB;
constexpr UINT VK_OEM_MINUS = 0xBD;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;

// Scroll codes and bars.
constexpr UINT SB_LINELEFT = 0;
// The horizontal and vertical codes share numbers, so only the message (WM_HSCROLL or WM_VSCROLL)
// tells which bar a code came from.
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_ENDSCROLL = 8;
// The same codes as the vertical bar names them.
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGEDOWN = 3;
// SB_TOP and SB_BOTTOM (6, 7) sit between SB_THUMBTRACK and SB_ENDSCROLL; the thumb codes 4 and 5
// serve both bars.
constexpr UINT SB_TOP = 6;
constexpr UINT SB_BOTTOM = 7;
// SB_HORZ and SB_VERT pick a bar in calls that take one; they are a different set from the scroll
// codes above.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

// Window styles.
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_DISABLED = 0x08000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_VSCROLL = 0x00200000u;
constexpr DWORD WS_HSCROLL = 0x00100000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_GROUP = 0x00020000u;
constexpr DWORD WS_TABSTOP = 0x00010000u;
// It holds WS_CAPTION and WS_SYSMENU plus 0x00070000, whose low two bits equal WS_GROUP and
// WS_TABSTOP, so (style & WS_TABSTOP) is nonzero for a window with this style.
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000u;
constexpr DWORD DS_MODALFRAME = 0x80u;

// Edit control styles and messages.
constexpr DWORD ES_UPPERCASE = 0x0008;
// These are style bits read from an edit control's style, not messages sent to it.
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// IP address control messages.
constexpr UINT IPM_CLEARADDRESS = WM_USER + 100;
constexpr UINT IPM_SETADDRESS = WM_USER + 101;
constexpr UINT IPM_GETADDRESS = WM_USER + 102;
constexpr UINT IPM_ISBLANK = WM_USER + 105;
// The first octet goes in the top byte, the same host order AddressRules uses: MAKEIPADDRESS(192,
// 168, 1, 20) is 0xC0A80114, and each part is masked to 8 bits.
constexpr LPARAM MAKEIPADDRESS(unsigned b1, unsigned b2, unsigned b3, unsigned b4) {
  return static_cast<LPARAM>(((b1 & 0xFFu) << 24) | ((b2 & 0xFFu) << 16) | ((b3 & 0xFFu) << 8) |
                             (b4 & 0xFFu));
}

// Message boxes and dialog results.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_YESNO = 0x0004;
// A type carries both the button set and the icon: MB_YESNO | MB_ICONQUESTION is 0x24, its &
// MB_TYPEMASK is 4 and its & MB_ICONMASK is 0x20.
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
// A yes/no box answers 6 or 7, never IDOK, so a yes must be tested as IDYES.
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Window placement.
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Popup menus.
constexpr UINT TPM_LEFTALIGN = 0x0000;
// TPM_LEFTALIGN and TPM_LEFTBUTTON are both 0, the defaults, so ORing them in changes nothing.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_NONOTIFY = 0x0080;
// With TPM_RETURNCMD the menu call returns the chosen command id rather than sending WM_COMMAND.
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
// MF_BYCOMMAND is 0, so an item is found by command id unless MF_BYPOSITION is set.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_HILITE = 0x0080;

// Cursors.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_HAND = 32649;
