// The program's resource numbers, in one place: string table rows, menus, the toolbar and
// accelerators, icons, bitmaps, dialog templates and their controls, and the program's own
// commands. The framework's own numbers (ID_FILE_NEW, ID_INDICATOR_EXT, AFX_IDS_...) belong to
// the vocabulary.
#pragma once

#include "platform/win/basic_types.h"

// The main frame: its menu, accelerators, icon, toolbar and title (the document string).
constexpr UINT IDR_MAINFRAME = 128;
// The device list's context menu: its first pop-up.
constexpr UINT IDR_CONTEXT_MENU = 142;

// The program's commands: menu items, toolbar buttons and their prompt strings.
constexpr UINT ID_REFRESH = 32772;
constexpr UINT ID_MODIFY_IP = 32780;
constexpr UINT ID_MODIFY_MAC = 32781;
constexpr UINT ID_WEB_BROWSER = 32782;
constexpr UINT ID_SOFT_RESET = 32783;
constexpr UINT ID_UPDATE_FIRMWARE = 32814;
constexpr UINT ID_EXPORT_LIST = 32815;         // File > Export List...
constexpr UINT ID_ASSIGN_ADDRESSES = 32816;    // Assign Addresses... (context menu)
constexpr UINT ID_VIEW_KEEP_WATCHING = 32817;  // View > Keep Watching

// Dialog templates and their controls.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_IP = 9;
constexpr UINT IDD_PASSWORD = 146;
constexpr UINT IDD_MAC = 152;
constexpr int IDC_IP = 1000;  // IP settings dialog
constexpr int IDC_MASK = 1001;
constexpr int IDC_GATEWAY = 1002;
constexpr int IDC_PASSWORD = 1001;  // password dialog
constexpr int IDC_MAC = 1004;       // MAC dialog
// Assign Addresses: the first address, mask and gateway, the preview table, the status and
// the undo plan's name, the Preview and Assign buttons.
constexpr UINT IDD_ASSIGN_ADDRESSES = 170;
constexpr int IDC_ASSIGN_FIRST = 1010;
constexpr int IDC_ASSIGN_MASK = 1011;
constexpr int IDC_ASSIGN_GATEWAY = 1012;
constexpr int IDC_ASSIGN_PREVIEW = 1013;
constexpr int IDC_ASSIGN_LIST = 1014;
constexpr int IDC_ASSIGN_STATUS = 1015;
constexpr int IDC_ASSIGN_UNDO = 1016;
constexpr int IDC_ASSIGN_SEND = 1017;
// The device a dialog will change (name, IP address, MAC), in each of the three dialogs.
constexpr int IDC_DEVICE = 1030;

// Pictures. The device icons of the list's image lists, by image index 1 to 6 (index 0 shows
// the first one too).
constexpr UINT IDI_DEVICE_UNKNOWN = 158;  // a device of an unrecognised type
constexpr UINT IDI_DEVICE_KNOWN = 151;    // the two known models
constexpr UINT IDI_DEVICE_3 = 147;
constexpr UINT IDI_DEVICE_4 = 153;
constexpr UINT IDI_DEVICE_5 = 155;
constexpr UINT IDI_DEVICE_6 = 157;
// The list extension's 9 x 5 sort arrows, for headers that cannot draw sort flags.
constexpr UINT IDB_SORT_ASCENDING = 131;
constexpr UINT IDB_SORT_DESCENDING = 132;
// The logo the main frame paints onto its toolbar.
constexpr UINT IDB_LOGO = 165;

