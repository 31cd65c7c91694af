// Applying a saved column layout block: exact blocks built byte by byte.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "support/listctrl_fixture.h"

namespace {

// One column's record in the form Block writes it: a visible byte, a 16-bit width stored low byte
// first, two reserved bytes, then a 32-bit order, which makes 9 bytes per record.
struct Record {
  BYTE visible;
  std::uint16_t width;
  std::int32_t order;
};

// Appends v low byte first. The cast to uint32 first keeps the two's-complement bytes of negative
// values, so -2 becomes FE FF FF FF.
void PutInt32(std::vector<BYTE>& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(u >> (8 * i)));
}

// Builds count and sort as 32-bit values, then one 9-byte record each. Six records give 8 + 6 * 9
// = 62 bytes.
std::vector<BYTE> Block(std::int32_t count, std::int32_t sort, const std::vector<Record>& records) {
  std::vector<BYTE> out;
  PutInt32(out, count);
  PutInt32(out, sort);
  for (const Record& r : records) {
    out.push_back(r.visible);
    out.push_back(static_cast<BYTE>(r.width & 0xFF));
    out.push_back(static_cast<BYTE>(r.width >> 8));
    out.push_back(0xA5);  // reserved: anything
    out.push_back(0x5A);
    PutInt32(out, r.order);
  }
  return out;
}

// Six visible records with widths 100 to 105 and orders 0 to 5; the tests below change single
// fields of this base.
std::vector<Record> AllVisible() {
  std::vector<Record> r;
  for (int i = 0; i < 6; ++i) r.push_back({1, static_cast<std::uint16_t>(100 + i), i});
  return r;
}

