// The device list as it first shows, its saved layout, Auto Arrange, the display modes, the
// context menu and the enabling of the device commands, and the release of device records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/CListSocket.h"
#include "platform/afx/CToolBar.h"
#include "res/ResourceIds.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

// The commands that act on one chosen device. While no row is selected, the context menu grays
// them and the toolbar disables them. Assign Addresses is grayed the same way but is checked apart
// from these, and not on the toolbar.
constexpr UINT kDeviceCommands[] = {ID_MODIFY_IP, ID_MODIFY_MAC, ID_WEB_BROWSER, ID_SOFT_RESET,
                                    ID_UPDATE_FIRMWARE};

// Only the name and the last IP octet vary, so two such devices sort by IP in lastOctet order,
// e.g. 10 before 20.
Device Named(const char* name, int lastOctet) {
  Device d;
  d.name = name;
  d.ip[3] = static_cast<BYTE>(lastOctet);
  return d;
}

// The saved layout block: count, sort state, then per column visible, width, reserved, order.
std::vector<std::uint8_t> Layout(int count, int sortState,
                                 const std::vector<std::array<int, 3>>& columns) {
  std::vector<std::uint8_t> b;
  // Writes four bytes, low first; shifting the unsigned value turns -4 into FC FF FF FF.
  auto put32 = [&](int v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(v) >> (8 * i)));
  };
  put32(count);
  put32(sortState);
  for (const auto& c : columns) {
    b.push_back(static_cast<std::uint8_t>(c[0]));
    // The width takes two bytes, low then high: 0x140 becomes 0x40, 0x01 and reads back as 320.
    b.push_back(static_cast<std::uint8_t>(c[1] & 0xFF));
    b.push_back(static_cast<std::uint8_t>(c[1] >> 8));
    // The reserved bytes are 0xEE rather than zero, and the layouts below still load, so their
    // value is not used.
    b.push_back(0xEE);
    b.push_back(0xEE);
    put32(c[2]);
  }
  return b;
}

// When the menu has no item with this id, this reports a failure and returns false, so a caller
// expecting true fails as well.
bool IsChecked(const std::vector<apptest::MenuRecordingDesktop::ShownItem>& items, UINT id) {
  for (const auto& item : items)
    if (item.id == id) return (item.flags & MF_CHECKED) != 0;
  ADD_FAILURE() << "no item " << id;
  return false;
}

TEST_F(ViewFixture, FirstShowBuildsTheSixColumnsWithoutIndicator) {
  ASSERT_TRUE(StartView());
  // Pane 4 counts the devices online; no reply has arrived yet.
  EXPECT_EQ(StatusBar().GetPaneText(4), "Online : 0");
  // In these tests the sign of the sort state gives the direction and its size gives the column
  // index plus one: 2 is IP Address ascending, -4 Gateway IP descending, 1 Device Name ascending.
  EXPECT_EQ(view->SortState(), 2);
  EXPECT_EQ(view->m_nSortKey, 2);
  // The list is already sorted by IP, yet no header shows an indicator and the tint is off until
  // rows arrive and are sorted.
  EXPECT_EQ(Indicators(), std::vector<int>(6, 0));
  EXPECT_FALSE(view->SortDisplay().TintOn());
  // Grid lines, header drag-and-drop, full-row select; and the rows' tooltips.
  EXPECT_EQ(view->SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE), 0x31 | LVS_EX_INFOTIP);
  EXPECT_EQ(view->GetStyle() & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_EQ(view->GetStyle() & LVS_AUTOARRANGE, 0u) << "the switch is on, the style is not";

  const struct {
    const char* heading;
    int format;
    int width;
  } columns[] = {{"Device Name", LVCFMT_LEFT, 138}, {"IP Address", LVCFMT_LEFT, 120},
                 {"Subnet Mask", LVCFMT_LEFT, 120}, {"Gateway IP", LVCFMT_LEFT, 120},
                 {"MAC", LVCFMT_LEFT, 133},         {"Version", LVCFMT_RIGHT, 95}};
  // The built-in widths (120, 120, 120, 120, 130, 95), widened to the test desktop's font of
  // 7 pixels a character where a 16-character name (16 * 7 + 26) or a MAC address
  // (17 * 7 + 14) would not fit.
  ASSERT_EQ(view->ColumnCount(), 6);
  for (int c = 0; c < 6; ++c) {
    char text[64] = {};
    LVCOLUMNA col;
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    col.pszText = text;
    col.cchTextMax = sizeof text;
    ASSERT_TRUE(List().GetColumn(c, &col));
    EXPECT_STREQ(text, columns[c].heading);
    EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, columns[c].format) << c;
    EXPECT_EQ(col.cx, columns[c].width) << c;
    // Device Name is the one column that can never be hidden, hence five hideable columns.
    EXPECT_EQ(view->Columns().CanHide(c), c != 0) << c;
  }
  EXPECT_EQ(view->Columns().HideableCount(), 5);
  // Each list holds seven images, and the control uses the view's own list handles.
  EXPECT_EQ(view->m_imgSmall.GetImageCount(), 7);
  EXPECT_EQ(view->m_imgLarge.GetImageCount(), 7);
  EXPECT_EQ(List().GetImageList(LVSIL_SMALL), view->m_imgSmall.m_hImageList);
  EXPECT_EQ(List().GetImageList(LVSIL_NORMAL), view->m_imgLarge.m_hImageList);
}

