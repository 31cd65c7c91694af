// Selection, focus and check boxes of the list-view control, by message, mouse and keys.
#include <functional>

#include "listview_fixture.h"

namespace listview_test {
namespace {

using ListViewSelection = ListViewTest;

// Walks the selected rows in index order with LVM_GETNEXTITEM and LVNI_SELECTED. It starts from
// -1, which searches from the first row, and then from each row it has found. The loop stops at
// the first negative reply, so a list with nothing selected gives an empty vector.
std::vector<int> Selected(const ListViewTest& t) {
  std::vector<int> out;
  for (int i = static_cast<int>(t.Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
       i >= 0; i = static_cast<int>(t.Send(LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
    out.push_back(i);
  return out;
}
int Focused(const ListViewTest& t) {
  // A single search from -1 for LVNI_FOCUSED gives the one focused row, or -1 when no row has the
  // focus.
  return static_cast<int>(t.Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}
// Client y of the middle of row i (no scrolling).
int RowY(int i) {
  // Rows start right under the header and are kRowHeight tall. Adding half a row puts the point
  // midway between row i's borders, so a hit test lands on row i and not on a neighbour.
  return kHeaderHeight + i * kRowHeight + kRowHeight / 2;
}

TEST_F(ListViewSelection, StateChangesAreAnnouncedAndFocusIsUnique) {
  Fill(4);
  parent.notes.clear();
  // Row 1 takes focus and selection in one call. Focus then moves to row 3, and row 1 keeps only
  // its selection.
  SetState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  SetState(3, LVIS_FOCUSED, LVIS_FOCUSED);
  EXPECT_EQ(Focused(*this), 3);
  EXPECT_EQ(State(1), static_cast<UINT>(LVIS_SELECTED));
  // Three LVN_ITEMCHANGED notes are expected: row 1 gaining both bits, row 1 losing the focus, and
  // row 3 gaining it.
  auto changed = parent.Of(LVN_ITEMCHANGED);
  ASSERT_EQ(changed.size(), 3u);
  EXPECT_EQ(changed[0].item, 1);
  EXPECT_EQ(changed[0].newState, static_cast<UINT>(LVIS_FOCUSED | LVIS_SELECTED));
  // The note carries the item's own lParam, which is expected to be 1001 for row 1.
  EXPECT_EQ(changed[0].lParam, 1001);
  // The old focus is taken away before the new one is given.
  EXPECT_EQ(changed[1].item, 1);
  EXPECT_EQ(changed[1].oldState, static_cast<UINT>(LVIS_FOCUSED | LVIS_SELECTED));
  EXPECT_EQ(changed[2].item, 3);
  EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 1);
  // Setting what is already there changes nothing and tells nothing.
  SetState(3, LVIS_FOCUSED, LVIS_FOCUSED);
  EXPECT_EQ(parent.Count(LVN_ITEMCHANGED), 3u);
}

TEST_F(ListViewSelection, AllItemsAtOnceWithOneNotification) {
  Fill(5);
  parent.notes.clear();
  LVITEMA all;
  all.state = all.stateMask = LVIS_SELECTED;
  // Index -1 applies the state to every row, and the control sends a single LVN_ITEMCHANGED for
  // item -1 rather than one note per row.
  ASSERT_TRUE(Send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), &all));
  EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 5);
  ASSERT_EQ(parent.Count(LVN_ITEMCHANGED), 1u);
  EXPECT_EQ(parent.Of(LVN_ITEMCHANGED)[0].item, -1);
  all.state = all.stateMask = LVIS_FOCUSED;
  // Putting the focus on every row at once would break the one-focus rule, so the call returns
  // FALSE and no row is focused.
  EXPECT_FALSE(Send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), &all));
  EXPECT_EQ(Focused(*this), -1);
}

// The selected count is kept as rows change, not counted on each request: after every way a
// row's selection can change or a selected row can come or go, it equals the rows found
// selected one by one.
int ReverseOrder(LPARAM a, LPARAM b, LPARAM) {
  // Sorts by item lParam, largest first: for a=3 and b=7 it returns 1, so the row holding 7 comes
  // before the row holding 3. The third argument is ignored.
  return a < b ? 1 : a > b ? -1 : 0;
}

TEST_F(ListViewSelection, SelectedCountFollowsEverySelectionChangeInsertAndDelete) {
  Fill(8);
  LVITEMA all;
  all.state = all.stateMask = LVIS_SELECTED;
  LVITEMA none;
  none.state = 0;
  none.stateMask = LVIS_SELECTED;
  struct Step {
    const char* name;
    std::function<void()> run;
    int selected;
  };
  // The steps share one list and each depends on the state the previous one left. Tracing from 8
  // rows: all selected gives 8, and row 5 off gives 7. Deleting selected row 0 leaves 7 rows with
  // 6 selected. The old row 5, now at index 4, is the unselected one deleted next, which leaves 6
  // of 6. Two inserts give 8 rows with 7 selected. A shift click from the anchor at row 1 to row 4
  // gives 4.
  const Step steps[] = {
      {"one row", [&] { SetState(2, LVIS_SELECTED, LVIS_SELECTED); }, 1},
      {"the same row again", [&] { SetState(2, LVIS_SELECTED | LVIS_FOCUSED, ~0u); }, 1},
      {"other bits only", [&] { SetState(2, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK); }, 1},
      {"every row", [&] { Send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), &all); }, 8},
      {"one row off", [&] { SetState(5, 0, LVIS_SELECTED); }, 7},
      {"a selected row deleted", [&] { Send(LVM_DELETEITEM, 0); }, 6},
      {"an unselected row deleted", [&] { Send(LVM_DELETEITEM, 4); }, 6},
      {"a row inserted selected",
       [&] {
         LVITEMA it;
         it.mask = LVIF_TEXT | LVIF_STATE;
         it.iItem = 3;
         it.pszText = const_cast<char*>("new");
         // The state bits in the insert ask for the row to arrive already selected, so the count
         // must rise on insertion and not only on a state change.
         it.state = it.stateMask = LVIS_SELECTED;
         Send(LVM_INSERTITEMA, 0, &it);
       },
       7},
      {"a row inserted plain", [&] { AddItem(0, "plain", 7); }, 7},
      {"sorted", [&] { Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&ReverseOrder)); }, 7},
      {"a plain click", [&] { Click(list, 30, RowY(1)); }, 1},
      {"shift click", [&] { Click(list, 30, RowY(4), MK_SHIFT); }, 4},
      {"ctrl+a",
       [&] {
         // KeyState makes Ctrl read as held during the keydown, so 'A' selects every row. Ctrl is
         // released at once so later steps see no modifier.
         KeyState::SetDown(VK_CONTROL, true);
         Send(WM_KEYDOWN, 'A');
         KeyState::SetDown(VK_CONTROL, false);
       },
       8},
      {"every row off", [&] { Send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), &none); }, 0},
      {"every row on, then all deleted",
       [&] {
         Send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), &all);
         // Deleting every row must bring a count of 8 back to 0, and a row added afterwards must
         // not bring back the old count.
         Send(LVM_DELETEALLITEMS);
       },
       0},
      {"a row after the list was emptied", [&] { AddItem(0, "again", 1); }, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.run();
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), s.selected);
    // The kept count is checked against the expected figure and also against the rows found one by
    // one, so a count that drifts from the real rows fails even where the expected figure happens
    // to match.
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), static_cast<LRESULT>(Selected(*this).size()));
  }
}

