// The device list's context menu from the keyboard: the Menu key and Shift+F10 open the same
// menu as a right click, at the focused row, with the same enabling; the header keeps its
// column menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/KeyState.h"
#include "res/ResourceIds.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

// Virtual-key codes for the function keys run in sequence from VK_F1, so adding 9 gives F10.
constexpr UINT kKeyF10 = VK_F1 + 9;

// Device n gets its own name, address and MAC; for n = 250 that is dev350, address x.x.1.51 and a
// MAC ending 00-FA. Addresses rise with n, so an address sort lists the devices in n order.
Device Numbered(int n) {
  Device d;
  d.name = "dev" + std::to_string(100 + n);
  d.ip[2] = static_cast<BYTE>(n / 200);
  d.ip[3] = static_cast<BYTE>(n % 200 + 1);
  d.mac[5] = static_cast<BYTE>(n);
  d.mac[4] = static_cast<BYTE>(n >> 8);
  return d;
}

class KeyboardMenu : public ViewFixture {
 protected:
  // Clears the simulated modifiers, so a test that stops partway cannot leave Shift or Ctrl down
  // for the next one.
  void TearDown() override {
    KeyState::Reset();
    ViewFixture::TearDown();
  }
  // The modifiers are held only for this one press. The key-up lParam has repeat count 1 and bits
  // 30 and 31 set, as Windows sets them for a released key.
  void Press(UINT key, bool shift, bool ctrl = false) {
    KeyState::SetDown(VK_SHIFT, shift);
    KeyState::SetDown(VK_CONTROL, ctrl);
    view->SendMessage(WM_KEYDOWN, key, 1);
    view->SendMessage(WM_KEYUP, key, 1 | (LPARAM{3} << 30));
    KeyState::Reset();
  }
  // Only the focus bit is in the state mask, so the row gets focus without being selected; the
  // enabling test depends on that difference.
  void Focus(int row) {
    LVITEMA state;
    state.stateMask = LVIS_FOCUSED;
    state.state = LVIS_FOCUSED;
    view->SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
  }
  // Where the last menu opened, in the list's client coordinates.
  POINT LastMenuInClient() const {
    // Subtracts the screen position of the client origin from the menu's screen point: a menu at
    // (300, 240) with the origin at (100, 80) gives (200, 160).
    POINT at = desktop.shownAt.back();
    POINT origin{0, 0};
    view->ClientToScreen(&origin);
    return POINT{at.x - origin.x, at.y - origin.y};
  }
  bool DeviceCommandEnabled() const {
    // The Modify IP item stands for all device commands: it is enabled when MF_GRAYED is clear. A
    // menu without it is recorded as a failure and reads as disabled.
    for (const auto& item : desktop.shown.back())
      if (item.id == ID_MODIFY_IP) return (item.flags & MF_GRAYED) == 0;
    ADD_FAILURE() << "no Modify IP in the menu";
    return false;
  }
};

TEST_F(KeyboardMenu, MenuKeyAndShiftF10OpenTheContextMenuAtTheFocusedRow) {
  ASSERT_TRUE(StartView());
  for (int i = 0; i < 5; ++i) Receive(Numbered(i));
  ASSERT_EQ(RowCount(), 5);
  struct Case {
    UINT key;
    bool shift;
    bool ctrl;
    bool opens;
  };
  // The Menu key opens the menu with or without Shift, and Shift+F10 opens it, while F10 alone and
  // Ctrl+F10 open nothing.
  const Case cases[] = {
      {VK_APPS, false, false, true},  {VK_APPS, true, false, true},  {kKeyF10, true, false, true},
      {kKeyF10, false, false, false}, {kKeyF10, false, true, false},
  };
  for (const Case& c : cases) {
    // Two focused rows show that the menu's place follows the focus rather than a fixed spot.
    for (int row : {1, 3}) {
      Focus(row);
      // Emptied before each press so the size check counts only what this press showed.
      desktop.shown.clear();
      desktop.shownAt.clear();
      Press(c.key, c.shift, c.ctrl);
      ASSERT_EQ(desktop.shown.size(), c.opens ? 1u : 0u) << c.key << " shift " << c.shift;
      if (!c.opens) continue;
      EXPECT_EQ(desktop.shown[0].size(), 10u);  // the right click's menu
      RECT bounds;
      ASSERT_TRUE(List().GetItemRect(row, &bounds, LVIR_BOUNDS));
      const POINT at = LastMenuInClient();
      // Vertically the menu must fall inside the focused row's bounds; horizontally it need only
      // be inside the client area's left edge.
      EXPECT_GE(at.y, bounds.top) << "row " << row;
      EXPECT_LE(at.y, bounds.bottom) << "row " << row;
      EXPECT_GE(at.x, 0);
    }
  }
}