TEST_F(ViewFixture, SavedLayoutIsAppliedAtFirstShow) {
  // Subnet Mask hidden, widths set, the display order reversed, sorted by Gateway descending.
  profile.values["Settings/Overview"] =
      Layout(6, -4, {{1, 150, 5}, {1, 101, 4}, {0, 77, 3}, {1, 103, 2}, {1, 0x140, 1}, {1, 90, 0}});
  // Each triple is visible, width, display position. Column 0 goes to position 5 and column 5 to
  // position 0, which gives the reversed order array checked below.
  ASSERT_TRUE(StartView());
  EXPECT_EQ(view->SortState(), -4);
  EXPECT_EQ(view->m_nSortKey, -4);
  EXPECT_FALSE(view->Columns().IsVisible(2));
  // The hidden column keeps its saved width for when it is shown again.
  EXPECT_EQ(view->Columns().HiddenWidth(2), 77);
  EXPECT_EQ(List().GetColumnWidth(4), 320);
  int order[6] = {};
  ASSERT_TRUE(List().GetColumnOrderArray(order, 6));
  EXPECT_EQ(std::vector<int>(order, order + 6), (std::vector<int>{5, 4, 3, 2, 1, 0}));

  Device a = Named("a", 1), b = Named("b", 2), c = Named("c", 3);
  a.gateway[3] = 5;
  b.gateway[3] = 9;
  c.gateway[3] = 5;
  Receive(a);
  Receive(b);
  Receive(c);
  // Sorting by gateway descending puts b (9) first; a and c tie at 5 and end as a before c.
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(Text(0, 2), "255.255.255.0") << "the hidden column keeps its texts";
}

TEST_F(ViewFixture, LayoutOfAnotherColumnSetIsIgnored) {
  profile.values["Settings/Overview"] =
      Layout(5, -3, {{0, 1, 0}, {0, 1, 1}, {0, 1, 2}, {0, 1, 3}, {0, 1, 4}});
  // This block describes five columns against the view's six, so all of it is dropped. Every
  // column in it is marked hidden, yet none ends up hidden, and the sort state stays the default
  // 2.
  ASSERT_TRUE(StartView());
  EXPECT_EQ(view->SortState(), 2);
  EXPECT_EQ(view->m_nSortKey, 2);
  for (int c = 0; c < 6; ++c) EXPECT_TRUE(view->Columns().IsVisible(c)) << c;
}

TEST_F(ViewFixture, AutoArrangeOffLeavesIndicatorUntilTheNextRowWhichStaysAtTheEnd) {
  ASSERT_TRUE(StartView());
  Receive(Named("b", 20));
  Receive(Named("a", 10));
  ASSERT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
  // Auto Arrange starts on, so one command turns it off; the rows and the IP indicator stay as
  // they were.
  Command(ID_VIEW_AUTOARRANGE);
  EXPECT_EQ(view->m_bAutoArrange, 0);
  EXPECT_EQ(view->GetStyle() & LVS_AUTOARRANGE, 0u);
  EXPECT_EQ(Indicators(), (std::vector<int>{0, 1, 0, 0, 0, 0})) << "nothing changes yet";
  EXPECT_TRUE(view->SortDisplay().TintOn());

  // Row c (octet 5) would sort first but is appended last; the list no longer follows its sort, so
  // the indicator and the tint go.
  Receive(Named("c", 5));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Indicators(), std::vector<int>(6, 0));
  EXPECT_FALSE(view->SortDisplay().TintOn());

  // Switched on again: the style comes now, and the next row sorts everything.
  Command(ID_VIEW_AUTOARRANGE);
  EXPECT_EQ(view->m_bAutoArrange, 1);
  EXPECT_NE(view->GetStyle() & LVS_AUTOARRANGE, 0u);
  // With Auto Arrange on again, d sorts the whole list by IP: d 1, c 5, a 10, b 20.
  Receive(Named("d", 1));
  EXPECT_EQ(Names(), (std::vector<std::string>{"d", "c", "a", "b"}));
  EXPECT_EQ(Indicators(), (std::vector<int>{0, 1, 0, 0, 0, 0}));
}

