// Item records: every way an item goes releases its record exactly once, also when the
// parent changes the list while it is told of an insertion or a deletion, records of items
// that the control dropped by itself do not outlive the next emptying, and a sort never
// hands on a released record.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/listctrl_fixture.h"

namespace {

void AddItems(ListFixture& f, int count) {
  for (int i = 0; i < count; ++i) f.InsertItem(i, 100 + i, "item " + std::to_string(i));
}

TEST(RowRecords, EveryDeletionPathReleasesTheRecordsOfItsItems) {
  struct Case {
    const char* name;
    DWORD style;
    std::function<void(ListFixture&)> act;
    int itemsLeft;
  };
  const Case cases[] = {
      {"one item deleted", LVS_REPORT,
       [](ListFixture& f) { EXPECT_EQ(f.Send(LVM_DELETEITEM, 1), 1); }, 2},
      {"an item that is not there", LVS_REPORT,
       [](ListFixture& f) { EXPECT_EQ(f.Send(LVM_DELETEITEM, 3), 0); }, 3},
      {"all items deleted", LVS_REPORT,
       [](ListFixture& f) { EXPECT_EQ(f.Send(LVM_DELETEALLITEMS), 1); }, 0},
      {"the window destroyed", LVS_REPORT, [](ListFixture& f) { f.List().DestroyWindow(); }, 0},
      {"insertions the control refuses", LVS_REPORT | LVS_OWNERDATA, [](ListFixture&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CListViewEx list;
    ListFixture f(c.style, &list);
    f.InsertColumn(0, "Name", 80);
    f.InsertColumn(1, "IP", 80);
    AddItems(f, 3);
    f.SetText(2, 1, "10.0.0.3");
    c.act(f);
    const int items = list.m_hWnd != nullptr ? static_cast<int>(f.Send(LVM_GETITEMCOUNT)) : 0;
    EXPECT_EQ(items, c.itemsLeft);
    EXPECT_EQ(list.RowRecordCount(), static_cast<std::size_t>(c.itemsLeft));
  }
}

// Deletes every item it is told was inserted, or empties the list at the third one.
class DeletesNewItems : public CListViewEx {
  DECLARE_MESSAGE_MAP()
 public:
  int inserted = 0;
  BOOL OnInserted(NMHDR* nmhdr, LRESULT*) {
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(nmhdr);
    if (++inserted == 3)
      SendMessage(LVM_DELETEALLITEMS);
    else
      SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nm->iItem));
    return FALSE;
  }
};
BEGIN_MESSAGE_MAP(DeletesNewItems, CListViewEx)
ON_NOTIFY_REFLECT_EX(LVN_INSERTITEM, OnInserted)
END_MESSAGE_MAP()

TEST(RowRecords, ANewItemDeletedWhileItsInsertionIsAnnouncedLeavesNothingBehind) {
  // The record is complete before the control announces the item; the insertion does not
  // touch it once the control has answered (AddressSanitizer reports it otherwise).
  DeletesNewItems list;
  ListFixture f(LVS_REPORT, &list);
  f.InsertColumn(0, "Name", 80);
  f.InsertColumn(1, "IP", 80);
  for (int i = 0; i < 4; ++i) {
    f.InsertItem(0, 7 + i, "new");
    f.SetText(0, 1, "10.0.0.7");  // no item there: nothing to set
    EXPECT_EQ(f.Send(LVM_GETITEMCOUNT), 0);
    EXPECT_EQ(list.RowRecordCount(), 0u);
  }
  EXPECT_EQ(list.inserted, 4);
}

// Deletes, once, the item it is told is being deleted.
class DeletesTheDeletedItem : public CListViewEx {
  DECLARE_MESSAGE_MAP()
 public:
  bool inside = false;
  int told = 0;
  BOOL OnDeleting(NMHDR* nmhdr, LRESULT*) {
    ++told;
    if (inside) return FALSE;
    inside = true;
    SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(reinterpret_cast<NMLISTVIEW*>(nmhdr)->iItem));
    inside = false;
    return FALSE;
  }
};
BEGIN_MESSAGE_MAP(DeletesTheDeletedItem, CListViewEx)
ON_NOTIFY_REFLECT_EX(LVN_DELETEITEM, OnDeleting)
END_MESSAGE_MAP()

TEST(RowRecords, AnItemDeletedAgainWhileItsDeletionIsAnnouncedIsReleasedOnce) {
  DeletesTheDeletedItem list;
  ListFixture f(LVS_REPORT, &list);
  f.InsertColumn(0, "Name", 80);
  AddItems(f, 5);
  // The inner deletion takes the item and its record; the outer one finds the list changed.
  EXPECT_EQ(f.Send(LVM_DELETEITEM, 2), 0);
  EXPECT_EQ(f.Send(LVM_GETITEMCOUNT), 4);
  EXPECT_EQ(list.RowRecordCount(), 4u);
  EXPECT_EQ(f.Data(2), 103);
  // Each item of the emptying goes the same way; whatever the control kept, nothing is lost.
  f.Send(LVM_DELETEALLITEMS);
  EXPECT_EQ(f.Send(LVM_GETITEMCOUNT), 0);
  EXPECT_EQ(list.RowRecordCount(), 0u);
  // Records made after all that are whole.
  AddItems(f, 2);
  EXPECT_EQ(f.Data(1), 101);
  EXPECT_EQ(f.Text(1, 0), "item 1");
}

TEST(RowRecords, RecordsOfItemsTheControlDroppedGoWithTheNextEmptying) {
  CListViewEx list;
  ListFixture f(LVS_REPORT, &list);
  f.InsertColumn(0, "Name", 80);
  AddItems(f, 3);
  // Asked directly, the control drops its items without the extension knowing.
  f.Direct(LVM_DELETEALLITEMS);
  EXPECT_EQ(list.RowRecordCount(), 3u);
  AddItems(f, 2);
  EXPECT_EQ(list.RowRecordCount(), 5u);
  EXPECT_EQ(f.Text(1, 0), "item 1");
  EXPECT_EQ(f.Send(LVM_DELETEALLITEMS), 1);
  EXPECT_EQ(list.RowRecordCount(), 0u);
}

ListFixture* g_sorted = nullptr;
int g_comparisons = 0;
int EmptiesTheList(LPARAM, LPARAM, LPARAM) {
  ++g_comparisons;
  g_sorted->Send(LVM_DELETEALLITEMS);
  return 1;
}

TEST(RowRecords, AComparisonThatEmptiesTheListIsAskedNothingMoreAboutItemsGone) {
  // The sort would otherwise go on handing the released records' item data to the caller.
  CListViewEx list;
  ListFixture f(LVS_REPORT, &list);
  f.InsertColumn(0, "Name", 80);
  AddItems(f, 6);
  g_sorted = &f;
  g_comparisons = 0;
  EXPECT_EQ(f.Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&EmptiesTheList)), 0);
  EXPECT_EQ(g_comparisons, 1);
  EXPECT_EQ(f.Send(LVM_GETITEMCOUNT), 0);
  EXPECT_EQ(list.RowRecordCount(), 0u);
}

}  // namespace
