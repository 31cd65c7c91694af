/*
 * Builds the program's menus, toolbar, accelerators and pictures in code and stores them in the
 * shared resource table, next to the other registration functions it calls.
 * RegisterProgramResources fixes the order of all these calls. The string table comes first
 * because RegisterFixedTexts, which runs last, looks up its rows. Each function writes by resource
 * number, so a later registration under the same number replaces an earlier one.
 */
#include "res/ProgramResources.h"

#include <memory>

#include "platform/system/Resources.h"
#include "res/AboutTemplate.h"
#include "res/ArrowBitmaps.h"
#include "res/DialogTemplates.h"
#include "res/EmbeddedImages.h"
#include "res/FixedTexts.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"

namespace {

MenuResource Item(const char* text, UINT id) {
  MenuResource item;
  item.text = text;
  item.id = id;
  return item;
}

MenuResource Separator() {
  MenuResource item;
  item.separator = true;
  return item;
}

MenuResource Popup(const char* text, std::vector<MenuResource> items) {
  MenuResource popup;
  popup.text = text;
  popup.items = std::move(items);
  return popup;
}

ImageResource Picture(const std::string& name, int width, int height) {
  ImageResource image;
  image.width = width;
  image.height = height;
  image.png = EmbeddedImageBytes(name + ".png");
  image.png2x = EmbeddedImageBytes(name + "@2x.png");
  // A picture that would not read on a dark palette comes with a version for it.
  std::vector<std::uint8_t> dark = EmbeddedImageBytes(name + "_dark.png");
  if (!dark.empty()) {
    auto onDark = std::make_shared<ImageResource>();
    onDark->width = width;
    onDark->height = height;
    onDark->png = std::move(dark);
    onDark->png2x = EmbeddedImageBytes(name + "_dark@2x.png");
    image.onDark = std::move(onDark);
  }
  return image;
}

// An icon at 32x32 that also carries its 16x16 picture.
ImageResource Icon(const std::string& stem) {
  // For "app_128" this reads "app_128_32" at 32x32 and "app_128_16" at 16x16.
  ImageResource icon = Picture(stem + "_32", 32, 32);
  icon.otherSizes.push_back(Picture(stem + "_16", 16, 16));
  return icon;
}

}  // namespace

void RegisterMenus() {
  auto& menus = ResourceTable::Get().menus;
  MenuResource main;
  main.items.push_back(Popup(
      "&File", {Item("&Export List...", ID_EXPORT_LIST), Separator(), Item("E&xit", ID_APP_EXIT)}));
  main.items.push_back(Popup(
      "&View", {Item("&Tool Bar", ID_VIEW_TOOLBAR), Item("&Status Bar", ID_VIEW_STATUS_BAR),
                Separator(), Item("&Auto Arrange", ID_VIEW_AUTOARRANGE), Separator(),
                Item("&Refresh", ID_REFRESH), Item("Keep &Watching", ID_VIEW_KEEP_WATCHING)}));
  // The device commands of the context menu, for the keyboard and the menu bar alike.
  main.items.push_back(
      Popup("&Device", {Item("Modify &IP", ID_MODIFY_IP), Item("Modify &MAC", ID_MODIFY_MAC),
                        Item("&Web Browser", ID_WEB_BROWSER), Item("Soft &Reset", ID_SOFT_RESET),
                        Item("&Update Firmware", ID_UPDATE_FIRMWARE), Separator(),
                        Item("&Assign Addresses...", ID_ASSIGN_ADDRESSES)}));
  main.items.push_back(Popup("&Help", {Item("&About Lanorix...", ID_APP_ABOUT)}));
  menus[IDR_MAINFRAME] = main;

  // The context menu: one pop-up whose title is never shown.
  MenuResource context;
  // The entries reuse the main menu's command ids, so choosing one sends the same command as its
  // menu bar counterpart.
  context.items.push_back(Popup(
      "Context",
      {Item("Modify IP", ID_MODIFY_IP), Item("Modify MAC", ID_MODIFY_MAC),
       Item("Web Browser", ID_WEB_BROWSER), Item("Soft Reset", ID_SOFT_RESET),
       Item("Update Firmware ", ID_UPDATE_FIRMWARE),
       Item("Assig&n Addresses...", ID_ASSIGN_ADDRESSES), Separator(),
       Item("&Auto Arrange", ID_VIEW_AUTOARRANGE), Separator(), Item("&Refresh", ID_REFRESH)}));
  menus[IDR_CONTEXT_MENU] = context;
}