TEST_F(ViewFixture, ColumnClickSortsWhateverAutoArrangeSays) {
  ASSERT_TRUE(StartView());
  Command(ID_VIEW_AUTOARRANGE);
  Receive(Named("b", 1));
  Receive(Named("a", 2));
  // Auto Arrange is off, so the rows keep their arrival order; the header click below still sorts
  // them by name.
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a"}));
  ClickHeader(0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Indicators(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
}

TEST_F(ViewFixture, DisplayModesChangeStyleCheckMarkAndSortDisplay) {
  ASSERT_TRUE(StartView());
  Receive(Named("b", 20));
  Receive(Named("a", 10));
  // Modes 0, 2 and 1 go with large icons, small icons and details; only details shows the sort
  // indicator and the tint.
  const struct {
    UINT command;
    DWORD style;
    int mode;
    bool sortShown;
  } steps[] = {{ID_VIEW_LARGEICON, LVS_ICON, 0, false},
               {ID_VIEW_SMALLICON, LVS_SMALLICON, 2, false},
               {ID_VIEW_DETAILS, LVS_REPORT, 1, true}};
  for (const auto& s : steps) {
    Command(s.command);
    EXPECT_EQ(view->GetStyle() & LVS_TYPEMASK, s.style) << s.command;
    EXPECT_EQ(view->m_nViewMode, s.mode);
    EXPECT_EQ(view->SortDisplay().TintOn(), s.sortShown) << s.command;
    EXPECT_EQ(view->SortDisplay().IndicatorShown(), s.sortShown) << s.command;
    for (UINT id : {ID_VIEW_LARGEICON, ID_VIEW_SMALLICON, ID_VIEW_DETAILS}) {
      // Runs the view's update handler for each view command; only the current mode gets the
      // check.
      CStateCmdUI ui;
      ui.m_nID = id;
      ui.DoUpdate(view, false);
      EXPECT_EQ(ui.check, id == s.command ? 1 : 0) << s.command << " " << id;
    }
    // In the icon modes z goes to the end. In details it sorts by IP ahead of a (10) and b (20),
    // so the last row is not z.
    Receive(Named("z", 1));
    EXPECT_EQ(Names().back() == "z", !s.sortShown) << s.command;
  }
}

TEST_F(ViewFixture, RightClickOpensTheContextMenuOwnedByTheFrame) {
  ASSERT_TRUE(StartView());
  Receive(Named("a", 1));
  // The first pass runs with no row selected, the second with row 0 selected.
  for (int selected = 0; selected <= 1; ++selected) {
    if (selected == 1) Select(0);
    desktop.shown.clear();
    NMITEMACTIVATE click;
    click.hdr.hwndFrom = view->m_hWnd;
    click.hdr.idFrom = static_cast<UINT_PTR>(view->GetDlgCtrlID());
    click.hdr.code = static_cast<UINT>(NM_RCLICK);
    // The right click reaches the view's parent as a notification; the recording desktop keeps
    // each menu it is asked to show.
    const LRESULT r = ::SendMessage(::GetParent(view->m_hWnd), WM_NOTIFY, click.hdr.idFrom,
                                    reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(r, 0);
    ASSERT_EQ(desktop.shown.size(), 1u);
    const auto& items = desktop.shown[0];
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[4].text, "Update Firmware ");
    EXPECT_EQ(items[5].text, "Assig&n Addresses...");
    for (const auto& item : items) {
      if (item.flags & MF_SEPARATOR) continue;
      const bool device = std::find(std::begin(kDeviceCommands), std::end(kDeviceCommands),
                                    item.id) != std::end(kDeviceCommands) ||
                          item.id == ID_ASSIGN_ADDRESSES;
      EXPECT_EQ((item.flags & MF_GRAYED) != 0, device && selected == 0) << item.text;
    }
    EXPECT_TRUE(IsChecked(items, ID_VIEW_AUTOARRANGE));

    // After an idle update the toolbar follows the same selection rule, while Refresh stays
    // enabled either way.
    Frame()->OnIdleUpdateCmdUI();
    CToolBar* bar = Frame()->GetToolBar();
    for (UINT id : kDeviceCommands)
      EXPECT_EQ(bar->GetButton(bar->CommandToIndex(id)).enabled, selected == 1) << id;
    EXPECT_TRUE(bar->GetButton(bar->CommandToIndex(ID_REFRESH)).enabled);
  }
  // The chosen item is a command of the frame: Auto Arrange goes off, and its mark with it.
  desktop.choice = ID_VIEW_AUTOARRANGE;
  desktop.shown.clear();
  NMHDR click;
  click.hwndFrom = view->m_hWnd;
  click.idFrom = static_cast<UINT_PTR>(view->GetDlgCtrlID());
  click.code = static_cast<UINT>(NM_RCLICK);
  ::SendMessage(::GetParent(view->m_hWnd), WM_NOTIFY, click.idFrom,
                reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(view->m_bAutoArrange, 0);
  // No choice this time: the second menu only shows the mark's state. shown holds both menus made
  // since the clear.
  desktop.choice = 0;
  ::SendMessage(::GetParent(view->m_hWnd), WM_NOTIFY, click.idFrom,
                reinterpret_cast<LPARAM>(&click));
  ASSERT_EQ(desktop.shown.size(), 2u);
  EXPECT_FALSE(IsChecked(desktop.shown[1], ID_VIEW_AUTOARRANGE));
}

TEST_F(ViewFixture, MainMenuAutoArrangeCarriesTheCheckMark) {
  ASSERT_TRUE(StartView());
  CMenu* viewMenu = Frame()->GetMenu()->GetSubMenu(1);
  ASSERT_NE(viewMenu, nullptr);
  // The check mark is set only when the pop-up is initialized, so each reading follows a call
  // here.
  Frame()->OnInitMenuPopup(viewMenu);
  EXPECT_TRUE(viewMenu->GetMenuState(ID_VIEW_AUTOARRANGE, MF_BYCOMMAND) & MF_CHECKED);
  Command(ID_VIEW_AUTOARRANGE);
  Frame()->OnInitMenuPopup(viewMenu);
  EXPECT_FALSE(viewMenu->GetMenuState(ID_VIEW_AUTOARRANGE, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(ViewFixture, DocumentKeysLeaveTheListAsItIs) {
  ASSERT_TRUE(StartView());
  Receive(Named("a", 1));
  ClickHeader(0);
  // Drops the packets sent while starting, so that only those from the file commands would count.
  network.ClearSent();
  for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE}) {
    Command(id);
    EXPECT_EQ(RowCount(), 1) << id;
    EXPECT_EQ(view->ColumnCount(), 6) << id;
    // Key 1 comes from the click on the Device Name header and survives each file command.
    EXPECT_EQ(view->m_nSortKey, 1) << id;
  }
  EXPECT_TRUE(network.Sent().empty());
  EXPECT_TRUE(modal.Prompts().empty());
}

TEST_F(ViewFixture, DeviceRecordsLiveExactlyAsLongAsTheirRows) {
  ASSERT_TRUE(StartView());
  for (int i = 0; i < 5; ++i) Receive(Named("d", i));
  EXPECT_EQ(RowCount(), 5);
  EXPECT_EQ(view->RecordCount(), 5u);
  // Refresh empties the list and releases every record with it.
  Command(ID_REFRESH);
  EXPECT_EQ(RowCount(), 0);
  EXPECT_EQ(view->RecordCount(), 0u);
  for (int i = 0; i < 3; ++i) Receive(Named("d", i));
  EXPECT_EQ(view->RecordCount(), 3u);
  // Deleting the rows straight on the control also releases the records, so their release follows
  // the rows and not the view's own commands.
  List().DeleteAllItems();
  EXPECT_EQ(view->RecordCount(), 0u);
  // Rows left at the end go with the window (the sanitizer build checks that nothing leaks).
  for (int i = 0; i < 3; ++i) Receive(Named("d", i));
}

}  // namespace
}  // namespace viewtest
