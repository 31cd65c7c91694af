// What the sort presentation paints, recorded: the tinted band of the background erase, the
// tinted cells of the control's own painting, and the header's arrow images.
#include <gtest/gtest.h>

#include "platform/testing/RecordingDC.h"
#include "support/listctrl_fixture.h"

namespace {

// Asks the list's header for one item's rectangle; r starts zeroed, so an item the header does not
// fill comes back as an empty rectangle.
RECT HeaderItemRect(ListFixture& f, int item) {
  RECT r{};
  ::SendMessage(f.Header(), HDM_GETITEMRECT, static_cast<WPARAM>(item),
                reinterpret_cast<LPARAM>(&r));
  return r;
}

class SortBand : public ::testing::Test {
 protected:
  SortBand() {
    // The columns are 60, 70, 80 and 90 wide, so header item 1 spans 60 to 130 and item 2 spans
    // 130 to 210 when nothing is hidden.
    for (int c = 0; c < 4; ++c) f.InsertColumn(c, "C" + std::to_string(c), 60 + 10 * c);
    for (int i = 0; i < 3; ++i) {
      f.InsertItem(i, i, "row");
      for (int c = 1; c < 4; ++c) f.SetText(i, c, "cell");
    }
  }
  ListFixture f;
};

TEST_F(SortBand, EraseFillsTheBandUnderTheSortColumnOverTheWholeHeight) {
  struct Case {
    const char* name;
    std::vector<int> hidden;
    int sortState;
    int scroll;
    int headerItem;  // -1: no band
  };
  // headerItem is the header position the band should cover; the third case expects sort column 3
  // at position 1 once columns 0 and 1 are hidden.
  const Case cases[] = {
      {"sort column 1 visible", {}, 2, 0, 1},
      {"scrolled by 30", {}, 2, 30, 1},
      {"columns 0 and 1 hidden, sort column 3", {0, 1}, -4, 0, 1},
      {"sort column hidden", {2}, 3, 0, -1},
      {"no sort column", {}, 0, 0, -1},
  };
  for (const Case& k : cases) {
    // Each case builds its own list so that hidden columns and scrolling do not carry over into
    // the next case.
    ListFixture g;
    for (int c = 0; c < 4; ++c) g.InsertColumn(c, "C", 60 + 10 * c);
    for (int c : k.hidden) g.Send(WM_COMMAND, static_cast<WPARAM>(c), 0);
    g.List().SetSortState(k.sortState);
    g.List().EnableSortTint(true);
    ::SetScrollPos(g.Hwnd(), SB_HORZ, k.scroll);
    const COLORREF tint = g.List().SortDisplay().Tint();
    const COLORREF bk = static_cast<COLORREF>(g.Send(LVM_GETBKCOLOR));
    // The erase is checked over x 0 to 800 and y 40 to 500, so the band must run that whole
    // height.
    RecordingDC dc(RECT{0, 40, 800, 500});
    g.Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc));
    const auto fills = dc.Of(RecordingDC::Kind::FillSolidRect);
    if (k.headerItem < 0) {
      for (const auto& r : fills) {
        EXPECT_NE(r.color, tint) << k.name;
      }
      continue;
    }
    const RECT item = HeaderItemRect(g, k.headerItem);
    // Scrolled by 30, item 1 moves from 60..130 to 30..100, giving fills 0..30 background, 30..100
    // tint and 100..800 background; when left is 0 or less, the leading background fill is not
    // expected.
    const LONG left = item.left - k.scroll, right = item.right - k.scroll;
    ASSERT_EQ(fills.size(), left > 0 ? 3u : 2u) << k.name;
    size_t at = 0;
    if (left > 0) {
      EXPECT_EQ(fills[at].rect, (RECT{0, 40, left, 500})) << k.name;
      EXPECT_EQ(fills[at++].color, bk) << k.name;
    }
    EXPECT_EQ(fills[at].rect, (RECT{left, 40, right, 500})) << k.name;
    EXPECT_EQ(fills[at++].color, tint) << k.name;
    EXPECT_EQ(fills[at].rect, (RECT{right, 40, 800, 500})) << k.name;
    EXPECT_EQ(fills[at].color, bk) << k.name;
  }
}