void RegisterToolbarAndAccelerators() {
  ToolbarResource toolbar;
  toolbar.buttonWidth = 32;
  toolbar.buttonHeight = 32;
  // Seven of these entries are not separators; at 32 pixels each they match the strip's width of 7
  // x 32 = 224.
  toolbar.buttons = {ID_REFRESH,    ID_SEPARATOR,       ID_MODIFY_IP, ID_MODIFY_MAC, ID_WEB_BROWSER,
                     ID_SOFT_RESET, ID_UPDATE_FIRMWARE, ID_SEPARATOR, ID_APP_ABOUT};
  toolbar.strip = std::make_shared<ImageResource>(Picture("toolbar_128", 224, 32));
  ResourceTable::Get().toolbars[IDR_MAINFRAME] = toolbar;

  // Builds one accelerator entry, where ctrl, shift and alt are the modifiers that must be held
  // with vk.
  auto key = [](UINT vk, bool ctrl, bool shift, bool alt, UINT id) {
    AcceleratorResource a;
    a.key = vk;
    a.ctrl = ctrl;
    a.shift = shift;
    a.alt = alt;
    a.id = id;
    return a;
  };
  // Several commands have two keys: undo on Ctrl+Z and Alt+Backspace, cut on Ctrl+X and
  // Shift+Delete, copy on Ctrl+C and Ctrl+Insert, and paste on Ctrl+V and Shift+Insert.
  ResourceTable::Get().accelerators[IDR_MAINFRAME] = {
      key('N', true, false, false, ID_FILE_NEW),
      key('O', true, false, false, ID_FILE_OPEN),
      key('S', true, false, false, ID_FILE_SAVE),
      key('P', true, false, false, ID_FILE_PRINT),
      key('Z', true, false, false, ID_EDIT_UNDO),
      key(VK_BACK, false, false, true, ID_EDIT_UNDO),
      key('X', true, false, false, ID_EDIT_CUT),
      key(VK_DELETE, false, true, false, ID_EDIT_CUT),
      key('C', true, false, false, ID_EDIT_COPY),
      key(VK_INSERT, true, false, false, ID_EDIT_COPY),
      key('V', true, false, false, ID_EDIT_PASTE),
      key(VK_INSERT, false, true, false, ID_EDIT_PASTE),
      key(VK_F6, false, false, false, ID_NEXT_PANE),
      key(VK_F6, false, true, false, ID_PREV_PANE),
  };
}

void RegisterImages() {
  auto& images = ResourceTable::Get().images;
  images[IDR_MAINFRAME] = Icon("app_128");
  ResourceTable::Get().applicationIcon = IDR_MAINFRAME;
  // Each device icon's files are named after its number: IDI_DEVICE_UNKNOWN, 158, reads
  // "device_158_32.png" and "device_158_16.png".
  for (UINT id : {IDI_DEVICE_UNKNOWN, IDI_DEVICE_KNOWN, IDI_DEVICE_3, IDI_DEVICE_4, IDI_DEVICE_5,
                  IDI_DEVICE_6})
    images[id] = Icon("device_" + std::to_string(id));
  images[IDB_LOGO] = Picture("logo_165", 138, 32);
}

// RegisterDialogTemplates also registers the framework strings its dialogs may show.
void RegisterProgramResources() {
  RegisterStringTable();
  RegisterMenus();
  RegisterToolbarAndAccelerators();
  RegisterImages();
  RegisterAboutTemplate();
  RegisterArrowBitmaps();
  RegisterDialogTemplates();
  RegisterFixedTexts();
}
