// The main window as assistive technology reads it (offscreen platform, the real application
// shell on the test doubles): the device list is a table with its column headers, rows and
// cells, selection and focus; toolbar buttons and status panes have names; changes are told
// in few events however many rows arrive.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStatusBar>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/afx/CView.h"
#include "platform/qt/QtFrameStatusBar.h"
#include "platform/qt/QtFrameToolBar.h"
#include "platform/qt/QtListAccessibleEvents.h"
#include "protocol/DevicePacket.h"
#include "qt/main_window_fixture.h"

// Lets gtest print QString values in failure messages as quoted text.
static void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

std::vector<std::uint8_t> Reply(int n) {
  DEVICE_PACKET p = DEVICE_PACKET::Request('9');
  const BYTE ip[4] = {10, 1, static_cast<BYTE>(n / 250), static_cast<BYTE>(n % 250 + 1)};
  const BYTE mask[4] = {255, 255, 0, 0};
  const BYTE mac[6] = {0x00, 0x1A, 0x2B, 0x3C, static_cast<BYTE>(n >> 8), static_cast<BYTE>(n)};
  std::memcpy(p.ip, ip, 4);
  std::memcpy(p.mask, mask, 4);
  std::memcpy(p.mac, mac, 6);
  const std::string name = "dev" + std::to_string(1000 + n);
  std::memcpy(p.name, name.data(), name.size());
  p.versionMajor = 1;
  p.versionMinor = 0x20;
  p.model = DEVICE_MODEL_NQ710;
  BYTE bytes[DEVICE_PACKET_SIZE];
  p.Write(bytes);
  return std::vector<std::uint8_t>(bytes, bytes + DEVICE_PACKET_SIZE);
}

// Every interface below root whose role is the one asked for, depth first.
void Collect(QAccessibleInterface* root, QAccessible::Role role,
             QList<QAccessibleInterface*>& found, int depth = 0) {
  // Null interfaces are skipped, and the depth limit of 12 bounds the walk.
  if (root == nullptr || depth > 12) return;
  if (root->role() == role) found << root;
  if (root->role() == QAccessible::Table) return;  // a table's cells are read through it
  for (int i = 0; i < root->childCount(); ++i) Collect(root->child(i), role, found, depth + 1);
}

class AccessibleMainWindow : public MainWindowFixture {
 protected:
  // The sink is cleared before the base fixture tears down, so events from later windows are not
  // sent to Record.
  void TearDown() override {
    QtListAccessibleEvents::SetSink(nullptr, nullptr);
    MainWindowFixture::TearDown();
  }

  void Receive(int first, int count) {
    // All replies are queued first and then handed over in one Deliver, so they arrive together as
    // a single burst.
    for (int n = first; n < first + count; ++n) network.Inject(4000, Reply(n));
    network.Deliver();
  }
  QAccessibleInterface* Table() {
    QList<QAccessibleInterface*> tables;
    Collect(QAccessible::queryAccessibleInterface(window.get()), QAccessible::Table, tables);
    // Yields null unless exactly one table exists, so a duplicate table fails the test as well.
    return tables.size() == 1 ? tables.front() : nullptr;
  }
  QStringList Headers(QAccessibleInterface* table) {
    QStringList names;
    // The table's first columnCount children are its column headers.
    for (int c = 0; c < table->tableInterface()->columnCount(); ++c)
      names << table->child(c)->text(QAccessible::Name);
    return names;
  }
  // Lets the event loop run until the host has told what changed.
  bool Settle() {
    QElapsedTimer waited;
    waited.start();
    do QApplication::processEvents();
    while (host->accessibleEvents()->pending() && waited.elapsed() < 5000);
    return !host->accessibleEvents()->pending();
  }
};

TEST_F(AccessibleMainWindow, TheDeviceListIsATableWithHeadersRowsAndCells) {
  Receive(0, 3);
  QAccessibleInterface* table = Table();
  ASSERT_NE(table, nullptr);
  QAccessibleTableInterface* t = table->tableInterface();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Headers(table), (QStringList{"Device Name", "IP Address", "Subnet Mask", "Gateway IP",
                                         "MAC", "Version"}));
  EXPECT_EQ(table->child(0)->role(), QAccessible::ColumnHeader);
  ASSERT_EQ(t->rowCount(), 3);
  // 4 × 6: one header row plus three rows of six cells.
  EXPECT_EQ(table->childCount(), 4 * 6);

  CListCtrl& list = view->GetListCtrl();
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 6; ++column) {
      QAccessibleInterface* cell = t->cellAt(row, column);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->role(), QAccessible::Cell);
      EXPECT_EQ(cell->text(QAccessible::Name),
                QString::fromStdString(list.GetItemText(row, column)));
      EXPECT_EQ(cell->parent(), table);
      EXPECT_EQ(table->child(table->indexOfChild(cell)), cell);
      QAccessibleTableCellInterface* c = cell->tableCellInterface();
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->rowIndex(), row);
      // A cell's header is the table child at the same column index, since the headers come first.
      EXPECT_EQ(c->columnHeaderCells().value(0), table->child(column));
      EXPECT_TRUE(table->rect().intersects(cell->rect()));
    }
  // Indexes past the last row or column yield no cell.
  EXPECT_EQ(t->cellAt(3, 0), nullptr);
  EXPECT_EQ(t->cellAt(0, 6), nullptr);
  // The point in the middle of a cell finds it.
  QAccessibleInterface* cell = t->cellAt(1, 2);
  EXPECT_EQ(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
}