TEST_F(ListViewSelection, SelectedCountOfAnOwnerDataListFollowsItsItemCount) {
  list = MakeList(WS_CHILD | LVS_REPORT | LVS_OWNERDATA);
  AddColumn(0, "Name", 100);
  // An owner-data list holds only a row count. Shrinking it to 3 drops the selection of row 4, and
  // growing it to 10 selects none of the new rows.
  Send(LVM_SETITEMCOUNT, 6);
  SetState(1, LVIS_SELECTED, LVIS_SELECTED);
  SetState(4, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 2);
  Send(LVM_SETITEMCOUNT, 3);  // row 4 goes
  EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 1);
  Send(LVM_SETITEMCOUNT, 10);
  EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 1);
  EXPECT_EQ(Selected(*this), std::vector<int>{1});
}

TEST_F(ListViewSelection, SingleSelectionListKeepsOneSelectedItem) {
  list = MakeList(WS_CHILD | LVS_REPORT | LVS_SINGLESEL);
  Fill(3);
  SetState(0, LVIS_SELECTED, LVIS_SELECTED);
  // With LVS_SINGLESEL, selecting row 2 clears row 0, and selecting every row at once is refused.
  SetState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(Selected(*this), std::vector<int>{2});
  LVITEMA all;
  all.state = all.stateMask = LVIS_SELECTED;
  EXPECT_FALSE(Send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), &all));
}

