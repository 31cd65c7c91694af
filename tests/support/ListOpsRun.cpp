/*
 * Runs the same decoded operations against a list extension, through ListFixture, and against a
 * ListModel, then compares the two after each step. Decode cuts the bytes into four-byte Ops.
 * Apply sends each Op, by its kind, to the column or item handler. Each handler reduces the Op's
 * bytes modulo the current sizes, sends the message to the list, and applies the expected effect
 * to the model. Unexpected answers from the list are collected in m_problem and reported by the
 * next Check, which then compares counts, column data, the control's layout, and item data and
 * text. Run chains Apply and Check and stops at the first disagreement.
 */
#include "support/ListOpsRun.h"

#include <algorithm>
#include <sstream>

namespace {

// Eight texts, including an empty one, one with spaces and two non-ASCII ones, so that cells and
// titles are exercised with such texts.
const char* const kWords[] = {"",     "a",     "Gateway", "10.0.0.1",
                              "名稱", "x y z", "ÀÉÎ",     "longer text"};

// Picks a word by c % 8; bytes from 0xC0 up get their own number appended, so one word yields
// several distinct texts. For example, 0xC1 (193) gives 193 % 8 = 1, so "a193", while 5 gives "x y
// z" and 0 gives "".
std::string Text(std::uint8_t c) {
  std::string s = kWords[c % 8];
  if (c >= 0xC0) s += std::to_string(c);
  return s;
}

// Every caller passes n of at least 1, after its own "skip" check or as n + 1 or items + 2. For
// example, Mod(200, 3) is 2.
int Mod(std::uint8_t v, int n) {
  return static_cast<int>(v % static_cast<unsigned>(n));
}

}  // namespace

// Any trailing bytes short of a whole Op are dropped. For example, 10 bytes give two Ops and
// ignore the last two, and fewer than 4 bytes give none.
std::vector<ListOpsRun::Op> ListOpsRun::Decode(const std::uint8_t* data, std::size_t size) {
  std::vector<Op> ops;
  for (std::size_t i = 0; i + kOpBytes <= size; i += kOpBytes)
    ops.push_back(Op{data[i], data[i + 1], data[i + 2], data[i + 3]});
  return ops;
}

// Serves as the LVM_SORTITEMS callback; the third argument is the ascending flag the sort step
// passes as wParam. It compares with < and > rather than subtraction, so large data values cannot
// overflow.
int ListOpsRun::CompareData(LPARAM a, LPARAM b, LPARAM ascending) {
  const int r = a < b ? -1 : (a > b ? 1 : 0);
  return ascending != 0 ? r : -r;
}

// The first eight kinds, kInsertColumn through kSetColumnTitle, are column operations. For
// example, kind 25 gives 25 % 16 = 9, kDeleteItem, which is an item operation.
std::string ListOpsRun::Apply(const Op& op) {
  return op.kind % kKindCount < kInsertItem ? ApplyColumnOp(op) : ApplyItemOp(op);
}