// String table rows.
constexpr UINT IDP_OLE_INIT_FAILED = 100;
constexpr UINT IDP_SOCKETS_INIT_FAILED = 104;
constexpr UINT IDS_DEVICE_NAME = 40000;  // column headings
constexpr UINT IDS_IP_ADDRESS = 40001;
constexpr UINT IDS_SUBNET_MASK = 40002;
constexpr UINT IDS_GATEWAY_IP = 40003;
constexpr UINT IDS_MAC = 40004;
constexpr UINT IDS_ID_NUMBER = 40005;
constexpr UINT IDS_VERSION = 40006;
constexpr UINT IDS_ONLINE = 40007;         // prefix of the online count
constexpr UINT IDS_UNKNOWN_MODEL = 40012;  // name of a device of an unrecognised type
constexpr UINT IDS_MODEL_NQ710 = 40021;
constexpr UINT IDS_MODEL_NQ710W = 40022;
constexpr UINT IDS_PORT_OPEN_FAIL = 40100;  // its line break becomes the port number
constexpr UINT IDS_REPLIES_LOST = 40101;
// Hints on a device row (%1 the device's address, %2 a network, %3 an interface; the own
// address's %2 an interface) and why a command could not reach its device (%1 the device, %2
// the interface).
constexpr UINT IDS_HINT_OUTSIDE_SUBNET = 40120;
constexpr UINT IDS_HINT_DUPLICATE_IP = 40121;
constexpr UINT IDS_HINT_LINK_LOCAL = 40122;
constexpr UINT IDS_UNREACHABLE_DOWN = 40123;
constexpr UINT IDS_UNREACHABLE_GONE = 40124;
constexpr UINT IDS_UNREACHABLE_UNKNOWN = 40125;
constexpr UINT IDS_HINT_OWN_ADDRESS = 40126;
constexpr UINT IDS_HINT_NETWORK_ADDRESS = 40127;
constexpr UINT IDS_HINT_BROADCAST_ADDRESS = 40128;
constexpr UINT IDS_HINT_NO_ADDRESS = 40129;
// File > Export List...: the save dialog's title and file types, and the message when the
// file cannot be written (%1 the file, %2 the reason).
constexpr UINT IDS_EXPORT_TITLE = 40130;
constexpr UINT IDS_EXPORT_FILTER = 40131;
constexpr UINT IDS_EXPORT_FAILED = 40132;
// View > Keep Watching: a quiet row's and a new row's tooltip lines (%1 a time) and the
// message when the profile cannot remember it (%1 the profile, %2 the reason).
constexpr UINT IDS_WATCH_LAST_SEEN = 40220;
constexpr UINT IDS_WATCH_NEW = 40221;
constexpr UINT IDS_WATCH_NOT_REMEMBERED = 40222;
// Assign Addresses: the preview table's headings, then what the dialog says as it goes (%1 ...
// as each text names them).
constexpr UINT IDS_ASSIGN_DEVICE = 40180;
constexpr UINT IDS_ASSIGN_MAC = 40181;
constexpr UINT IDS_ASSIGN_NOW = 40182;
constexpr UINT IDS_ASSIGN_AFTER = 40183;
constexpr UINT IDS_ASSIGN_RESULT = 40184;
constexpr UINT IDS_ASSIGN_PREVIEWED = 40185;
constexpr UINT IDS_ASSIGN_PREVIEW_CHANGED = 40186;
constexpr UINT IDS_ASSIGN_SENDING = 40187;
constexpr UINT IDS_ASSIGN_CHECKING = 40188;
constexpr UINT IDS_ASSIGN_DONE = 40189;
constexpr UINT IDS_ASSIGN_UNDO_FAILED = 40190;
constexpr UINT IDS_ASSIGN_REFUSED = 40191;
constexpr UINT IDS_ASSIGN_UNDO_FILE = 40192;
constexpr UINT IDS_ASSIGN_STOPPED = 40193;
constexpr UINT IDS_ASSIGN_NOT_SENT = 40194;
constexpr UINT IDS_ASSIGN_FIELDS = 40195;
// Assign Addresses: the end's list of devices not verified (%1 their names), the question
// before a run is stopped, and what the list marks after a stop.
constexpr UINT IDS_ASSIGN_FAILED_DEVICES = 40196;
constexpr UINT IDS_ASSIGN_STOP_ASK = 40197;
// Device commands: whether their changes took (%1 devices confirmed of %2; the box lists each
// device not confirmed, %3), each line of that list (%1 the device, %2 what it was asked, %3
// what it shows now), what a reset or firmware update asks, the not-confirmed hint, refusals
// (%1 the device, %2 the devices sharing its address, %3 that address), a send the system did
// not take (%1 the device, %2 why), rows left out (%1 the device), the IP settings dialog's
// refusals (%1 the sentence of the address rule) and the command log's failure (%1 why).
constexpr UINT IDS_CHANGES_CONFIRMED = 40140;
// While a change is checked (%1 the devices), the devices that did and did not take it (%1),
// and how many more a list leaves out (%1).
constexpr UINT IDS_CHANGES_CHECKING = 40250;
constexpr UINT IDS_CHANGES_TAKEN = 40251;
constexpr UINT IDS_CHANGES_NOT_TAKEN = 40252;
constexpr UINT IDS_CHANGES_MORE = 40253;
constexpr UINT IDS_CHANGES_NOT_CONFIRMED = 40141;
constexpr UINT IDS_NOT_CONFIRMED_SHOWS = 40142;
constexpr UINT IDS_NOT_CONFIRMED_SILENT = 40143;
constexpr UINT IDS_ASKED_RESET = 40144;
constexpr UINT IDS_ASKED_FIRMWARE = 40145;
constexpr UINT IDS_HINT_NOT_CONFIRMED = 40146;
constexpr UINT IDS_SHARED_MAC_ADDRESS = 40147;
constexpr UINT IDS_SHARED_IP_ADDRESS = 40148;
constexpr UINT IDS_SEND_FAILED = 40149;
constexpr UINT IDS_SEND_FAILED_UNKNOWN = 40150;
constexpr UINT IDS_LEFT_OUT_GONE = 40151;
constexpr UINT IDS_LEFT_OUT_UNSELECTED = 40152;
constexpr UINT IDS_IP_INCOMPLETE = 40153;
constexpr UINT IDS_MASK_INCOMPLETE = 40154;
constexpr UINT IDS_GATEWAY_INCOMPLETE = 40155;
constexpr UINT IDS_ADDRESS_REFUSED = 40156;
constexpr UINT IDS_GATEWAY_OUTSIDE_ASK = 40157;
constexpr UINT IDS_COMMAND_LOG_FAILED = 40158;
// How those lines give a device's settings (%1 address, %2 mask, %3 gateway), its MAC (%1),
// and a device that answers as before a firmware update (%1 name, %2 version).
constexpr UINT IDS_SETTINGS_TEXT = 40159;
constexpr UINT IDS_MAC_TEXT = 40160;
constexpr UINT IDS_ANSWERS_AS_BEFORE = 40161;