TEST_F(AccessibleMainWindow, HeadersFollowTheDisplayOrderAndLeaveHiddenColumnsOut) {
  Receive(0, 2);
  view->SetColumnVisible(2, false);  // Subnet Mask
  // Column numbers in display order, the hidden one among them: MAC first.
  int order[6] = {4, 0, 1, 2, 3, 5};
  // Column order is set by the list message, as the view itself would set it.
  view->SendMessage(LVM_SETCOLUMNORDERARRAY, 6, reinterpret_cast<LPARAM>(order));
  QAccessibleInterface* table = Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Headers(table),
            (QStringList{"MAC", "Device Name", "IP Address", "Gateway IP", "Version"}));
  const QString mac = table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name);
  // Displayed column 0 reads the list's column 4, the MAC.
  EXPECT_EQ(mac, QString::fromStdString(view->GetListCtrl().GetItemText(0, 4)));
  // The sort arrow, which is only drawn, is said in words on its column: the rows arrived
  // sorted by IP address, ascending.
  QStringList described;
  for (int c = 0; c < 5; ++c) described << table->child(c)->text(QAccessible::Description);
  // The third displayed header is IP Address, the sorted column.
  EXPECT_EQ(described, (QStringList{"", "", "sorted ascending", "", ""}));
}

TEST_F(AccessibleMainWindow, SelectionAndFocusAreReadAndSetThroughTheTable) {
  Receive(0, 4);
  QAccessibleInterface* table = Table();
  ASSERT_NE(table, nullptr);
  QAccessibleTableInterface* t = table->tableInterface();
  EXPECT_TRUE(table->state().multiSelectable);
  EXPECT_EQ(t->selectedRowCount(), 0);
  ASSERT_TRUE(t->selectRow(2));
  ASSERT_TRUE(t->selectRow(0));
  CListCtrl& list = view->GetListCtrl();
  EXPECT_EQ(list.GetSelectedCount(), 2);
  EXPECT_EQ(t->selectedRows(), (QList<int>{0, 2}));
  // Two selected rows × six columns = 12 cells.
  EXPECT_EQ(t->selectedCellCount(), 12);
  EXPECT_TRUE(t->cellAt(2, 3)->state().selected);
  EXPECT_FALSE(t->cellAt(1, 3)->state().selected);
  ASSERT_TRUE(t->unselectRow(2));
  EXPECT_EQ(t->selectedRows(), (QList<int>{0}));

  host->setFocus();
  LVITEMA focus;
  focus.stateMask = focus.state = LVIS_FOCUSED;
  // Only the bits named in stateMask change, so row 3 gains focus and keeps its selection as it
  // was.
  view->SendMessage(LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&focus));
  QAccessibleInterface* focused = table->focusChild();
  ASSERT_NE(focused, nullptr);
  // The focus child is the first cell of the focused row.
  EXPECT_EQ(focused, t->cellAt(3, 0));
  EXPECT_TRUE(focused->state().focused);
  EXPECT_FALSE(t->cellAt(0, 0)->state().focused);
}

TEST_F(AccessibleMainWindow, ToolbarButtonsAreNamedByTheirTooltipsAndPanesReadSensibly) {
  QList<QAccessibleInterface*> buttons;
  Collect(QAccessible::queryAccessibleInterface(window->frameToolBar()), QAccessible::Button,
          buttons);
  QStringList names;
  for (QAccessibleInterface* b : buttons)
    if (!b->text(QAccessible::Name).isEmpty()) names << b->text(QAccessible::Name);
  // Each action must be found by its tooltip name; the message lists every name found.
  for (const char* name : {"Refresh", "Modify IP", "Modify MAC", "Web Browser", "Soft Reset",
                           "Update Firmware", "About"})
    EXPECT_TRUE(names.contains(name)) << name << " in " << names.join("|").toStdString();
  for (QAccessibleInterface* b : buttons) {
    if (b->text(QAccessible::Name) == "Modify MAC") {
      EXPECT_EQ(b->text(QAccessible::Description), QString("Modify MAC which selects device。"));
    }
  }

  QList<QAccessibleInterface*> labels;
  Collect(QAccessible::queryAccessibleInterface(window->statusBar()), QAccessible::StaticText,
          labels);
  QStringList panes;
  for (QAccessibleInterface* l : labels) panes << l->text(QAccessible::Name);
  EXPECT_TRUE(panes.contains("Ready")) << panes.join("|").toStdString();
  EXPECT_TRUE(panes.contains("Online : 0")) << panes.join("|").toStdString();
  // Each lock pane must read on or off, whatever the key's state is on the test machine.
  for (const QString& lock : {QString("CAP"), QString("NUM"), QString("SCRL")})
    EXPECT_TRUE(panes.contains(lock + ": on") || panes.contains(lock + ": off"))
        << lock.toStdString() << " in " << panes.join("|").toStdString();
}