// n and visible are the sizes before this step changes anything.
std::string ListOpsRun::ApplyColumnOp(const Op& op) {
  std::ostringstream d;
  const int n = m_model.ColumnCount();
  const int visible = m_model.VisibleCount();
  switch (op.kind % kKindCount) {
    case kInsertColumn: {
      // At most 8 columns. at may equal n, so inserting at the end is possible. One time in three
      // an explicit order is given; otherwise -1 leaves LVCF_ORDER out. Width is 20..169. Example
      // with n = 2 and Op {0, 7, 6, 30}: at = 7 % 3 = 1, order = 30 % 3 = 0, width = 50, and
      // canHide holds because 6 % 4 = 2.
      if (n >= 8) return "skip";
      const int at = Mod(op.a, n + 1);
      const int order = op.b % 3 == 0 ? Mod(op.c, n + 1) : -1;
      const int width = 20 + op.c % 150;
      const bool canHide = op.b % 4 != 1;
      const std::string title = "col" + std::to_string(m_nextTitle++);
      d << "insert column " << at << " order " << order << " '" << title << "' w" << width;
      // A refused insert leaves the model untouched and is reported only in the step's
      // description, not as a problem.
      if (m_fixture.InsertColumn(at, title, width, canHide, order) < 0) return d.str() + " REFUSED";
      m_model.InsertColumn(at, order, title, width, canHide);
      break;
    }
    case kDeleteColumn: {
      if (n == 0) return "skip";
      const int c = Mod(op.a, n);
      d << "delete column " << c;
      // The extension leaves the hideable count to its owner, as the list-extension tests do.
      if (m_model.columns[static_cast<size_t>(c)].canHide)
        m_fixture.List().SetHideableCount(m_fixture.List().Columns().HideableCount() - 1);
      // The deletion goes through the extension's message path, and the model drops the same
      // column number.
      m_fixture.Send(LVM_DELETECOLUMN, static_cast<WPARAM>(c));
      m_model.DeleteColumn(c);
      break;
    }
    case kToggleColumn: {
      if (n == 0) return "skip";
      const int c = Mod(op.a, n);
      // The model expects that a WM_COMMAND whose wParam is a column number flips that column's
      // visibility.
      d << "toggle column " << c << " by command";
      m_fixture.Send(WM_COMMAND, static_cast<WPARAM>(c), 0);
      m_model.SetVisible(c, !m_model.columns[static_cast<size_t>(c)].visible);
      break;
    }
    // The array covers all n columns, hidden ones included, and starts as the identity order.
    case kSetOrderArray: {
      if (visible == 0) return "skip";
      std::vector<int> order(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
      // A permutation from the operation's bytes: a few swaps.
      std::uint32_t x = (static_cast<std::uint32_t>(op.a) << 8) | op.b;
      // A shuffle from the last position down: each position swaps with one from 0..i, picked by
      // the upper bits of a linear congruential step. With a = b = 0 and n = 2, x becomes 12345,
      // and (12345 >> 16) % 2 = 0, so the order becomes {1, 0}.
      for (int i = n - 1; i > 0; --i) {
        x = x * 1103515245u + 12345u;
        std::swap(order[static_cast<size_t>(i)], order[(x >> 16) % static_cast<unsigned>(i + 1)]);
      }
      d << "set order array";
      for (int c : order) d << ' ' << c;
      // One time in ten (op.c % 10 == 0) the array is sent with an invalid last entry. A nonzero
      // answer is recorded as a problem, and the model keeps its order either way.
      if (op.c % 10 == 0) {
        order.back() = n;  // out of range: refused, nothing moves
        d << " (last out of range)";
        if (m_fixture.Send(LVM_SETCOLUMNORDERARRAY, order.size(),
                           reinterpret_cast<LPARAM>(order.data())) != 0)
          m_problem += "bad order array taken; ";
        break;
      }
      // The model adopts the order only when the list accepts it, so a refusal here is not a
      // problem unless the orders then differ.
      if (m_fixture.Send(LVM_SETCOLUMNORDERARRAY, order.size(),
                         reinterpret_cast<LPARAM>(order.data())) != 0)
        m_model.SetOrderArray(order);
      break;
    }
    // Only LVCF_ORDER is set. The model moves column c to logical position p only when the list
    // answers nonzero.
    case kSetColumnOrder: {
      if (n == 0) return "skip";
      const int c = Mod(op.a, n);
      const int p = Mod(op.b, n);
      d << "set column " << c << " order " << p;
      LVCOLUMNA col;
      col.mask = LVCF_ORDER;
      col.iOrder = p;
      if (m_fixture.Send(LVM_SETCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col)))
        m_model.MoveColumn(c, p);
      break;
    }
    // from and to are display positions among the visible columns. One time in eight, to is -1:
    // the drag is only announced, and the model stays unchanged. Within Run, the previous Check
    // has confirmed that the header has `visible` items, so `from` indexes ControlOrderArray
    // within range.
    case kDragHeader: {
      if (visible == 0) return "skip";
      const int from = Mod(op.a, visible);
      const int to = op.c % 8 == 0 ? -1 : Mod(op.b, visible);
      const int headerItem = m_fixture.ControlOrderArray()[static_cast<size_t>(from)];
      d << "drag header item " << headerItem << " from " << from << " to " << to;
      m_fixture.DragHeader(headerItem, to);
      if (to >= 0) m_model.DragHeader(from, to);
      break;
    }
    // Widths are 10..209. The model stores the width even for a hidden column; CheckColumns then
    // expects that width from LVM_GETCOLUMNA but 0 from LVM_GETCOLUMNWIDTH.
    case kSetColumnWidth: {
      if (n == 0) return "skip";
      const int c = Mod(op.a, n);
      const int w = 10 + op.b % 200;
      d << "set column " << c << " width " << w;
      m_fixture.Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), MAKELPARAM(w, 0));
      m_model.columns[static_cast<size_t>(c)].width = w;
      break;
    }
    // The "t" prefix keeps the title non-empty even for the empty word. A writable NUL-terminated
    // copy is made because pszText is a non-const char*.
    case kSetColumnTitle: {
      if (n == 0) return "skip";
      const int c = Mod(op.a, n);
      const std::string title = "t" + Text(op.c);
      d << "set column " << c << " title '" << title << "'";
      std::vector<char> buf(title.begin(), title.end());
      buf.push_back('\0');
      LVCOLUMNA col;
      col.mask = LVCF_TEXT;
      col.pszText = buf.data();
      m_fixture.Send(LVM_SETCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
      m_model.columns[static_cast<size_t>(c)].title = title;
      break;
    }
  }
  return d.str();
}