TEST_F(KeyboardMenu, DeviceCommandsFollowTheSelectionAsOnARightClick) {
  ASSERT_TRUE(StartView());
  Receive(Numbered(0));
  Receive(Numbered(1));
  // Focus alone selects nothing, so the first menu must grey the device commands; after Select(1)
  // the second menu enables them.
  Focus(1);
  Press(VK_APPS, false);
  ASSERT_EQ(desktop.shown.size(), 1u);
  EXPECT_FALSE(DeviceCommandEnabled());
  Select(1);
  Press(VK_APPS, false);
  ASSERT_EQ(desktop.shown.size(), 2u);
  EXPECT_TRUE(DeviceCommandEnabled());
  // A chosen command goes to the selected rows like one from the right click's menu.
  desktop.choice = ID_VIEW_AUTOARRANGE;
  // With desktop.choice set, this menu returns Auto Arrange, and m_bAutoArrange is then read to
  // see that the view carried out the choice.
  Press(VK_APPS, false);
  EXPECT_EQ(view->m_bAutoArrange, 0);
}

TEST_F(KeyboardMenu, AFocusedRowOutOfSightIsBroughtIntoViewFirst) {
  ASSERT_TRUE(StartView());
  for (int i = 0; i < 300; ++i) Receive(Numbered(i));
  const int last = RowCount() - 1;
  // The checks below require the last of 300 rows to lie within the client area after the press,
  // so the view must scroll it into sight before placing the menu.
  Focus(last);
  Press(VK_APPS, false);
  ASSERT_EQ(desktop.shownAt.size(), 1u);
  RECT client;
  view->GetClientRect(&client);
  RECT bounds;
  ASSERT_TRUE(List().GetItemRect(last, &bounds, LVIR_BOUNDS));
  EXPECT_GE(bounds.top, 0);
  EXPECT_LE(bounds.bottom, client.bottom);
  const POINT at = LastMenuInClient();
  EXPECT_GE(at.y, bounds.top);
  EXPECT_LE(at.y, bounds.bottom);
}

TEST_F(KeyboardMenu, WithoutRowsTheMenuOpensBelowTheHeader) {
  ASSERT_TRUE(StartView());
  Press(VK_APPS, false);
  ASSERT_EQ(desktop.shownAt.size(), 1u);
  RECT header;
  ::GetClientRect(Header(), &header);
  const POINT at = LastMenuInClient();
  // With no row to point at, the menu sits at the left edge just under the header, whose bottom in
  // its own client coordinates is its height.
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, header.bottom);
  EXPECT_FALSE(DeviceCommandEnabled());
}

TEST_F(KeyboardMenu, TheHeaderKeepsItsColumnMenu) {
  ASSERT_TRUE(StartView());
  Receive(Numbered(0));
  POINT p{10, 5};
  ::ClientToScreen(Header(), &p);
  // A request from the header opens the six-item column menu, led by Device Name.
  view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Header()), MAKELPARAM(p.x, p.y));
  ASSERT_EQ(desktop.shown.size(), 1u);
  ASSERT_EQ(desktop.shown[0].size(), 6u);
  EXPECT_EQ(desktop.shown[0][0].text, "Device Name");
  // A request with a point for the rows themselves is no keyboard request: no menu.
  view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(20, 40));
  // The second request names the list with a real point rather than the keyboard's (-1, -1), and
  // the menu count must stay at one.
  EXPECT_EQ(desktop.shown.size(), 1u);
}

}  // namespace
}  // namespace viewtest
