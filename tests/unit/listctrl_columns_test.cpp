// Hidden columns and column operations: translations, show/hide, widths, order arrays, header
// drags and the sort state following inserted and deleted columns.
#include <gtest/gtest.h>

#include "listctrl/ListColumnMap.h"
#include "platform/afx/InvalidArgException.h"
#include "support/listctrl_fixture.h"

namespace {

// A column map set up by hand (no window).
struct Columns {
  // The map under test; the constructor fills it by hand, so only ListColumnMap's own translations
  // run, with no control behind them.
  ListColumnMap map;
  // visible: one flag per column number; orders: logical order per column number.
  Columns(const std::vector<bool>& visible, const std::vector<int>& orders) {
    // Every column is inserted first, with an empty description and its own number as the last
    // argument. The logical orders are set once all columns exist, and visibility comes last.
    for (size_t c = 0; c < visible.size(); ++c)
      map.Insert(static_cast<int>(c), CopyColumnDescription(LVCOLUMNA{}), static_cast<int>(c));
    map.SetLogicalOrders(orders);
    for (size_t c = 0; c < visible.size(); ++c) map.SetVisible(static_cast<int>(c), visible[c]);
  }
};

TEST(ListColumnTranslations, TableOfHiddenColumnLayouts) {
  // Each row checks all four translations on one layout. A control index is a position among the
  // header items; a column number is the caller's.
  struct Case {
    const char* name;
    std::vector<bool> visible;
    std::vector<int> orders;
    int controlIndex, expectColumn;  // ColumnFromControlIndex
    int column, expectControlIndex;  // ControlIndexFromColumn
    int displayPos, expectLogical;   // LogicalOrderFromControl
    int logical, expectDisplay;      // ControlOrderFromLogical
  };
  // In "one hidden of three orders" column 1 is hidden, so control indexes 0, 1, 2 hold columns 0,
  // 2, 3. Display position 1 is column 2, with logical order 2. Where no visible column answers,
  // the result is -1. A hidden column, or an order past the end, maps to the count of visible
  // columns before it: in "position past the visible", hidden column 1 and logical order 2 both
  // give 1.
  const Case cases[] = {
      {"columns 0 and 1 hidden", {false, false, true}, {0, 1, 2}, 0, 2, 2, 0, 0, 2, 2, 0},
      {"all hidden", {false, false, false}, {0, 1, 2}, 0, -1, 2, 0, 0, -1, 3, 0},
      {"hidden column first in order", {true, true, false}, {1, 2, 0}, 1, 1, 1, 1, 0, 1, 3, 2},
      {"one hidden of three orders",
       {true, false, true, true},
       {0, 1, 2, 3},
       2,
       3,
       3,
       2,
       1,
       2,
       3,
       2},
      {"negative position", {true, true}, {0, 1}, 1, 1, 0, 0, -1, -1, 0, 0},
      {"position past the visible", {true, false}, {0, 1}, 1, -1, 1, 1, 1, -1, 2, 1},
  };
  // Each row gets a fresh map, so no row inherits another row's visibility.
  for (const Case& k : cases) {
    Columns cols(k.visible, k.orders);
    EXPECT_EQ(cols.map.ColumnFromControlIndex(k.controlIndex), k.expectColumn) << k.name;
    EXPECT_EQ(cols.map.ControlIndexFromColumn(k.column), k.expectControlIndex) << k.name;
    EXPECT_EQ(cols.map.LogicalOrderFromControl(k.displayPos), k.expectLogical) << k.name;
    EXPECT_EQ(cols.map.ControlOrderFromLogical(k.logical), k.expectDisplay) << k.name;
  }
}

// Column number 3 is outside a two-column map and throws. SetColumnVisible on the control throws
// for 2 and for -1 alike.
TEST(ListColumnTranslations, ColumnNumberOutsideTheArrayRaisesInvalidArgument) {
  Columns cols({true, true}, {0, 1});
  EXPECT_THROW(cols.map.ControlIndexFromColumn(3), CInvalidArgException);
  ListFixture f;
  f.InsertColumn(0, "A", 40);
  f.InsertColumn(1, "B", 40);
  EXPECT_THROW(f.List().SetColumnVisible(2, false), CInvalidArgException);
  EXPECT_THROW(f.List().SetColumnVisible(-1, true), CInvalidArgException);
}

class ListColumns : public ::testing::Test {
 protected:
  // Column c gets width 50 + 10 * c, so column 1 is 60 wide and column 2 is 70; later width checks
  // rely on these values.
  void MakeColumns(int n) {
    for (int c = 0; c < n; ++c) f.InsertColumn(c, "C" + std::to_string(c), 50 + 10 * c);
  }
  // Item i carries data 100 + i and the text "r<i>c<c>" in each column, so a cell's row and column
  // can be read off its text.
  void MakeItems(int count, int columns) {
    for (int i = 0; i < count; ++i) {
      f.InsertItem(i, 100 + i, "r" + std::to_string(i) + "c0");
      for (int c = 1; c < columns; ++c)
        f.SetText(i, c, "r" + std::to_string(i) + "c" + std::to_string(c));
    }
  }
  ListFixture f;
};

TEST_F(ListColumns, HiddenColumnComesBackWithWidthPositionAndCells) {
  MakeColumns(5);
  MakeItems(3, 5);
  // WM_COMMAND with a column number as wParam toggles that column. Here column 2 leaves the header
  // and control index 2 now shows C3, while the hidden cell is still readable by its column
  // number.
  f.Send(WM_COMMAND, 2, 0);
  EXPECT_FALSE(f.List().Columns().IsVisible(2));
  EXPECT_EQ(f.HeaderCount(), 4);
  EXPECT_EQ(f.ControlColumnTitle(2), "C3");
  EXPECT_EQ(f.Text(1, 2), "r1c2");  // the hidden cell survives
  // Toggled back, column 2 returns at control index 2 with width 70, the identity order, and its
  // cell texts in the control again.
  f.Send(WM_COMMAND, 2, 0);
  EXPECT_EQ(f.HeaderCount(), 5);
  EXPECT_EQ(f.ControlColumnTitle(2), "C2");
  EXPECT_EQ(f.Send(LVM_GETCOLUMNWIDTH, 2), 70);
  EXPECT_EQ(f.ControlOrderArray(), (std::vector<int>{0, 1, 2, 3, 4}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.ControlText(i, 2), "r" + std::to_string(i) + "c2");
}

TEST_F(ListColumns, ColumnWithLogicalOrderZeroIsShownFirst) {
  MakeColumns(3);
  // With column 2 hidden the control holds only two columns, yet this order array has three
  // entries in column numbers. It puts column 2 first, so showing that column must place it first
  // on screen.
  f.Send(WM_COMMAND, 2, 0);
  std::vector<int> order = {2, 0, 1};
  f.Send(LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order.data()));
  f.Send(WM_COMMAND, 2, 0);
  EXPECT_EQ(f.ControlOrderArray(), (std::vector<int>{2, 0, 1}));
}

TEST_F(ListColumns, ShowingColumnZeroRestoresTheFormerFirstColumnToo) {
  MakeColumns(3);
  MakeItems(2, 3);
  // Hiding column 0 moves column 1's text into control column 0. Showing column 0 again must
  // restore every column's text at its own index, not only column 0's.
  f.Send(WM_COMMAND, 0, 0);
  EXPECT_EQ(f.ControlText(1, 0), "r1c1");
  f.Send(WM_COMMAND, 0, 0);
  EXPECT_EQ(f.ControlText(1, 0), "r1c0");
  EXPECT_EQ(f.ControlText(1, 1), "r1c1");
  EXPECT_EQ(f.ControlText(0, 2), "r0c2");
}

TEST_F(ListColumns, ShowingColumnZeroWhenNothingIsVisible) {
  MakeColumns(2);
  MakeItems(2, 2);
  // With both columns hidden no header item is left. Showing column 0 brings one item back with
  // its text, while column 1's text is still read from the store.
  f.Send(WM_COMMAND, 0, 0);
  f.Send(WM_COMMAND, 1, 0);
  EXPECT_EQ(f.HeaderCount(), 0);
  f.Send(WM_COMMAND, 0, 0);
  EXPECT_EQ(f.HeaderCount(), 1);
  EXPECT_EQ(f.ControlText(0, 0), "r0c0");
  EXPECT_EQ(f.Text(0, 1), "r0c1");
}

TEST_F(ListColumns, ColumnTheUserMayNotHideStaysVisible) {
  // The last argument, false, marks column 0 as one the user may not hide. The toggle therefore
  // leaves it shown, and both header items remain.
  f.InsertColumn(0, "Name", 80, false);
  f.InsertColumn(1, "IP", 80);
  f.Send(WM_COMMAND, 0, 0);
  EXPECT_TRUE(f.List().Columns().IsVisible(0));
  EXPECT_EQ(f.HeaderCount(), 2);
}

// The sort state is the sorted column number plus one, negative for descending and 0 for none.
// Inserting at or before the sorted column raises it by one; deleting that column clears the
// state; deleting a column before it lowers it and keeps the sign. For example, -3 (column 2
// descending) with column 0 deleted becomes -2.
TEST_F(ListColumns, SortStateFollowsInsertedAndDeletedColumns) {
  struct Case {
    const char* name;
    int state;
    bool insert;
    int column;
    int expect;
  };
  const Case cases[] = {
      {"insert before sorted ascending", 3, true, 1, 4},
      {"insert before sorted descending", -3, true, 0, -4},
      {"insert at sorted column", 2, true, 1, 3},
      {"insert after sorted", 2, true, 2, 2},
      {"delete sorted", -2, false, 1, 0},
      {"delete before sorted keeps sign", -3, false, 0, -2},
      {"delete after sorted", 2, false, 2, 2},
      {"delete next after sorted", 2, false, 1 + 1, 2},
  };
  for (const Case& k : cases) {
    // A new four-column fixture per case, so no case starts from another case's state.
    ListFixture g;
    for (int c = 0; c < 4; ++c) g.InsertColumn(c, "C", 40);
    g.List().SetSortState(k.state);
    if (k.insert)
      g.InsertColumn(k.column, "new", 40);
    else
      g.Send(LVM_DELETECOLUMN, static_cast<WPARAM>(k.column));
    EXPECT_EQ(g.List().SortState(), k.expect) << k.name;
  }
}

TEST_F(ListColumns, HiddenColumnKeepsWidthTitleAndAutoSizeCode) {
  MakeColumns(2);
  f.InsertColumn(2, "A very long column title", 90);
  MakeItems(1, 3);
  // While hidden, column 2 reports width 0 through LVM_GETCOLUMNWIDTH. LVM_GETCOLUMNA still gives
  // its stored width of 90, its number and order, and the title cut to seven characters plus the
  // terminator in the eight-byte buffer.
  f.Send(WM_COMMAND, 2, 0);
  EXPECT_EQ(f.Send(LVM_GETCOLUMNWIDTH, 2), 0);
  char buf[8] = {};
  LVCOLUMNA col;
  col.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_ORDER;
  col.pszText = buf;
  col.cchTextMax = sizeof buf;
  EXPECT_EQ(f.Send(LVM_GETCOLUMNA, 2, reinterpret_cast<LPARAM>(&col)), 1);
  EXPECT_EQ(col.cx, 90);
  EXPECT_STREQ(buf, "A very ");
  EXPECT_EQ(col.iSubItem, 2);
  EXPECT_EQ(col.iOrder, 2);
  // MAKELPARAM packs LVSCW_AUTOSIZE, which is -1, into the low word, so the hidden column stores
  // 0xFFFF. On showing, that stored value is taken as an auto-size, not as a pixel width.
  EXPECT_EQ(f.Send(LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(LVSCW_AUTOSIZE, 0)), 1);
  EXPECT_EQ(f.List().Columns().HiddenWidth(2), 0xFFFF);
  f.Send(WM_COMMAND, 2, 0);
  EXPECT_GT(f.Send(LVM_GETCOLUMNWIDTH, 2), 0);  // auto-sized on showing, not 0xFFFF pixels
  EXPECT_LT(f.Send(LVM_GETCOLUMNWIDTH, 2), 0xFFFF);
}

TEST_F(ListColumns, InsertAfterHiddenColumnsAnswersTheControlIndex) {
  MakeColumns(3);
  // With columns 0 and 1 hidden, column number 3 goes in after visible column 2, so the answer is
  // control index 1. Number 9 is past the four columns and is refused with -1, which leaves the
  // count at 4.
  f.Send(WM_COMMAND, 0, 0);
  f.Send(WM_COMMAND, 1, 0);
  EXPECT_EQ(f.InsertColumn(3, "end", 40), 1);
  EXPECT_EQ(f.InsertColumn(9, "out of range", 40), -1);
  EXPECT_EQ(f.List().ColumnCount(), 4);
}

TEST_F(ListColumns, OrderArraysCountAndRefuseOutOfRange) {
  MakeColumns(3);
  std::vector<int> out(5, -7);
  // The call asks for five entries but only three columns exist: it answers 3 and leaves the last
  // two slots at their -7 filler.
  EXPECT_EQ(f.Send(LVM_GETCOLUMNORDERARRAY, 5, reinterpret_cast<LPARAM>(out.data())), 3);
  EXPECT_EQ(out, (std::vector<int>{0, 1, 2, -7, -7}));
  std::vector<int> bad = {2, 3, 0};
  // Entry 3 is out of range for three columns, so the set fails with 0 and neither the logical
  // order nor the control's order changes.
  EXPECT_EQ(f.Send(LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(bad.data())), 0);
  EXPECT_EQ(f.OrderArray(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(f.ControlOrderArray(), (std::vector<int>{0, 1, 2}));
}

TEST_F(ListColumns, HeaderDragKeepsHiddenColumnInLogicalOrder) {
  // Logical order A, H, B, C with H hidden; C dragged between A and B.
  f.InsertColumn(0, "A", 40);
  f.InsertColumn(1, "H", 40);
  f.InsertColumn(2, "B", 40);
  f.InsertColumn(3, "C", 40);
  f.Send(WM_COMMAND, 1, 0);
  f.DragHeader(2, -1);  // cancelled
  EXPECT_EQ(f.OrderArray(), (std::vector<int>{0, 1, 2, 3}));
  // C, header item 2, is dropped at header position 1. The logical order, listing columns by
  // position, becomes A, H, C, B, so H keeps its place after A. The control holds A, B, C at
  // indexes 0, 1, 2 and now shows 0, 2, 1.
  f.DragHeader(2, 1);
  EXPECT_EQ(f.OrderArray(), (std::vector<int>{0, 1, 3, 2}));
  EXPECT_EQ(f.ControlOrderArray(), (std::vector<int>{0, 2, 1}));
}

TEST_F(ListColumns, MovingColumnRightPastHiddenColumnKeepsControlInStep) {
  // A, H, B, C with H hidden; A's order set to 1 puts it after H, still first on screen.
  f.InsertColumn(0, "A", 40);
  f.InsertColumn(1, "H", 40);
  f.InsertColumn(2, "B", 40);
  f.InsertColumn(3, "C", 40);
  f.Send(WM_COMMAND, 1, 0);
  LVCOLUMNA col;
  col.mask = LVCF_ORDER;
  col.iOrder = 1;
  // Order 1 for column 0 puts hidden H at position 0 and A at position 1. On screen A is still
  // first, so the control's order is unchanged.
  EXPECT_NE(f.Send(LVM_SETCOLUMNA, 0, reinterpret_cast<LPARAM>(&col)), 0);
  EXPECT_EQ(f.OrderArray(), (std::vector<int>{1, 0, 2, 3}));
  EXPECT_EQ(f.ControlOrderArray(), (std::vector<int>{0, 1, 2}));
  // Order 3 moves A to the end. The positions become H, B, C, A, and the control shows B, C, A,
  // that is 1, 2, 0.
  col.iOrder = 3;
  f.Send(LVM_SETCOLUMNA, 0, reinterpret_cast<LPARAM>(&col));
  EXPECT_EQ(f.OrderArray(), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(f.ControlOrderArray(), (std::vector<int>{1, 2, 0}));
}

// Wraps the real control and refuses column insertions while asked to.
class RefusingControl : public WindowControl {
 public:
  // Takes ownership of the real control and forwards each message to it. The exception is
  // LVM_INSERTCOLUMNA while refuseInsertColumn is set, which answers -1 as a failed insert.
  explicit RefusingControl(std::unique_ptr<WindowControl> real) : m_real(std::move(real)) {}
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (refuseInsertColumn && message == LVM_INSERTCOLUMNA) return -1;
    return m_real->WndProc(message, wParam, lParam);
  }
  // The test sets this between sends; it is read afresh on each message.
  bool refuseInsertColumn = false;

 private:
  std::unique_ptr<WindowControl> m_real;
};

TEST_F(ListColumns, ColumnTheControlRefusesToShowStaysHidden) {
  MakeColumns(3);
  f.Send(WM_COMMAND, 1, 0);
  // The raw pointer is taken before the wrapper is moved into the window, because after the move
  // only the window owns the wrapper.
  auto refusing = std::make_unique<RefusingControl>(std::move(f.Hwnd()->control));
  RefusingControl* control = refusing.get();
  f.Hwnd()->control = std::move(refusing);
  control->refuseInsertColumn = true;
  // Showing column 1 needs an insert into the control. With the insert refused, the column stays
  // hidden and column 2 keeps control index 1 with its width of 70.
  f.Send(WM_COMMAND, 1, 0);
  EXPECT_FALSE(f.List().Columns().IsVisible(1));
  EXPECT_EQ(f.Send(LVM_GETCOLUMNWIDTH, 2), 70);  // column 2 still answers at its own index
  EXPECT_EQ(f.ControlColumnTitle(1), "C2");
  control->refuseInsertColumn = false;
  // With inserts allowed again, the same toggle shows column 1 at control index 1 with width 60.
  f.Send(WM_COMMAND, 1, 0);
  EXPECT_EQ(f.ControlColumnTitle(1), "C1");
  EXPECT_EQ(f.Send(LVM_GETCOLUMNWIDTH, 1), 60);
}

TEST_F(ListColumns, SortStateRepaintsOnlyWhenTheColumnChanges) {
  MakeColumns(3);
  f.List().SetSortState(3);
  // Invalidations from setup and from the first SetSortState(3) are dropped, so only the ones that
  // follow are counted.
  f.Hwnd()->pendingInvalidations.clear();
  auto wholeRepaints = [&] {
    int n = 0;
    for (const auto& inv : f.Hwnd()->pendingInvalidations)
      if (inv.whole && inv.erase) ++n;
    return n;
  };
  // Repeating the state, or only flipping its direction, causes no whole-window erase repaint.
  // Moving to another column (state 2) causes exactly one.
  f.List().SetSortState(3);
  f.List().SetSortState(-3);
  EXPECT_EQ(wholeRepaints(), 0);
  f.List().SetSortState(2);
  EXPECT_EQ(wholeRepaints(), 1);
}

TEST_F(ListColumns, HeaderClickFlipsOrSetsSortStateInColumnNumbers) {
  MakeColumns(4);
  // Clicking header item 1 sorts column 1 ascending (state 2), and a second click flips it to -2.
  // A click on another column starts it ascending at its number plus one.
  f.ClickHeader(1);
  EXPECT_EQ(f.List().SortState(), 2);
  f.ClickHeader(1);
  EXPECT_EQ(f.List().SortState(), -2);
  f.ClickHeader(2);
  EXPECT_EQ(f.List().SortState(), 3);
  // Column 0 hidden: header item 1 is now column number 2, the sort column.
  f.Send(WM_COMMAND, 0, 0);
  f.ClickHeader(1);
  EXPECT_EQ(f.List().SortState(), -3);
  ASSERT_EQ(f.parent.Count(LVN_COLUMNCLICK), 4);
  EXPECT_EQ(f.parent.seen.back().subItem, 2);  // the parent sees the column number
}

}  // namespace