// Every item operation takes its text from op.c, whether or not it uses it.
std::string ListOpsRun::ApplyItemOp(const Op& op) {
  std::ostringstream d;
  const int n = m_model.ColumnCount();
  const int items = m_model.ItemCount();
  const int visible = m_model.VisibleCount();
  const std::string text = Text(op.c);
  switch (op.kind % kKindCount) {
    case kInsertItem: {
      // At most 14 items, and only once a column exists. at may be one or two past the end, and
      // the list's answered index must match the model's. Data values are 1000 plus a counter that
      // only grows, so every item's data is distinct; CheckItems relies on this when it finds
      // items by LVFI_PARAM.
      if (items >= 14 || n == 0) return "skip";
      const int at = Mod(op.a, items + 2);
      const LPARAM data = 1000 + m_nextData++;
      d << "insert item " << at << " data " << data << " '" << text << "'";
      const int got = m_fixture.InsertItem(at, data, text);
      if (got != m_model.InsertItem(at, data, text))
        m_problem += "insert answered " + std::to_string(got) + "; ";
      break;
    }
    // The model deletes even when the list refuses, so a refusal also surfaces as a count mismatch
    // in Check.
    case kDeleteItem: {
      if (items == 0) return "skip";
      const int i = Mod(op.a, items);
      d << "delete item " << i;
      if (m_fixture.Send(LVM_DELETEITEM, static_cast<WPARAM>(i)) != 1)
        m_problem += "delete refused; ";
      m_model.DeleteItem(i);
      break;
    }
    // The two kinds set one cell by two routes. LVM_SETITEMTEXTA takes the item from wParam, and
    // LVM_SETITEMA takes it from the structure, with LVIF_TEXT. The model is updated on both
    // routes.
    case kSetItemText:
    case kSetItemByDescription: {
      if (items == 0 || n == 0) return "skip";
      const int i = Mod(op.a, items);
      const int c = Mod(op.b, n);
      std::vector<char> buf(text.begin(), text.end());
      buf.push_back('\0');
      LVITEMA it;
      it.iItem = i;
      it.iSubItem = c;
      it.pszText = buf.data();
      if (op.kind % kKindCount == kSetItemText) {
        d << "set text " << i << "," << c << " '" << text << "'";
        if (m_fixture.Send(LVM_SETITEMTEXTA, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(&it)) == 0)
          m_problem += "set text refused; ";
      } else {
        d << "set item " << i << "," << c << " '" << text << "'";
        it.mask = LVIF_TEXT;
        if (m_fixture.Send(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it)) == 0)
          m_problem += "set item refused; ";
      }
      m_model.SetCellText(i, c, text);
      break;
    }
    // The data belongs to the item, so the model stores it on the item whatever column iSubItem
    // names. The list's answer is not checked; the next Check compares the data.
    case kSetItemData: {
      if (items == 0 || n == 0) return "skip";
      const int i = Mod(op.a, items);
      const LPARAM data = 1000 + m_nextData++;
      d << "set data " << i << " = " << data;
      LVITEMA it;
      it.mask = LVIF_PARAM;
      it.iItem = i;
      it.iSubItem = Mod(op.b, n);
      it.lParam = data;
      m_fixture.Send(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it));
      m_model.items[static_cast<size_t>(i)].data = data;
      break;
    }
    // wParam carries the ascending flag through to CompareData, and lParam carries the callback.
    // This also runs on an empty list.
    case kSort: {
      const bool ascending = op.a % 2 == 0;
      d << "sort by data " << (ascending ? "ascending" : "descending");
      m_fixture.Send(LVM_SORTITEMS, ascending ? 1 : 0,
                     reinterpret_cast<LPARAM>(&ListOpsRun::CompareData));
      m_model.SortByData(ascending);
      break;
    }
    // k is a header item index of the control, 0..visible-1. The sort state that the model derives
    // from the click is compared in CheckColumns.
    case kClickHeader: {
      if (visible == 0) return "skip";
      const int k = Mod(op.a, visible);
      d << "click header item " << k;
      m_fixture.ClickHeader(k);
      m_model.HeaderClick(k);
      break;
    }
    // Never skipped; the list must answer 1 even when it is already empty.
    case kDeleteAllItems:
      d << "delete all items";
      if (m_fixture.Send(LVM_DELETEALLITEMS) != 1) m_problem += "delete all refused; ";
      m_model.items.clear();
      break;
  }
  return d.str();
}

