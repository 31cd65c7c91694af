// The program's string table.
#include "res/StringTable.h"

#include "LanorixVersion.h"
#include "platform/system/Resources.h"
#include "res/ResourceIds.h"

void RegisterStringTable() {
  auto& s = ResourceTable::Get().strings;
  s[IDP_OLE_INIT_FAILED] = "OLE 初始化失敗。請確認 OLE 程式庫的版本是否正確。";
  s[IDP_SOCKETS_INIT_FAILED] = "Windows 通訊端安裝失敗。";
  s[IDR_MAINFRAME] = "Lanorix V" LANORIX_VERSION;
  s[IDS_DEVICE_NAME] = "Device Name";
  s[IDS_IP_ADDRESS] = "IP Address";
  s[IDS_SUBNET_MASK] = "Subnet Mask";
  s[IDS_GATEWAY_IP] = "Gateway IP";
  s[IDS_MAC] = "MAC";
  s[IDS_ID_NUMBER] = "ID Number";
  s[IDS_VERSION] = "Version";
  s[IDS_ONLINE] = "Online";
  s[IDS_UNKNOWN_MODEL] = "Unknown";
  s[IDS_MODEL_NQ710] = "NQ-710";
  s[IDS_MODEL_NQ710W] = "NQ-710-W";
  s[IDS_PORT_OPEN_FAIL] = "Socket port '\n' Open fail ！";
  s[IDS_REPLIES_LOST] = "Replies lost: %1 (the receive buffer was full)";
  s[IDS_HINT_OUTSIDE_SUBNET] =
      "Outside the network: %1 is not in %2, the network of interface %3 that found it; its web "
      "page and services cannot be reached until its address is changed.";
  s[IDS_HINT_DUPLICATE_IP] = "Duplicate address: another device in the list has %1 too.";
  s[IDS_HINT_LINK_LOCAL] =
      "Link-local address: %1 is in 169.254.0.0/16, so the device found no DHCP server.";
  s[IDS_UNREACHABLE_DOWN] =
      "%1 could not be reached: the network interface %2 that found it is down. Nothing was "
      "sent to it.";
  s[IDS_UNREACHABLE_GONE] =
      "%1 could not be reached: the network interface %2 that found it is no longer there. "
      "Nothing was sent to it.";
  s[IDS_UNREACHABLE_UNKNOWN] =
      "%1 could not be reached: it is not known which network interface found it. Nothing was "
      "sent to it.";
  s[IDS_HINT_OWN_ADDRESS] =
      "Duplicate address: %1 is this computer's own address on interface %2 that found it; the "
      "device cannot be reached there until its address is changed.";
  s[IDS_HINT_NETWORK_ADDRESS] =
      "Unusable address: %1 is the address of the network %2 itself, not of a device in it "
      "(interface %3 found it); nothing can reach the device until its address is changed.";
  s[IDS_HINT_BROADCAST_ADDRESS] =
      "Unusable address: %1 is the broadcast address of %2, the network of interface %3 that "
      "found it; nothing can reach the device until its address is changed.";
  s[IDS_HINT_NO_ADDRESS] =
      "Unusable address: %1 is no device's address; nothing can reach the device until its "
      "address is changed.";
  s[IDS_EXPORT_TITLE] = "Export List";
  s[IDS_EXPORT_FILTER] = "CSV (*.csv)|*.csv|JSON (*.json)|*.json||";
  s[IDS_EXPORT_FAILED] = "The device list could not be saved to %1: %2.";
  s[IDS_WATCH_LAST_SEEN] = "Quiet: last seen %1.";
  s[IDS_WATCH_NEW] = "New: first heard %1.";
  s[IDS_WATCH_NOT_REMEMBERED] = "Keep Watching could not be remembered in the profile %1: %2.";
  s[IDS_ASSIGN_DEVICE] = "Device";
  s[IDS_ASSIGN_MAC] = "MAC";
  s[IDS_ASSIGN_NOW] = "Address now";
  s[IDS_ASSIGN_AFTER] = "Address after";
  s[IDS_ASSIGN_RESULT] = "Result";
  s[IDS_ASSIGN_PREVIEWED] = "%1 devices, %2 to change. Assign sends it; nothing has been sent yet.";
  s[IDS_ASSIGN_PREVIEW_CHANGED] =
      "The addresses differ from the preview; this is the new one. Press Assign again to send it.";
  s[IDS_ASSIGN_SENDING] = "Sending %1 of %2 datagrams...";
  s[IDS_ASSIGN_CHECKING] = "Checking the devices: discovery %1 of at most %2...";
  s[IDS_ASSIGN_DONE] = "%1 of %2 devices verified.";
  s[IDS_ASSIGN_UNDO_FAILED] = "The undo plan could not be written to %1: %2. Nothing was sent.";
  s[IDS_ASSIGN_REFUSED] = "Nothing can be sent: %1";
  s[IDS_ASSIGN_UNDO_FILE] = "Undo plan: %1";
  s[IDS_ASSIGN_STOPPED] =
      "Stopped. What was sent is in the undo plan and the command log; Close again to close.";
  s[IDS_ASSIGN_NOT_SENT] = "No password was given: nothing was sent.";
  s[IDS_ASSIGN_FIELDS] = "Enter the first address, the subnet mask and the gateway, then Preview.";
  s[AFX_IDS_APP_TITLE] = "Lanorix";
  s[AFX_IDS_IDLEMESSAGE] = "Ready";
  s[ID_INDICATOR_EXT] = "EXT";
  s[ID_INDICATOR_CAPS] = "CAP";
  s[ID_INDICATOR_NUM] = "NUM";
  s[ID_INDICATOR_SCRL] = "SCRL";
  // Prompts and tooltips: the prompt, a line feed, the tooltip.
  s[ID_REFRESH] = "Search all device again。\nRefresh";
  s[ID_MODIFY_IP] = "Modify IP which selects device。\nModify IP";
  s[ID_MODIFY_MAC] = "Modify MAC which selects device。\nModify MAC";
  s[ID_WEB_BROWSER] = "Open web which selects device。\nWeb Browser";
  s[ID_SOFT_RESET] = "Soft Reset which selects device。\nSoft Reset";
  s[ID_UPDATE_FIRMWARE] = "Update Firmware which selects device。\nUpdate Firmware";
  s[ID_EXPORT_LIST] = "Save the device list as a CSV or JSON file。\nExport List";
  s[ID_ASSIGN_ADDRESSES] =
      "Give the selected devices addresses from a range, checked and undoable。\nAssign Addresses";
  s[ID_APP_ABOUT] = "Show the information of the procedure and version number\nAbout";
  s[ID_APP_EXIT] = "Exit the application program\nExit";
  s[ID_VIEW_TOOLBAR] = "Show or hide the toolbar\nSwitch toolbar";
  s[ID_VIEW_STATUS_BAR] = "Show or hide the status bar\nSwitch status bar";
  s[ID_VIEW_AUTOARRANGE] = "Auto arrange。";
  s[ID_VIEW_KEEP_WATCHING] =
      "Search all device again every 10 seconds, keep the list and mark new and quiet "
      "devices\nKeep Watching";
  // The framework's own stock strings that the program can show.
  s[AFX_IDP_FAILED_TO_CREATE_DOC] = "Failed to create empty document.";
}