// Events the list sends, as the accessibility bridge would get them (a table change: its kind
// and rows in change, first and last).
struct Told {
  // The event type and its child index, as the bridge receives them.
  QAccessible::Event first;
  int second;
  // -1 marks an event that is not a table model change.
  int change = -1;
  int firstRow = -1;
  int lastRow = -1;
};
// Record keeps no context of its own, so events gather in this global, which the tests clear
// between steps.
std::vector<Told> g_events;
void Record(QAccessibleEvent* event) {
  Told told{event->type(), event->child()};
  if (auto* table = dynamic_cast<QAccessibleTableModelChangeEvent*>(event)) {
    told.change = table->modelChangeType();
    told.firstRow = table->firstRow();
    told.lastRow = table->lastRow();
  }
  g_events.push_back(told);
}
int Count(QAccessible::Event type, int change = -1) {
  int n = 0;
  // With change = -1, only events that are not table model changes are counted.
  for (const Told& e : g_events) n += e.first == type && e.change == change ? 1 : 0;
  return n;
}

TEST_F(AccessibleMainWindow, ABurstOfRowsIsToldInOneModelChange) {
  // The sink reports that a listener is present, so the list tells its changes.
  QtListAccessibleEvents::SetSink([] { return true; }, &Record);
  Receive(0, 1);
  ASSERT_TRUE(Settle());
  // The first row and the events it caused are settled and dropped, so what follows counts only
  // the burst.
  g_events.clear();

  Receive(1, 1000);  // a thousand replies before the window gets to draw
  ASSERT_EQ(view->GetListCtrl().GetItemCount(), 1001);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Count(QAccessible::TableModelChanged, QAccessibleTableModelChangeEvent::ModelReset), 1);
  // The rows that came, told once: as rows inserted, and as one child added.
  ASSERT_EQ(Count(QAccessible::TableModelChanged, QAccessibleTableModelChangeEvent::RowsInserted),
            1);
  for (const Told& e : g_events)
    if (e.change == QAccessibleTableModelChangeEvent::RowsInserted) {
      EXPECT_EQ(e.firstRow, 1);
      EXPECT_EQ(e.lastRow, 1000);
    }
  EXPECT_EQ(Count(QAccessible::ObjectCreated), 1);
  // Reset, insertion and creation events, and at most two more, however many rows came.
  EXPECT_LE(g_events.size(), 5u);

  // Keyboard: the focus moves to the next row and selects it; one focus event names its cell.
  host->setFocus();
  ASSERT_TRUE(Settle());
  LVITEMA focus;
  focus.stateMask = focus.state = LVIS_FOCUSED | LVIS_SELECTED;
  // Row 0 starts focused and selected, so Down moves to row 1.
  view->SendMessage(LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focus));
  ASSERT_TRUE(Settle());
  g_events.clear();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(host, &down);
  ASSERT_TRUE(Settle());
  const int focusedRow = view->GetListCtrl().GetNextItem(-1, LVNI_FOCUSED);
  ASSERT_EQ(focusedRow, 1);
  int focusEvents = 0;
  bool selectionTold = false;
  for (const auto& e : g_events) {
    if (e.first == QAccessible::Focus) {
      ++focusEvents;
      // Children 0 to 5 are the headers and row 0 takes children 6 to 11, so row 1's first cell is
      // child (1 + 1) × 6 = 12.
      EXPECT_EQ(e.second, (focusedRow + 1) * 6);
    }
    if (e.first == QAccessible::SelectionWithin) selectionTold = true;
  }
  EXPECT_EQ(focusEvents, 1);
  EXPECT_TRUE(selectionTold);

  // Emptied: the rows that went, told once.
  g_events.clear();
  view->GetListCtrl().DeleteAllItems();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Count(QAccessible::TableModelChanged, QAccessibleTableModelChangeEvent::RowsRemoved),
            1);
}

TEST_F(AccessibleMainWindow, NothingIsComparedWhileNoOneListens) {
  // The sink reports that no one listens: rows must queue no pending change, and nothing reaches
  // Record.
  QtListAccessibleEvents::SetSink([] { return false; }, &Record);
  g_events.clear();
  Receive(0, 50);
  host->setFocus();
  EXPECT_FALSE(host->accessibleEvents()->pending());
  QApplication::processEvents();
  EXPECT_TRUE(g_events.empty());
}

}  // namespace