// m_problem is taken and cleared first, so each problem from Apply is reported once. A count
// mismatch returns early, because the per-column and per-item checks would otherwise index past
// the shorter side; for example, the result could be "delete refused; item count".
std::string ListOpsRun::Check() {
  std::string problem = m_problem;
  m_problem.clear();
  if (m_fixture.List().ColumnCount() != m_model.ColumnCount()) return problem + "column count";
  problem += CheckColumns();
  if (m_fixture.Send(LVM_GETITEMCOUNT) != m_model.ItemCount()) return problem + "item count";
  return problem + CheckItems();
}

// First checks every column as the extension reports it through Send, then checks the control's
// own columns, read through Direct, which hold only the visible ones.
std::string ListOpsRun::CheckColumns() {
  std::ostringstream e;
  CListViewEx& list = m_fixture.List();
  const int n = m_model.ColumnCount();
  if (list.SortState() != m_model.sortState)
    e << "sort state " << list.SortState() << " expected " << m_model.sortState << "; ";
  if (m_fixture.OrderArray() != m_model.logical) e << "order array differs; ";
  for (int c = 0; c < n; ++c) {
    const ListModel::Column& mc = m_model.columns[static_cast<size_t>(c)];
    char title[64] = {};
    LVCOLUMNA col;
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_ORDER | LVCF_SUBITEM;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    m_fixture.Send(LVM_GETCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    if (mc.title != title) e << "column " << c << " title '" << title << "'; ";
    if (col.cx != mc.width)
      e << "column " << c << " width " << col.cx << " expected " << mc.width << "; ";
    // iOrder is compared with the column's logical position among all columns, not with its place
    // in the control.
    if (col.iOrder != m_model.LogicalOrderOf(c))
      e << "column " << c << " order " << col.iOrder << "; ";
    if (col.iSubItem != c) e << "column " << c << " subitem " << col.iSubItem << "; ";
    const LRESULT w = m_fixture.Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c));
    // A hidden column must report width 0 here, while cx from LVM_GETCOLUMNA keeps its stored
    // width.
    if (w != (mc.visible ? mc.width : 0)) e << "column " << c << " GETCOLUMNWIDTH " << w << "; ";
    if (list.Columns().IsVisible(c) != mc.visible) e << "column " << c << " visibility; ";
  }
  // The control: exactly the visible columns, in column-number order, at their positions.
  if (m_fixture.HeaderCount() != m_model.VisibleCount()) e << "control column count; ";
  for (int c = 0; c < n; ++c) {
    if (!m_model.columns[static_cast<size_t>(c)].visible) continue;
    const int k = m_model.ControlIndexOf(c);
    if (m_fixture.ControlColumnTitle(k) != m_model.columns[static_cast<size_t>(c)].title)
      e << "control column " << k << " is not column " << c << "; ";
  }
  // For each visible column in display order, this takes its control index. For example, if
  // columns 0 and 2 are visible (control indices 0 and 1) and 2 is shown first, the expected array
  // is {1, 0}.
  std::vector<int> expectedDisplay;
  for (int c : m_model.VisibleInDisplayOrder())
    expectedDisplay.push_back(m_model.ControlIndexOf(c));
  if (m_fixture.ControlOrderArray() != expectedDisplay) e << "control display order; ";
  return e.str();
}