TEST_F(ListViewSelection, ClicksSelectWithCtrlTogglingAndShiftExtending) {
  Fill(6);
  struct Step {
    const char* name;
    int row;
    UINT keys;
    std::vector<int> selected;
  };
  // The anchor is traced through the steps. The plain click sets it at 1, and the ctrl click on 3
  // moves it there. The ctrl click that removes 1 moves it to 1, so shift on 5 selects 1 to 5.
  // Shift on 2 then selects 1 to 2 from the same anchor. Ctrl shift on 0 adds 0 to 1 and keeps 2.
  // Each click also moves the focus to the clicked row.
  const Step steps[] = {
      {"plain", 1, 0, {1}},
      {"ctrl adds", 3, MK_CONTROL, {1, 3}},
      {"ctrl removes", 1, MK_CONTROL, {3}},
      // A ctrl click sets the anchor too.
      {"shift from the anchor", 5, MK_SHIFT, {1, 2, 3, 4, 5}},
      {"shift again from the same anchor", 2, MK_SHIFT, {1, 2}},
      {"ctrl shift keeps the rest", 0, MK_CONTROL | MK_SHIFT, {0, 1, 2}},
      {"ctrl", 4, MK_CONTROL, {0, 1, 2, 4}},
      {"plain again", 4, 0, {4}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Click(list, 30, RowY(s.row), s.keys);
    EXPECT_EQ(Selected(*this), s.selected);
    EXPECT_EQ(Focused(*this), s.row);
  }
  // A click gives the list the keyboard focus.
  EXPECT_EQ(GetFocus(), list);
  // A click below the last row clears the selection.
  Click(list, 30, RowY(12));
  EXPECT_TRUE(Selected(*this).empty());
}

TEST_F(ListViewSelection, ReleaseSendsClickDoubleClickSendsDblClk) {
  Fill(3);
  parent.notes.clear();
  // NM_CLICK comes on release. The point at x 150 falls in column 1, so item is -1, but the point
  // is still reported.
  Click(list, 150, RowY(2), MK_CONTROL);
  auto clicks = parent.Of(NM_CLICK);
  ASSERT_EQ(clicks.size(), 1u);
  // Column 1 is not the item's label: without full-row select the click is on no item.
  EXPECT_EQ(clicks[0].item, -1);
  EXPECT_EQ(clicks[0].point.x, 150);
  Click(list, 30, RowY(2));
  EXPECT_EQ(parent.Of(NM_CLICK).back().item, 2);
  Mouse(list, WM_LBUTTONDBLCLK, 30, RowY(1), MK_LBUTTON);
  Mouse(list, WM_LBUTTONUP, 30, RowY(1));
  EXPECT_EQ(parent.Count(NM_DBLCLK), 1u);
  EXPECT_EQ(parent.Of(NM_DBLCLK)[0].item, 1);
  // The count is still two because the release that follows a double click sends NM_DBLCLK and no
  // NM_CLICK.
  EXPECT_EQ(parent.Count(NM_CLICK), 2u);
}

TEST_F(ListViewSelection, RightClickSelectsTheItemAndSendsRClickOnRelease) {
  Fill(3);
  SetState(0, LVIS_SELECTED, LVIS_SELECTED);
  SetState(1, LVIS_SELECTED, LVIS_SELECTED);
  parent.notes.clear();
  // On a selected item the selection stays; on another item it moves there.
  Mouse(list, WM_RBUTTONDOWN, 30, RowY(1), MK_RBUTTON);
  EXPECT_EQ(Selected(*this), (std::vector<int>{0, 1}));
  // NM_RCLICK is held back until the right button is released.
  EXPECT_EQ(parent.Count(NM_RCLICK), 0u);
  Mouse(list, WM_RBUTTONUP, 30, RowY(1));
  ASSERT_EQ(parent.Count(NM_RCLICK), 1u);
  EXPECT_EQ(parent.Of(NM_RCLICK)[0].item, 1);
  Mouse(list, WM_RBUTTONDOWN, 30, RowY(2), MK_RBUTTON);
  Mouse(list, WM_RBUTTONUP, 30, RowY(2));
  EXPECT_EQ(Selected(*this), std::vector<int>{2});
}

TEST_F(ListViewSelection, KeysMoveTheFocusAndSelection) {
  Fill(40);  // 13 full rows on a page
  Click(list, 30, RowY(2));
  struct Step {
    const char* name;
    UINT key;
    bool shift;
    bool ctrl;
    int focused;
    size_t selected;
  };
  // The steps are traced from the click on row 2. Down moves to 3. Shift down extends from anchor
  // 3 to 4, which is 2 rows. Ctrl up moves only the focus. Page down first goes to the last full
  // row of the page, 12, and then goes a page further to 25. Shift page up goes to 13 and selects
  // rows 13 to 25, which is 13 rows.
  const Step steps[] = {
      {"down", VK_DOWN, false, false, 3, 1},
      {"shift down extends", VK_DOWN, true, false, 4, 2},
      {"ctrl up moves the focus only", VK_UP, false, true, 3, 2},
      {"end", VK_END, false, false, 39, 1},
      {"home", VK_HOME, false, false, 0, 1},
      {"page down to the bottom of the page", VK_NEXT, false, false, 12, 1},
      {"page down again", VK_NEXT, false, false, 25, 1},
      {"shift page up", VK_PRIOR, true, false, 13, 13},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Both modifiers are set on every step so one step's keys never carry over into the next.
    KeyState::SetDown(VK_SHIFT, s.shift);
    KeyState::SetDown(VK_CONTROL, s.ctrl);
    Send(WM_KEYDOWN, s.key);
    EXPECT_EQ(Focused(*this), s.focused);
    EXPECT_EQ(static_cast<size_t>(Send(LVM_GETSELECTEDCOUNT)), s.selected);
  }
  // The focused item is scrolled into view.
  EXPECT_LE(Send(LVM_GETTOPINDEX), 13);
  KeyState::SetDown(VK_SHIFT, false);
  KeyState::SetDown(VK_CONTROL, true);
  Send(WM_KEYDOWN, 'A');
  // Ctrl+A selects all 40 rows, including those scrolled out of view.
  EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 40);
}

