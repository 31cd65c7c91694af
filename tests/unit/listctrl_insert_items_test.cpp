// Many items in one LVM_INSERTITEMSA end as the same items one at a time would leave them
// (LVM_INSERTITEMA and LVM_SETITEMTEXTA per column; with a comparison, each appended and the
// list sorted stably): the same order and item data, the same texts in every column, hidden
// ones included and in the control, the same states, records and insert notifications.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/listctrl_fixture.h"

namespace {

constexpr int kColumns = 4;

// Few keys, so that many items tie: data / 10 is the key, sortData < 0 reverses it.
int ByKey(LPARAM a, LPARAM b, LPARAM sortData) {
  const LPARAM ka = a / 10;
  const LPARAM kb = b / 10;
  const int order = ka < kb ? -1 : (ka > kb ? 1 : 0);
  return sortData < 0 ? -order : order;
}

struct InsertCase {
  const char* name;
  DWORD style;
  int hidden;           // the column hidden before the items come, -1 for none
  bool compare;         // placed by ByKey (the list in its order), else by index
  LPARAM sortData;      // handed to ByKey
  int present;          // items in the list before, the same in both lists
  std::vector<int> at;  // indexes of the new items without a comparison; empty: the end
  int selected;         // the new item that comes selected and focused, -1 for none
};

void PrintTo(const InsertCase& c, std::ostream* os) {
  *os << c.name;
}

struct Item {
  LPARAM data;
  std::string texts[kColumns];
};

Item MakeItem(int serial) {
  Item item;
  item.data = static_cast<LPARAM>((serial * 7 % 5) * 10 + serial % 10);
  for (int c = 0; c < kColumns; ++c)
    item.texts[c] = std::string(1, static_cast<char>('n' + c)) + std::to_string(serial);
  return item;
}

LVITEMA Description(const Item& item, int index, bool selected) {
  LVITEMA it;
  it.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
  it.iItem = index;
  it.pszText = const_cast<char*>(item.texts[0].c_str());
  it.lParam = item.data;
  it.iImage = static_cast<int>(item.data % 3);
  if (selected) {
    it.mask |= LVIF_STATE;
    it.state = it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  }
  return it;
}

// One at a time, as a caller without LVM_INSERTITEMSA does it.
void InsertOneByOne(ListFixture& f, const InsertCase& c, const std::vector<Item>& items,
                    int selected) {
  for (size_t i = 0; i < items.size(); ++i) {
    const int count = static_cast<int>(f.Send(LVM_GETITEMCOUNT));
    const int at = c.compare || i >= c.at.size() ? count : c.at[i];
    LVITEMA it = Description(items[i], at, static_cast<int>(i) == selected);
    const auto index = static_cast<int>(f.Send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)));
    ASSERT_GE(index, 0);
    for (int col = 1; col < kColumns; ++col) f.SetText(index, col, items[i].texts[col]);
    if (c.compare)
      f.Send(LVM_SORTITEMS, static_cast<WPARAM>(c.sortData), reinterpret_cast<LPARAM>(&ByKey));
  }
}

void InsertTogether(ListFixture& f, const InsertCase& c, const std::vector<Item>& items,
                    int selected) {
  const int count = static_cast<int>(f.Send(LVM_GETITEMCOUNT));
  std::vector<LVITEMA> descriptions;
  std::vector<LPCSTR> texts;
  for (size_t i = 0; i < items.size(); ++i) {
    const int at = i < c.at.size() ? c.at[i] : count + static_cast<int>(i);
    descriptions.push_back(Description(items[i], at, static_cast<int>(i) == selected));
    for (int col = 1; col < kColumns; ++col) texts.push_back(items[i].texts[col].c_str());
  }
  LVINSERTITEMSA insert;
  insert.items = descriptions.data();
  insert.count = static_cast<int>(items.size());
  insert.texts = texts.data();
  insert.textsPerItem = kColumns - 1;
  if (c.compare) {
    insert.pfnCompare = &ByKey;
    insert.lParamSort = c.sortData;
  }
  EXPECT_EQ(f.Send(LVM_INSERTITEMSA, 0, reinterpret_cast<LPARAM>(&insert)), insert.count);
}

