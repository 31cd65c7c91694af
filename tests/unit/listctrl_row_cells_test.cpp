// The compact store of one item's saved cell descriptions: every member that was saved reads
// back, texts survive replacements, slot moves and texts taken from the store itself, and
// replaced descriptions do not pile up; and what a saved description keeps of a caller's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "listctrl/RowCells.h"
#include "listctrl/SavedDescriptions.h"

namespace {

// A description as a plain value, text owned, for comparing with what the store gives back.
struct Expected {
  // Each member mirrors an LVITEMA member that the store is expected to give back unchanged.
  UINT mask = 0;
  UINT state = 0;
  UINT stateMask = 0;
  int image = 0;
  LPARAM lParam = 0;
  int indent = 0;
  int group = 0;
  UINT columns = 0;
  // Compared by address only, as ExpectReads checks the pointer rather than the values behind it.
  UINT* columnList = nullptr;
  // None leaves pszText null, Marker uses LPSTR_TEXTCALLBACKA, and Real points at text.
  enum { None, Marker, Real } textKind = None;
  std::string text;

  // The returned pszText borrows this object's string, so the description must not outlive the
  // Expected it came from.
  LVITEMA Desc() const {
    LVITEMA d;
    d.mask = mask;
    d.state = state;
    d.stateMask = stateMask;
    d.iImage = image;
    d.lParam = lParam;
    d.iIndent = indent;
    d.iGroupId = group;
    d.cColumns = columns;
    d.puColumns = columnList;
    if (textKind == Marker) d.pszText = LPSTR_TEXTCALLBACKA;
    if (textKind == Real) d.pszText = const_cast<char*>(text.c_str());
    return d;
  }
};

// iItem is preset to 99 so the check proves Read writes 0 into it. iSubItem must come back as the
// column asked for, and cchTextMax as 0.
void ExpectReads(const RowCells& cells, int column, const Expected& e) {
  LVITEMA d;
  d.iItem = 99;
  ASSERT_TRUE(cells.Read(column, &d)) << "column " << column;
  EXPECT_EQ(d.mask, e.mask);
  EXPECT_EQ(d.state, e.state);
  EXPECT_EQ(d.stateMask, e.stateMask);
  EXPECT_EQ(d.iImage, e.image);
  EXPECT_EQ(d.lParam, e.lParam);
  EXPECT_EQ(d.iIndent, e.indent);
  EXPECT_EQ(d.iGroupId, e.group);
  EXPECT_EQ(d.cColumns, e.columns);
  EXPECT_EQ(d.puColumns, e.columnList);
  EXPECT_EQ(d.iItem, 0);
  EXPECT_EQ(d.iSubItem, column);
  EXPECT_EQ(d.cchTextMax, 0);
  switch (e.textKind) {
    case Expected::None:
      EXPECT_EQ(d.pszText, nullptr);
      break;
    case Expected::Marker:
      EXPECT_EQ(d.pszText, LPSTR_TEXTCALLBACKA);
      break;
    case Expected::Real:
      ASSERT_NE(d.pszText, nullptr);
      ASSERT_NE(d.pszText, LPSTR_TEXTCALLBACKA);
      EXPECT_EQ(std::string(d.pszText), e.text);
      break;
  }
}

// Eight columns, one per kind of description: plain text, long text with image and param, the
// callback marker, empty text, state with indent, a raw mask with group and column list, a text
// mask with null text, and an empty mask.
TEST(RowCells, EveryKeptMemberReadsBackAsSaved) {
  UINT order[3] = {2, 0, 1};
  std::vector<Expected> cases(8);
  cases[0].mask = LVIF_TEXT;
  cases[0].textKind = Expected::Real;
  cases[0].text = "10.0.0.1";
  cases[1].mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  cases[1].textKind = Expected::Real;
  // Longer than any short-string buffer and containing non-ASCII bytes, so the store must keep the
  // full byte length.
  cases[1].text = "名稱 with a long tail, longer than any short-string buffer";
  cases[1].image = -7;
  cases[1].lParam = static_cast<LPARAM>(0x7FEDCBA987654321LL);
  cases[2].mask = LVIF_TEXT;
  cases[2].textKind = Expected::Marker;
  cases[3].mask = LVIF_TEXT;  // an empty text is a text, not none
  cases[3].textKind = Expected::Real;
  cases[4].mask = LVIF_STATE | LVIF_INDENT;
  cases[4].state = 0x2;
  cases[4].stateMask = 0xFFFFFFFFu;
  cases[4].indent = 3;
  cases[5].mask = 0x300;
  cases[5].group = -1;
  cases[5].columns = 3;
  cases[5].columnList = order;
  cases[6].mask = LVIF_TEXT;  // text asked for but null
  // cases[7]: nothing set at all, still a description.
  RowCells cells;
  for (int c = 0; c < static_cast<int>(cases.size()); ++c) cells.Write(c, cases[c].Desc());
  for (int c = 0; c < static_cast<int>(cases.size()); ++c) ExpectReads(cells, c, cases[c]);
  // The slot count is the highest written column plus one, here 8.
  EXPECT_EQ(cells.SlotCount(), 8);
  LVITEMA untouched;
  untouched.iImage = 5;
  // Reads at 8 and at -1 return false and leave the caller's struct as it was, iImage still 5.
  EXPECT_FALSE(cells.Read(8, &untouched));
  EXPECT_FALSE(cells.Read(-1, &untouched));
  EXPECT_EQ(untouched.iImage, 5);
}

// Write's third argument reserves slots. Write(0, ..., 6) makes 6 slots with only column 0 filled,
// and writing column 9 grows the count to 10. Clear drops every description and all of its bytes.
TEST(RowCells, EmptySlotsAndRoomForColumnsMadeAtOnce) {
  RowCells cells;
  EXPECT_EQ(cells.SlotCount(), 0);
  EXPECT_EQ(cells.Bytes(), 0u);
  Expected e;
  e.mask = LVIF_TEXT;
  e.textKind = Expected::Real;
  e.text = "x";
  cells.Write(0, e.Desc(), 6);
  EXPECT_EQ(cells.SlotCount(), 6);
  EXPECT_TRUE(cells.Has(0));
  for (int c = 1; c < 6; ++c) EXPECT_FALSE(cells.Has(c)) << c;
  cells.Write(9, e.Desc());
  EXPECT_EQ(cells.SlotCount(), 10);
  ExpectReads(cells, 9, e);
  ExpectReads(cells, 0, e);
  cells.Clear();
  EXPECT_FALSE(cells.Has(0));
  EXPECT_EQ(cells.Bytes(), 0u);
}

// Each round writes back a description whose pszText points into the store, so Write must copy the
// text before its own storage is replaced or grown.
TEST(RowCells, TextTakenFromTheStoreItselfSurvivesItsMove) {
  // Set again from what it reads: the text points into the allocation being replaced.
  RowCells cells;
  Expected a;
  a.mask = LVIF_TEXT;
  a.textKind = Expected::Real;
  a.text = "first cell's text";
  cells.Write(0, a.Desc(), 2);
  for (int round = 0; round < 50; ++round) {
    LVITEMA d;
    ASSERT_TRUE(cells.Read(0, &d));
    d.iImage = round + 1;  // a change, so the description is written anew
    cells.Write(0, d);
    ASSERT_TRUE(cells.Read(0, &d));
    // Slot 1 gets slot 0's text pointer straight from the store, and the write may grow the store
    // under that pointer.
    cells.Write(1, d);  // another slot, from this store's text, growing it
  }
  // The last round sets image 49 + 1 = 50. Slot 1 was copied from slot 0 after that write, so both
  // slots read back image 50.
  a.image = 50;
  a.mask = LVIF_TEXT;
  ExpectReads(cells, 0, a);
  ExpectReads(cells, 1, a);
}

// Rewrites cell 3 ten thousand times with one of ten texts. Bytes() must stay under three times
// the size after the first six writes, so replaced descriptions are reclaimed rather than appended
// forever.
TEST(RowCells, ReplacedDescriptionsArePackedAway) {
  RowCells cells;
  Expected e;
  e.mask = LVIF_TEXT;
  e.textKind = Expected::Real;
  for (int c = 0; c < 6; ++c) {
    e.text = "cell " + std::to_string(c);
    cells.Write(c, e.Desc(), 6);
  }
  const std::uint32_t settled = cells.Bytes();
  for (int round = 0; round < 10000; ++round) {
    e.text = "cell 3 again " + std::to_string(round % 10);
    cells.Write(3, e.Desc());
  }
  // At most about twice the live bytes, however often a cell is replaced.
  EXPECT_LT(cells.Bytes(), 3 * settled);
  // The last text written is "cell 3 again 9", because 9999 % 10 = 9.
  ExpectReads(cells, 3, e);
  e.text = "cell 5";
  // Cell 5 keeps the text it got before the rewrites, after all the compaction.
  ExpectReads(cells, 5, e);
}

// Reference: the same operations on a map of column -> description.
TEST(RowCells, RandomWritesAndSlotMovesAgreeWithAPlainModel) {
  // Includes an empty string and non-ASCII text, to mix zero-length and multi-byte texts.
  const char* const words[] = {
      "", "a", "10.0.0.1", "名稱", "00-0A-1B-2C-3D-4E", "longer text here"};
  std::mt19937 rng(20261212);
  for (int trial = 0; trial < 40; ++trial) {
    RowCells cells;
    std::map<int, Expected> model;
    // InsertSlot and EraseSlot at or past this count change nothing, which the model reflects by
    // skipping them.
    int slots = 0;  // the slot count the store must report
    for (int step = 0; step < 200; ++step) {
      const int column = static_cast<int>(rng() % 9);
      switch (rng() % 6) {
        case 0: {  // insert a slot
          cells.InsertSlot(column);
          // Inside the range, every description at or after column moves up one and the count
          // grows by one.
          if (column < slots) {
            std::map<int, Expected> moved;
            for (auto& [c, e] : model) moved[c >= column ? c + 1 : c] = e;
            model.swap(moved);
            ++slots;
          }
          break;
        }
        case 1: {  // erase a slot
          cells.EraseSlot(column);
          // Inside the range, the erased column's description is dropped, later ones move down one
          // and the count shrinks by one.
          if (column < slots) {
            std::map<int, Expected> moved;
            for (auto& [c, e] : model)
              if (c != column) moved[c > column ? c - 1 : c] = e;
            model.swap(moved);
            --slots;
          }
          break;
        }
        default: {  // write a description
          Expected e;
          // Any combination of the low five mask bits, with the members set independently of the
          // mask.
          e.mask = static_cast<UINT>(rng() % 32);
          e.image = rng() % 3 == 0 ? static_cast<int>(rng() % 5) - 2 : 0;
          e.indent = rng() % 4 == 0 ? static_cast<int>(rng() % 3) : 0;
          e.lParam = rng() % 3 == 0 ? static_cast<LPARAM>(rng()) : 0;
          const unsigned kind = rng() % 5;
          e.textKind = kind == 0 ? Expected::None : kind == 1 ? Expected::Marker : Expected::Real;
          if (e.textKind == Expected::Real) e.text = words[rng() % 6];
          const int wanted = static_cast<int>(rng() % 8);
          cells.Write(column, e.Desc(), wanted);
          model[column] = e;
          // The count becomes the largest of the old count, column + 1 and wanted; slots 3, column
          // 1 and wanted 6 give 6.
          slots = std::max({slots, column + 1, wanted});
          break;
        }
      }
      ASSERT_EQ(cells.SlotCount(), slots) << "trial " << trial << " step " << step;
      // Checks Has and the contents for columns 0 to 9 after every step.
      for (int c = 0; c < 10; ++c) {
        auto it = model.find(c);
        ASSERT_EQ(cells.Has(c), it != model.end()) << "trial " << trial << " step " << step;
        if (it != model.end()) ExpectReads(cells, c, it->second);
      }
    }
  }
}

// CopyItemDescription keeps iItem 4 but resets iSubItem and cchTextMax to 0, and copies only the
// members the mask names. State keeps only the stateMask bits: state 0x3 with mask 0x2 is saved as
// 0x2.
TEST(RowCells, SavedDescriptionKeepsOnlyWhatItsMaskNames) {
  char text[] = "caller's text";
  LVITEMA full;
  full.iItem = 4;
  full.iSubItem = 3;
  full.state = 0x3;
  full.stateMask = 0x2;
  full.pszText = text;
  full.cchTextMax = 64;
  full.iImage = 7;
  full.lParam = 0x77;
  full.iIndent = 2;
  struct Case {
    UINT mask;
    UINT state, stateMask;
    int image;
    LPARAM lParam;
    int indent;
    bool text;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, false},
      {LVIF_STATE, 0x2, 0x2, 0, 0, 0, false},
      {LVIF_IMAGE | LVIF_INDENT, 0, 0, 7, 0, 2, false},
      {LVIF_PARAM | LVIF_TEXT, 0, 0, 0, 0x77, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    LVITEMA in = full;
    in.mask = c.mask;
    const auto copy = CopyItemDescription(in);
    const LVITEMA& d = copy->desc;
    EXPECT_EQ(d.mask, c.mask);
    EXPECT_EQ(d.iItem, 4);
    EXPECT_EQ(d.iSubItem, 0);
    EXPECT_EQ(d.cchTextMax, 0);
    EXPECT_EQ(d.state, c.state);
    EXPECT_EQ(d.stateMask, c.stateMask);
    EXPECT_EQ(d.iImage, c.image);
    EXPECT_EQ(d.lParam, c.lParam);
    EXPECT_EQ(d.iIndent, c.indent);
    if (c.text) {
      ASSERT_NE(d.pszText, nullptr);
      EXPECT_NE(d.pszText, text);  // a copy the description owns
      EXPECT_STREQ(d.pszText, text);
    } else {
      EXPECT_EQ(d.pszText, nullptr);
    }
  }
  LVITEMA marker;
  marker.mask = LVIF_TEXT;
  marker.pszText = LPSTR_TEXTCALLBACKA;
  // The callback marker is kept as the marker pointer, not copied as a text.
  EXPECT_EQ(CopyItemDescription(marker)->desc.pszText, LPSTR_TEXTCALLBACKA);
}

}  // namespace