TEST_F(SortBand, ControlPaintsOnlyTheSortColumnsCellsInTheTint) {
  f.List().SetSortState(3);
  f.List().EnableSortTint(true);
  const COLORREF tint = f.List().SortDisplay().Tint();
  // Sort state 3 puts the band on header item 2, which spans 130 to 210.
  const RECT band = HeaderItemRect(f, 2);
  RecordingDC dc(RECT{0, 0, 800, 600});
  f.Send(WM_PAINT, reinterpret_cast<WPARAM>(&dc));
  int tintedCells = 0;
  for (const auto& r : dc.records) {
    if (r.kind != RecordingDC::Kind::FillSolidRect || r.color != tint) continue;
    // Every tinted area lies inside the band.
    EXPECT_GE(r.rect.left, band.left);
    EXPECT_LE(r.rect.right, band.right);
    // Fills under 100 pixels tall are counted as single-row cells rather than a full-height fill;
    // with three rows there should be at least three.
    if (r.rect.bottom - r.rect.top < 100) ++tintedCells;
  }
  EXPECT_GE(tintedCells, 3);
  // Switched off: nothing is tinted.
  f.List().EnableSortTint(false);
  // Cleared so that the second paint is judged on its own records.
  dc.Clear();
  f.Send(WM_PAINT, reinterpret_cast<WPARAM>(&dc));
  for (const auto& r : dc.records)
    if (r.kind == RecordingDC::Kind::FillSolidRect) {
      EXPECT_NE(r.color, tint);
    }
}

TEST_F(SortBand, HeaderDrawsTheNativeSortFlag) {
  f.List().ShowSortIndicator(true);
  f.List().SetSortState(-2);
  RecordingDC dc;
  ::SendMessage(f.Header(), WM_PAINT, reinterpret_cast<WPARAM>(&dc), 0);
  const auto items = dc.Of(RecordingDC::Kind::DrawHeaderItem);
  ASSERT_GE(items.size(), 4u);
  // Sort state -2 should set only the sort-down flag on header item 1 and leave item 0 unflagged.
  EXPECT_EQ(items[1].flags & (HDF_SORTUP | HDF_SORTDOWN), static_cast<UINT>(HDF_SORTDOWN));
  EXPECT_EQ(items[0].flags & (HDF_SORTUP | HDF_SORTDOWN), 0u);
}

TEST_F(SortBand, OlderHeaderDrawsTheArrowImageOnTheRight) {
  ListSortDisplay::SetCommonControlsLevel(1);
  // The arrows are built and given to the header as the indicator is shown.
  f.List().ShowSortIndicator(true);
  f.List().SetSortState(3);
  RecordingDC dc;
  ::SendMessage(f.Header(), WM_PAINT, reinterpret_cast<WPARAM>(&dc), 0);
  // Restored before any assertion runs, so a failing ASSERT cannot leave level 1 set for the tests
  // that follow.
  ListSortDisplay::SetCommonControlsLevel(2);
  const auto items = dc.Of(RecordingDC::Kind::DrawHeaderItem);
  ASSERT_GE(items.size(), 4u);
  EXPECT_EQ(items[2].flags & 0x5800u, 0x5800u);
  // The arrow image list and the ascending image must be the ones the list's sort display holds.
  EXPECT_EQ(items[2].images, f.List().SortDisplay().ArrowImages());
  EXPECT_EQ(items[2].image, f.List().SortDisplay().AscendingImage());
  EXPECT_EQ(items[1].flags & (HDF_IMAGE | HDF_BITMAP_ON_RIGHT), 0u);
}

TEST_F(SortBand, PostPaintRefillsTheIconAreaInTheTintWhenColumnZeroIsSorted) {
  f.List().SetSortState(1);
  f.List().EnableSortTint(true);
  ImageList small(16, 16, ILC_COLOR24);
  f.Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(&small));
  RecordingDC dc(RECT{0, 0, 800, 600});
  f.Send(WM_PAINT, reinterpret_cast<WPARAM>(&dc));
  RECT label;
  // LVM_GETITEMRECT reads which part of the item to measure from the left field, so it is set
  // before the call.
  label.left = LVIR_LABEL;
  f.Direct(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&label));
  bool iconAreaTinted = false;
  for (const auto& r : dc.Of(RecordingDC::Kind::FillSolidRect))
    if (r.color == f.List().SortDisplay().Tint() && r.rect.left == 0 &&
        r.rect.right == label.left && r.rect.top == label.top)
      iconAreaTinted = true;
  EXPECT_TRUE(iconAreaTinted);
  // The image list is detached before small goes out of scope, so the control is not left pointing
  // at a destroyed object.
  f.Send(LVM_SETIMAGELIST, LVSIL_SMALL, 0);
}

}  // namespace