// The device list's set-up: six columns, all but the first hideable, sort state +2.
class SavedLayout : public ::testing::Test {
 protected:
  // Every column starts 50 wide. The last InsertColumn argument is false only for c == 0, and
  // ExpectUntouched checks these widths, the visibility and the sort state 2.
  SavedLayout() {
    for (int c = 0; c < 6; ++c) f.InsertColumn(c, "C" + std::to_string(c), 50, c != 0);
    f.List().SetSortState(2);
  }
  // Reads the width through LVM_GETCOLUMNA. The tests also use this for hidden columns, where they
  // expect the width taken from the block, such as 102 for hidden column 2.
  int KeptWidth(int c) {
    LVCOLUMNA col;
    col.mask = LVCF_WIDTH;
    f.Send(LVM_GETCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    return col.cx;
  }
  bool Apply(const std::vector<BYTE>& block) {
    return f.List().ApplySavedLayout(block.data(), block.size());
  }
  // Checks the whole starting state: sort 2, width 50 and visible for each of the six columns, and
  // identity order.
  void ExpectUntouched() {
    EXPECT_EQ(f.List().SortState(), 2);
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(KeptWidth(c), 50);
      EXPECT_TRUE(f.List().Columns().IsVisible(c));
    }
    EXPECT_EQ(f.OrderArray(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  }
  ListFixture f;
};

// A block whose length is not 8 + 9 * 6, whose count is not 6, or which is empty makes the call
// return true with nothing changed, so true here means ignored rather than applied.
TEST_F(SavedLayout, BlockForAnotherColumnSetIsIgnored) {
  std::vector<BYTE> good = Block(6, -2, AllVisible());
  // 8 header bytes plus 6 records of 9 bytes.
  ASSERT_EQ(good.size(), 62u);
  std::vector<BYTE> shorter(good.begin(), good.end() - 1);
  std::vector<BYTE> longer = good;
  longer.push_back(0);
  const std::vector<std::vector<BYTE>> blocks = {shorter, longer, Block(5, -2, AllVisible()), {}};
  for (const auto& block : blocks) {
    EXPECT_TRUE(Apply(block)) << block.size();
    ExpectUntouched();
  }
  // Null data with the right length is ignored in the same way.
  EXPECT_TRUE(f.List().ApplySavedLayout(nullptr, 62));
  ExpectUntouched();
}

// With six columns these sort values are rejected before any record is read. The call returns
// false and every width, flag and order stays, whereas -6 is accepted in a later test.
TEST_F(SavedLayout, SortStateOutOfRangeChangesNothing) {
  for (std::int32_t sort : {7, -7, INT_MIN, INT_MAX}) {
    EXPECT_FALSE(Apply(Block(6, sort, AllVisible()))) << sort;
    ExpectUntouched();
  }
}

// A well-formed block sets sort -2 and width 100 + c for column c, and keeps the identity order it
// carries.
TEST_F(SavedLayout, AppliesWidthsSortStateAndOrder) {
  EXPECT_TRUE(Apply(Block(6, -2, AllVisible())));
  EXPECT_EQ(f.List().SortState(), -2);
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(f.Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c)), 100 + c);
  EXPECT_EQ(f.OrderArray(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Column 0's hidden flag is ignored but its width 0x0140 = 320 still applies, and hidden column 2
// keeps its width 102 from the block.
TEST_F(SavedLayout, ReverseOrdersHiddenColumnsAndWideWidth) {
  std::vector<Record> r = AllVisible();
  for (int i = 0; i < 6; ++i) r[static_cast<size_t>(i)].order = 5 - i;
  r[0].visible = 0;  // the first column may not be hidden
  r[0].width = 0x0140;
  r[2].visible = 0;
  EXPECT_TRUE(Apply(Block(6, 3, r)));
  EXPECT_TRUE(f.List().Columns().IsVisible(0));
  EXPECT_EQ(f.Send(LVM_GETCOLUMNWIDTH, 0), 320);
  EXPECT_FALSE(f.List().Columns().IsVisible(2));
  EXPECT_EQ(KeptWidth(2), 102);
  // The logical order covers all six columns; the control holds only the five visible ones,
  // renumbered 0 to 4 with column 2 dropped.
  EXPECT_EQ(f.OrderArray(), (std::vector<int>{5, 4, 3, 2, 1, 0}));
  // Control columns 0,1,3,4,5 -> indexes 0..4, shown in reverse.
  EXPECT_EQ(f.ControlOrderArray(), (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(f.List().SortState(), 3);
}

// Order 6 lies outside 0..5. Records 0 to 3 still set width and visibility, the call returns
// false, and records 4 and 5 are never read.
TEST_F(SavedLayout, OrderOutOfRangeStopsAfterThatRecordsWidth) {
  std::vector<Record> r = AllVisible();
  for (int i = 0; i < 6; ++i) r[static_cast<size_t>(i)].order = 5 - i;
  r[3].order = 6;
  r[3].visible = 0;
  EXPECT_FALSE(Apply(Block(6, 1, r)));
  // The sort state from the header applies even though the block fails later.
  EXPECT_EQ(f.List().SortState(), 1);
  EXPECT_EQ(f.Send(LVM_GETCOLUMNWIDTH, 2), 102);
  EXPECT_FALSE(f.List().Columns().IsVisible(3));
  EXPECT_EQ(KeptWidth(3), 103);
  EXPECT_EQ(KeptWidth(4), 50);  // records after the bad one are not applied
  // No order is taken from a bad block: logical and display orders stay in step.
  EXPECT_EQ(f.OrderArray(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(f.ControlOrderArray(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Records 1 and 4 both claim order 1. Every record's width and visibility applies and sort -6 is
// taken, but no order is set and the call returns false.
TEST_F(SavedLayout, RepeatedOrdersApplyVisibilityAndWidthsButNoOrder) {
  std::vector<Record> r = AllVisible();
  r[4].order = 1;
  r[5].visible = 0;
  EXPECT_FALSE(Apply(Block(6, -6, r)));
  EXPECT_EQ(f.List().SortState(), -6);
  EXPECT_FALSE(f.List().Columns().IsVisible(5));
  EXPECT_EQ(f.Send(LVM_GETCOLUMNWIDTH, 4), 104);
  EXPECT_EQ(f.OrderArray(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// With no columns even a header-only block of 8 bytes is ignored and reported as true.
TEST(SavedLayoutEmpty, ListWithoutColumnsIgnoresEveryBlock) {
  ListFixture f;
  std::vector<BYTE> block = {0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(f.List().ApplySavedLayout(block.data(), block.size()));
}

}  // namespace