// Each item is checked by data, by finding it through its data, and by each cell's text read three
// ways: LVM_GETITEMTEXTA, LVM_GETITEMA, and the control directly.
std::string ListOpsRun::CheckItems() {
  std::ostringstream e;
  const int n = m_model.ColumnCount();
  for (int i = 0; i < m_model.ItemCount(); ++i) {
    const LPARAM data = m_model.items[static_cast<size_t>(i)].data;
    // Item reads name a column: a list without columns answers none of them.
    if (n > 0 && m_fixture.Data(i) != data) e << "item " << i << " data; ";
    LVFINDINFOA find;
    find.flags = LVFI_PARAM;
    find.lParam = data;
    // Starting at -1 searches from the first item. Because data values are distinct, the answer
    // must be exactly i.
    if (m_fixture.Send(LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)) !=
        i)
      e << "find item " << i << "; ";
    for (int c = 0; c < n; ++c) {
      const std::string expected = m_model.CellText(i, c);
      if (m_fixture.Text(i, c) != expected)
        e << "text " << i << "," << c << " '" << m_fixture.Text(i, c) << "' expected '" << expected
          << "'; ";
      if (m_fixture.TextByGetItem(i, c) != expected) e << "GETITEM text " << i << "," << c << "; ";
      // Only visible columns exist in the control, and they are read at their control index.
      if (m_model.columns[static_cast<size_t>(c)].visible &&
          m_fixture.ControlText(i, m_model.ControlIndexOf(c)) != expected)
        e << "control text " << i << "," << c << "; ";
    }
  }
  return e.str();
}

// Each call uses a fresh instance, so counters and titles restart. Skipped steps are left out of
// the transcript but still checked. A failure yields text such as "  0: insert column 0 order -1
// 'col0' w50\nproblem: column count".
std::string ListOpsRun::Run(const std::vector<Op>& ops) {
  ListOpsRun run;
  std::ostringstream done;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const std::string what = run.Apply(ops[i]);
    if (what != "skip") done << "  " << i << ": " << what << "\n";
    const std::string problem = run.Check();
    if (!problem.empty()) return done.str() + "problem: " + problem;
  }
  return {};
}
