// The program's string table.
#include "res/StringTable.h"

#include "LanorixVersion.h"
#include "platform/system/Resources.h"
#include "res/ResourceIds.h"

// Fills the shared string table with one text per resource id. The ids are the keys the rest of
// the program asks by, such as IDS_ONLINE for the view's status pane. Assigning to an id a second
// time replaces its text.
void RegisterStringTable() {
  // A reference into ResourceTable::Get(), so each assignment below lands in that one table and
  // not in a copy.
  auto& s = ResourceTable::Get().strings;
  s[IDP_OLE_INIT_FAILED] = "OLE 初始化失敗。請確認 OLE 程式庫的版本是否正確。";
  s[IDP_SOCKETS_INIT_FAILED] = "Windows 通訊端安裝失敗。";
  // Adjacent literals are joined at compile time, so LANORIX_VERSION must expand to a string
  // literal. The title reads "Lanorix V" followed by it.
  s[IDR_MAINFRAME] = "Lanorix V" LANORIX_VERSION;
  // The view's column table takes its six headings from among these ids.
  s[IDS_DEVICE_NAME] = "Device Name";
  s[IDS_IP_ADDRESS] = "IP Address";
  s[IDS_SUBNET_MASK] = "Subnet Mask";
  s[IDS_GATEWAY_IP] = "Gateway IP";
  s[IDS_MAC] = "MAC";
  s[IDS_ID_NUMBER] = "ID Number";
  s[IDS_VERSION] = "Version";
  // The view appends " : " and the count itself, so three devices show as "Online : 3".
  s[IDS_ONLINE] = "Online";
  s[IDS_UNKNOWN_MODEL] = "Unknown";
  s[IDS_MODEL_NQ710] = "NQ-710";
  s[IDS_MODEL_NQ710W] = "NQ-710-W";
  s[IDS_PORT_OPEN_FAIL] = "Socket port '\n' Open fail ！";
  // %1 to %9 are numbered places filled with whole arguments by FillPlaceholders, not printf
  // formats. A % inside an argument is therefore shown as it is.
  s[IDS_REPLIES_LOST] = "Replies lost: %1 (the receive buffer was full)";
  // A number means different things in different hints. Here %2 is the network and %3 the
  // interface, but in IDS_HINT_OWN_ADDRESS %2 is the interface. Callers must pass arguments in the
  // order each text numbers them.
  s[IDS_HINT_OUTSIDE_SUBNET] =
      "Outside the network: %1 is not in %2, the network of interface %3 that found it; its web "
      "page and services cannot be reached until its address is changed.";
  s[IDS_HINT_DUPLICATE_IP] = "Duplicate address: another device in the list has %1 too.";
  s[IDS_HINT_LINK_LOCAL] =
      "Link-local address: %1 is in 169.254.0.0/16, so the device found no DHCP server.";
  // The three unreachable texts share %1 (the device) and, where present, %2 (the interface). They
  // differ only in why the interface cannot be used.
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
  // Each description and its pattern are ended by '|', and a second '|' ends the whole list, which
  // is the form MFC file dialogs split the filter by.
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
  // With 5 and 3 as arguments this reads "5 devices, 3 to change."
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
  s[IDS_ASSIGN_FIELDS] =
      "Enter the first address and the subnet mask (a blank gateway means none), then Preview.";
  // The leading blank lets this follow another sentence directly, with no space added by the
  // caller.
  s[IDS_ASSIGN_FAILED_DEVICES] = " Not verified: %1.";
  s[IDS_ASSIGN_STOP_ASK] =
      "The assignment is still running. Stop it now? Devices already sent their new address "
      "are marked as not confirmed in the list.";
  s[IDS_CHANGES_CONFIRMED] = "Changes confirmed: %1 of %2 devices.";
  s[IDS_CHANGES_CHECKING] =
      "Checking the change sent to %1: waiting for the device to answer with it...";
  // Like IDS_CHANGES_NOT_TAKEN and IDS_CHANGES_MORE, this starts with a blank so the pieces can be
  // concatenated after a sentence. " and %1 more" follows a shortened list.
  s[IDS_CHANGES_TAKEN] = " Confirmed: %1.";
  s[IDS_CHANGES_NOT_TAKEN] = " Not confirmed: %1.";
  s[IDS_CHANGES_MORE] = " and %1 more";
  // %1 and %2 match IDS_CHANGES_CONFIRMED. %3 is set off by a blank line before and after it, as a
  // block of its own.
  s[IDS_CHANGES_NOT_CONFIRMED] =
      "Changes confirmed: %1 of %2 devices. After the new search these do not show their "
      "change:\n\n%3\n\nLikely causes: a wrong password, a device that is still restarting, or "
      "a device on another network. Rows still listed are marked not confirmed until the next "
      "Refresh.";
  // One line per device. IDS_ASKED_RESET and IDS_ASKED_FIRMWARE read as the thing asked for.
  s[IDS_NOT_CONFIRMED_SHOWS] = "%1: asked for %2; it shows %3.";
  s[IDS_NOT_CONFIRMED_SILENT] = "%1: asked for %2; it did not answer.";
  s[IDS_ASKED_RESET] = "a restart";
  s[IDS_ASKED_FIRMWARE] = "firmware-update mode";
  s[IDS_HINT_NOT_CONFIRMED] =
      "Not confirmed: this device does not show the change that was sent to it (a wrong "
      "password, a restart still under way, or another network).";
  // %1 and %2 name the two devices, and %3 the address they share.
  s[IDS_SHARED_MAC_ADDRESS] =
      "%1 cannot be told apart from %2: they show the same MAC address %3, and this command "
      "names its device by that address, so each of them would take it. Nothing was sent. Give "
      "one of them another MAC address first (Modify MAC names a device by its IP address).";
  s[IDS_SHARED_IP_ADDRESS] =
      "%1 cannot be told apart from %2: they show the same IP address %3, and Modify MAC names "
      "its device by that address, so each of them would take the new MAC address. Nothing was "
      "sent. Give one of them another IP address first.";
  s[IDS_SEND_FAILED] = "The command for %1 could not be sent: %2. Nothing reached the device.";
  // No capital and no full stop, so it reads as the %2 reason inside IDS_SEND_FAILED, which
  // supplies its own.
  s[IDS_SEND_FAILED_UNKNOWN] = "the system did not take the datagram";
  s[IDS_LEFT_OUT_GONE] = "%1 was left out: its row is no longer in the list.";
  s[IDS_LEFT_OUT_UNSELECTED] = "%1 was left out: its row is no longer selected.";
  s[IDS_IP_INCOMPLETE] = "The IP address is not complete: fill in all four fields.";
  s[IDS_MASK_INCOMPLETE] = "The subnet mask is not complete: fill in all four fields.";
  s[IDS_GATEWAY_INCOMPLETE] =
      "The gateway is not complete: fill in all four fields (0.0.0.0 for no gateway).";
  // %1 is a whole sentence with its own full stop, and this text follows it after a blank.
  // IDS_GATEWAY_OUTSIDE_ASK is built the same way.
  s[IDS_ADDRESS_REFUSED] = "%1 Correct it, or Cancel to leave the device as it is.";
  s[IDS_GATEWAY_OUTSIDE_ASK] = "%1 Send it all the same?";
  s[IDS_COMMAND_LOG_FAILED] =
      "The command log cannot be written (%1). Commands still go out, but they are not "
      "recorded.";
  // Fragments without a full stop, written to sit inside other texts.
  s[IDS_SETTINGS_TEXT] = "IP address %1, subnet mask %2, gateway %3";
  s[IDS_MAC_TEXT] = "MAC %1";
  s[IDS_ANSWERS_AS_BEFORE] = "%1, version %2, as before";
  s[AFX_IDS_APP_TITLE] = "Lanorix";
  // The view puts this back into the message pane (SetMessageText(AFX_IDS_IDLEMESSAGE)) when it
  // clears a lost-replies message.
  s[AFX_IDS_IDLEMESSAGE] = "Ready";
  // The view writes the online count into the pane it finds by ID_INDICATOR_EXT, so this text
  // there is replaced by the count.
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