TEST_F(ListViewSelection, CheckBoxClickTogglesWithoutSelecting) {
  Fill(2);
  // Turning on check boxes creates a state image list. Rows already there and rows added later
  // both get image 1, and INDEXTOSTATEIMAGEMASK(1) shifts 1 into the state-image bits.
  Send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
  EXPECT_NE(Send(LVM_GETIMAGELIST, LVSIL_STATE), 0);
  EXPECT_EQ(State(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  AddItem(2, "new");
  EXPECT_EQ(State(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  // The box is the 16 px state image at the left of column 0.
  LVHITTESTINFO hit;
  hit.pt = POINT{6, RowY(1)};
  EXPECT_EQ(Send(LVM_HITTEST, 0, &hit), 1);
  EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
  // A click on the box toggles the image between 1 and 2 without selecting the row.
  Click(list, 6, RowY(1));
  EXPECT_EQ(State(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  EXPECT_TRUE(Selected(*this).empty());
  Click(list, 6, RowY(1));
  EXPECT_EQ(State(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
}

TEST_F(ListViewSelection, FocusChangesAreAnnounced) {
  Fill(1);
  parent.notes.clear();
  ::SetFocus(list);
  ::SetFocus(parent.m_hWnd);
  // Exactly two notes are expected: NM_SETFOCUS when the list gains focus, then NM_KILLFOCUS sent
  // from the list when it loses it.
  ASSERT_EQ(parent.notes.size(), 2u);
  EXPECT_EQ(parent.notes[0].code, NM_SETFOCUS);
  EXPECT_EQ(parent.notes[1].code, NM_KILLFOCUS);
  EXPECT_EQ(parent.notes[1].from, list);
}

TEST_F(ListViewSelection, ExtendedStyleMaskZeroMeansAllBits) {
  // A mask of 0 replaces every bit, and the reply is the old style. The trace: 0 becomes 0x11 and
  // returns 0. Mask 0x20 adds 0x20 to give 0x31 and returns 0x11. Mask 0 with 0x1 replaces
  // everything with 0x1 and returns 0x31.
  EXPECT_EQ(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0x11), 0);
  EXPECT_EQ(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0x20, 0x20), 0x11);
  EXPECT_EQ(Send(LVM_GETEXTENDEDLISTVIEWSTYLE), 0x31);
  EXPECT_EQ(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0x1), 0x31);
  EXPECT_EQ(Send(LVM_GETEXTENDEDLISTVIEWSTYLE), 0x1);
}

}  // namespace
}  // namespace listview_test
