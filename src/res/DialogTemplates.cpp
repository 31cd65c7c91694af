// The templates of the input dialogs. Positions and sizes are in dialog units; every item is
// created as a visible child window.
#include "res/DialogTemplates.h"

#include "platform/system/Resources.h"
#include "res/FrameworkStrings.h"
#include "res/ResourceIds.h"

namespace {

constexpr DWORD kDialogStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

DialogItemTemplate Item(const char* className, const char* text, int id, DWORD style, int x, int y,
                        int cx, int cy) {
  DialogItemTemplate item;
  item.className = className;
  item.text = text;
  item.id = id;
  item.style = style;
  item.rect = RECT{x, y, x + cx, y + cy};
  return item;
}

DialogTemplate Frame(int cx, int cy) {
  DialogTemplate t;
  t.title = "Dialog Frame";
  t.fontName = "MS Shell Dlg";
  t.fontPoints = 8;
  t.width = cx;
  t.height = cy;
  t.style = kDialogStyle;
  return t;
}

constexpr DWORD kIpField = WS_TABSTOP;
constexpr DWORD kDefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kGroup = BS_GROUPBOX;
constexpr DWORD kDeviceText = SS_LEFT | SS_NOPREFIX;

}  // namespace

void RegisterDialogTemplates() {
  RegisterFrameworkStrings();
  auto& dialogs = ResourceTable::Get().dialogs;

  // Each dialog names the device it will change on its first two lines (IDC_DEVICE).
  DialogTemplate ip = Frame(124, 162);
  ip.items = {
      Item("SysIPAddress32", "", IDC_IP, kIpField, 12, 42, 100, 12),
      Item("SysIPAddress32", "", IDC_MASK, kIpField, 12, 78, 100, 12),
      Item("SysIPAddress32", "", IDC_GATEWAY, kIpField, 12, 114, 100, 12),
      Item("Button", "Confirm", IDOK, kDefaultButton, 18, 138, 36, 18),
      Item("Button", "Cancel", IDCANCEL, kButton, 72, 138, 36, 18),
      Item("Button", "Input IP Address", -1, kGroup, 6, 30, 114, 30),
      Item("Button", "Input Subnet Mask", -1, kGroup, 6, 66, 114, 30),
      Item("Button", "Input Gateway IP", -1, kGroup, 6, 102, 114, 30),
      Item("Static", "", IDC_DEVICE, kDeviceText, 6, 6, 114, 20),
  };
  dialogs[IDD_IP] = ip;

  // The field comes first, so that the focus starts in it and Enter confirms what was typed.
  DialogTemplate mac = Frame(124, 90);
  mac.items = {
      Item("Edit", "", IDC_MAC, ES_LEFT | ES_UPPERCASE | WS_BORDER | WS_TABSTOP, 12, 42, 102, 12),
      Item("Button", "Confirm", IDOK, kDefaultButton, 18, 66, 36, 18),
      Item("Button", "Cancel", IDCANCEL, kButton, 72, 66, 36, 18),
      Item("Button", "Input MAC", -1, kGroup, 6, 30, 114, 30),
      Item("Static", "", IDC_DEVICE, kDeviceText, 6, 6, 114, 20),
  };
  dialogs[IDD_MAC] = mac;

  DialogTemplate password = Frame(124, 90);
  password.items = {
      Item("Edit", "", IDC_PASSWORD,
           ES_LEFT | ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 12, 42, 102, 12),
      Item("Button", "Confirm", IDOK, kDefaultButton, 18, 66, 36, 18),
      Item("Button", "Cancel", IDCANCEL, kButton, 72, 66, 36, 18),
      Item("Button", "Input Password", -1, kGroup, 6, 30, 114, 30),
      Item("Static", "", IDC_DEVICE, kDeviceText, 6, 6, 114, 20),
  };
  dialogs[IDD_PASSWORD] = password;

  // Assign Addresses: the fields and Preview above the preview table, the status and the undo
  // plan's name below it; each label right before its field, which it names.
  DialogTemplate assign = Frame(320, 236);
  assign.title = "Assign Addresses";
  constexpr DWORD kLabel = SS_LEFT;
  constexpr DWORD kStatus = SS_LEFT | SS_NOPREFIX;
  assign.items = {
      Item("Static", "&First address:", -1, kLabel, 7, 9, 60, 8),
      Item("SysIPAddress32", "", IDC_ASSIGN_FIRST, kIpField, 70, 7, 100, 12),
      Item("Static", "Subnet &mask:", -1, kLabel, 7, 25, 60, 8),
      Item("SysIPAddress32", "", IDC_ASSIGN_MASK, kIpField, 70, 23, 100, 12),
      Item("Static", "&Gateway:", -1, kLabel, 7, 41, 60, 8),
      Item("SysIPAddress32", "", IDC_ASSIGN_GATEWAY, kIpField, 70, 39, 100, 12),
      Item("Button", "&Preview", IDC_ASSIGN_PREVIEW, kDefaultButton, 184, 7, 56, 14),
      Item("SysListView32", "", IDC_ASSIGN_LIST,
           LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP, 7, 58, 306,
           124),
      Item("Static", "", IDC_ASSIGN_STATUS, kStatus, 7, 188, 306, 9),
      Item("Static", "", IDC_ASSIGN_UNDO, kStatus, 7, 200, 306, 9),
      Item("Button", "&Assign", IDC_ASSIGN_SEND, kButton, 200, 215, 54, 14),
      Item("Button", "Close", IDCANCEL, kButton, 259, 215, 54, 14),
  };
  dialogs[IDD_ASSIGN_ADDRESSES] = assign;
}
