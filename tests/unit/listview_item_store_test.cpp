// The item store of the list-view control keeps long lists in blocks: inserts and erases at
// any place, block splits and emptied blocks must leave every row at the index a plain array
// would give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/controls/ListItemStore.h"

namespace {

ListRow RowWith(LPARAM data) {
  ListRow row;
  row.lParam = data;
  return row;
}

void ExpectSame(const ListItemStore& store, const std::vector<LPARAM>& model) {
  ASSERT_EQ(store.Count(), static_cast<int>(model.size()));
  for (int i = 0; i < store.Count(); ++i)
    ASSERT_EQ(store.Row(i).lParam, model[static_cast<size_t>(i)]) << "row " << i;
}

int Ascending(LPARAM a, LPARAM b, LPARAM) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

TEST(ListItemStore, RandomInsertsAndErasesAcrossManyBlocksKeepArrayOrder) {
  ListItemStore store;
  std::vector<LPARAM> model;
  std::mt19937 random(11);
  LPARAM next = 0;
  // Mostly inserts, so the list grows past many block splits; erases empty some blocks.
  for (int step = 0; step < 6000; ++step) {
    const int count = store.Count();
    if (count > 0 && random() % 4 == 0) {
      const int at = static_cast<int>(random() % static_cast<unsigned>(count));
      store.Erase(at);
      model.erase(model.begin() + at);
    } else {
      const int at =
          static_cast<int>(random() % static_cast<unsigned>(count + 2));  // past the end too
      const int taken = store.Insert(at, RowWith(next));
      ASSERT_EQ(taken, std::min(at, count));
      model.insert(model.begin() + taken, next++);
    }
  }
  ExpectSame(store, model);
  // Erasing a whole run from the front empties blocks one after another.
  for (int i = 0; i < 1500; ++i) {
    store.Erase(0);
    model.erase(model.begin());
  }
  ExpectSame(store, model);
}

TEST(ListItemStore, SortAfterInsertsOrdersEveryRowAndInsertsStillWork) {
  ListItemStore store;
  std::vector<LPARAM> model;
  std::mt19937 random(5);
  for (int i = 0; i < 3000; ++i) {
    const auto value = static_cast<LPARAM>(random() % 100000);
    store.Insert(store.Count(), RowWith(value));
    model.push_back(value);
  }
  ASSERT_TRUE(store.Sort(&Ascending, 0));
  std::stable_sort(model.begin(), model.end());
  ExpectSame(store, model);
  // A new last row out of place goes to its place among equal rows' end.
  store.Insert(store.Count(), RowWith(model[1500]));
  ASSERT_TRUE(store.Sort(&Ascending, 0));
  model.insert(std::upper_bound(model.begin(), model.end(), model[1500]), model[1500]);
  ExpectSame(store, model);
  store.Insert(700, RowWith(-1));
  model.insert(model.begin() + 700, -1);
  ExpectSame(store, model);
}

TEST(ListItemStore, ResizeGrowsWithCallbackRowsAndShrinksFromTheEnd) {
  ListItemStore store;
  for (int i = 0; i < 700; ++i) store.Insert(i, RowWith(i));
  store.Resize(1200);
  ASSERT_EQ(store.Count(), 1200);
  EXPECT_EQ(store.Row(699).lParam, 699);
  EXPECT_TRUE(store.Row(1199).first.callback);
  store.Resize(10);
  ASSERT_EQ(store.Count(), 10);
  EXPECT_EQ(store.Row(9).lParam, 9);
  store.Clear();
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(store.Insert(5, RowWith(1)), 0);
}

TEST(ListItemStore, ColumnInsertsAndDeletesMoveEveryRowsCellsAsAnArrayWould) {
  ListItemStore store;
  std::vector<std::vector<std::string>> model;  // per row, texts of columns 0..
  std::mt19937 random(3);
  for (int i = 0; i < 40; ++i) {
    store.Insert(i, RowWith(i));
    model.emplace_back(1);
  }
  auto text = [](int step) { return step % 5 == 0 ? std::string() : "t" + std::to_string(step); };
  for (int step = 0; step < 600; ++step) {
    const int column = static_cast<int>(random() % 6);
    const auto row = static_cast<std::size_t>(random() % model.size());
    switch (random() % 4) {
      case 0:
        store.InsertColumn(column);
        for (auto& cells : model)
          if (column < static_cast<int>(cells.size()))
            cells.insert(cells.begin() + column, std::string());
        break;
      case 1:
        store.DeleteColumn(column);
        for (auto& cells : model) {
          if (column < static_cast<int>(cells.size())) cells.erase(cells.begin() + column);
          if (cells.empty()) cells.emplace_back();
        }
        break;
      default: {
        ListRow& r = store.Row(static_cast<int>(row));
        if (random() % 2 == 0) r.MakeCells(column + 1 + static_cast<int>(random() % 3));
        ListCell& cell = r.CellForWrite(column);
        cell.text = text(step).c_str();
        // Set from itself: the text stays.
        cell.text = cell.text.c_str();
        if (model[row].size() < static_cast<std::size_t>(column) + 1)
          model[row].resize(static_cast<std::size_t>(column) + 1);
        model[row][static_cast<std::size_t>(column)] = text(step);
        break;
      }
    }
    for (std::size_t i = 0; i < model.size(); ++i) {
      for (int c = 0; c < 8; ++c) {
        const ListCell* cell = store.Row(static_cast<int>(i)).Cell(c);
        const std::string want =
            c < static_cast<int>(model[i].size()) ? model[i][static_cast<std::size_t>(c)] : "";
        ASSERT_EQ(cell != nullptr ? std::string(cell->text.c_str()) : std::string(), want)
            << "step " << step << " row " << i << " column " << c;
      }
    }
  }
}

// Rows placed together among rows in order end where appending them and one stable sort
// would put them, both by a search and insert per row and by one pass over the blocks; ties
// (many) keep the present rows first, then the new ones in the order given.
int ByKey(LPARAM a, LPARAM b, LPARAM) {
  return Ascending(a >> 16, b >> 16, 0);
}

struct PlacementCase {
  int present;
  int added;
  int keys;  // distinct keys: few make many ties
};

class InsertSortedPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(InsertSortedPlacement, MatchesAStableSortOfTheRowsAppended) {
  const PlacementCase& c = GetParam();
  std::mt19937 random(static_cast<unsigned>(c.present * 31 + c.added));
  LPARAM serial = 0;
  auto next = [&] {
    return static_cast<LPARAM>((random() % static_cast<unsigned>(c.keys)) << 16) | serial++;
  };
  ListItemStore store;
  std::vector<LPARAM> model;
  for (int i = 0; i < c.present; ++i) model.push_back(next());
  std::stable_sort(model.begin(), model.end(),
                   [](LPARAM a, LPARAM b) { return (a >> 16) < (b >> 16); });
  for (LPARAM v : model) store.Insert(store.Count(), RowWith(v));
  std::vector<ListRow> rows;
  std::vector<LPARAM> added;
  for (int i = 0; i < c.added; ++i) {
    added.push_back(next());
    rows.push_back(RowWith(added.back()));
  }
  const std::vector<int> placed = store.InsertSorted(std::move(rows), &ByKey, 0);