// Everything a caller can read of the items, row by row.
std::vector<std::string> Contents(ListFixture& f) {
  std::vector<std::string> rows;
  const int count = static_cast<int>(f.Send(LVM_GETITEMCOUNT));
  const int shown = f.HeaderCount();
  for (int i = 0; i < count; ++i) {
    std::string row = std::to_string(f.Data(i));
    LVITEMA it;
    it.mask = LVIF_IMAGE;
    it.iItem = i;
    f.Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
    row += " image " + std::to_string(it.iImage) + " state " +
           std::to_string(
               f.Send(LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED | LVIS_FOCUSED)) +
           " |";
    for (int c = 0; c < kColumns; ++c) row += " " + f.Text(i, c);
    row += " | control";
    for (int k = 0; k < shown; ++k) row += " " + f.ControlText(i, k);
    rows.push_back(row);
  }
  return rows;
}

class InsertItems : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertItems, TogetherEndAsOneAtATime) {
  const InsertCase& c = GetParam();
  ListFixture one(c.style);
  ListFixture together(c.style);
  for (ListFixture* f : {&one, &together}) {
    for (int col = 0; col < kColumns; ++col) f->InsertColumn(col, "C" + std::to_string(col), 60);
    if (c.hidden >= 0) f->List().SetColumnVisible(c.hidden, false);
  }
  std::vector<Item> before;
  for (int i = 0; i < c.present; ++i) before.push_back(MakeItem(100 + i));
  InsertCase present = c;
  present.at.clear();
  InsertOneByOne(one, present, before, -1);
  InsertOneByOne(together, present, before, -1);
  const int notesBefore = together.parent.Count(LVN_INSERTITEM);

  std::vector<Item> items;
  for (int i = 0; i < 23; ++i) items.push_back(MakeItem(i));
  InsertOneByOne(one, c, items, c.selected);
  InsertTogether(together, c, items, c.selected);

  EXPECT_EQ(Contents(together), Contents(one));
  EXPECT_EQ(together.List().RowRecordCount(), one.List().RowRecordCount());
  EXPECT_EQ(together.parent.Count(LVN_INSERTITEM) - notesBefore, static_cast<int>(items.size()));
  // A hidden column's texts were kept: shown again, the control has them.
  if (c.hidden >= 0) {
    one.List().SetColumnVisible(c.hidden, true);
    together.List().SetColumnVisible(c.hidden, true);
    EXPECT_EQ(Contents(together), Contents(one));
  }
}

const InsertCase kCases[] = {
    {"AtTheEnd", LVS_REPORT, -1, false, 0, 5, {}, -1},
    {"AtTheEndOfAnEmptyList", LVS_REPORT, -1, false, 0, 0, {}, 4},
    {"AtIndexesInsideAndPastTheEnd", LVS_REPORT, -1, false, 0, 4, {0, 2, 99, 1, 5}, 1},
    {"ByComparison", LVS_REPORT, -1, true, 0, 30, {}, 7},
    {"ByComparisonDescending", LVS_REPORT, -1, true, -1, 30, {}, -1},
    {"ByComparisonIntoAnEmptyList", LVS_REPORT, -1, true, 0, 0, {}, -1},
    {"ByComparisonWithAHiddenColumn", LVS_REPORT, 2, true, 0, 12, {}, -1},
    {"ByComparisonWithColumnZeroHidden", LVS_REPORT, 0, true, 0, 12, {}, 3},
    {"AtTheEndWithColumnZeroHidden", LVS_REPORT, 0, false, 0, 3, {}, -1},
    {"SortedByTextInTheControl", LVS_REPORT | LVS_SORTASCENDING, -1, false, 0, 6, {}, 2},
    {"IconsAtTheEnd", LVS_ICON, -1, false, 0, 6, {}, -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, InsertItems, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<InsertCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(InsertItemsRefused, BadRequestsInsertNothing) {
  ListFixture f;
  f.InsertColumn(0, "C0", 60);
  LVITEMA it;
  it.iItem = -1;
  LVINSERTITEMSA insert;
  insert.items = &it;
  insert.count = 1;
  EXPECT_EQ(f.Send(LVM_INSERTITEMSA, 0, reinterpret_cast<LPARAM>(&insert)), -1)
      << "a negative index";
  insert.count = -1;
  EXPECT_EQ(f.Send(LVM_INSERTITEMSA, 0, reinterpret_cast<LPARAM>(&insert)), -1);
  insert.count = 1;
  it.iItem = 0;
  insert.textsPerItem = 2;
  EXPECT_EQ(f.Send(LVM_INSERTITEMSA, 0, reinterpret_cast<LPARAM>(&insert)), -1) << "no texts";
  EXPECT_EQ(f.Send(LVM_INSERTITEMSA, 0, 0), -1);
  EXPECT_EQ(f.Send(LVM_GETITEMCOUNT), 0);
  EXPECT_EQ(f.List().RowRecordCount(), 0u);
}

}  // namespace