  model.insert(model.end(), added.begin(), added.end());
  std::stable_sort(model.begin(), model.end(),
                   [](LPARAM a, LPARAM b) { return (a >> 16) < (b >> 16); });
  ExpectSame(store, model);
  ASSERT_EQ(placed.size(), added.size());
  for (size_t i = 0; i < added.size(); ++i)
    EXPECT_EQ(store.Row(placed[i]).lParam, added[i]) << "row " << i << " is told its place";
  // The blocks still take inserts and erases anywhere.
  store.Insert(store.Count() / 2, RowWith(-1));
  model.insert(model.begin() + static_cast<long>(model.size() / 2), -1);
  store.Erase(0);
  model.erase(model.begin());
  ExpectSame(store, model);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertSortedPlacement,
                         ::testing::Values(PlacementCase{0, 1, 5}, PlacementCase{0, 700, 5},
                                           PlacementCase{3, 1, 2}, PlacementCase{2000, 3, 7},
                                           PlacementCase{2000, 900, 7},
                                           PlacementCase{5000, 5000, 100000},
                                           PlacementCase{600, 40, 1}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                           const PlacementCase& c = info.param;
                           return std::to_string(c.added) + "Into" + std::to_string(c.present) +
                                  "With" + std::to_string(c.keys) + "Keys";
                         });

// A comparison that answers at random still leaves every row once; one that changes the store
// while it is asked gets the rows at the end, in the order given.
int g_asked = 0;
ListItemStore* g_changed = nullptr;
int Whimsical(LPARAM a, LPARAM b, LPARAM) {
  return static_cast<int>((a * 7 + b * 13 + g_asked++) % 3) - 1;
}
int Changing(LPARAM, LPARAM, LPARAM) {
  if (g_changed != nullptr && g_changed->Count() > 0) g_changed->Erase(0);
  g_changed = nullptr;
  return 1;
}

TEST(ListItemStore, InsertSortedKeepsEveryRowWhateverTheComparisonDoes) {
  for (int present : {10, 3000}) {
    ListItemStore store;
    std::vector<LPARAM> all;
    for (int i = 0; i < present; ++i) {
      store.Insert(i, RowWith(i));
      all.push_back(i);
    }
    std::vector<ListRow> rows;
    for (int i = 0; i < 900; ++i) {
      rows.push_back(RowWith(100000 + i));
      all.push_back(100000 + i);
    }
    store.InsertSorted(std::move(rows), &Whimsical, 0);
    std::vector<LPARAM> seen;
    for (int i = 0; i < store.Count(); ++i) seen.push_back(store.Row(i).lParam);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, all) << present;
  }

  ListItemStore store;
  for (int i = 0; i < 5; ++i) store.Insert(i, RowWith(i));
  std::vector<ListRow> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(RowWith(10 - i));
  g_changed = &store;
  const std::vector<int> placed = store.InsertSorted(std::move(rows), &Changing, 0);
  ExpectSame(store, {1, 2, 3, 4, 10, 9, 8});
  EXPECT_EQ(placed, (std::vector<int>{4, 5, 6}));
}

}  // namespace
