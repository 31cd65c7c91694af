// Sort indicators in the header, arrow images for headers without sort flags, the sort-column
// tint, its band and cell colours, and the events that bring them up to date.
#include <gtest/gtest.h>

#include "platform/testing/RecordingDC.h"
#include "support/listctrl_fixture.h"

namespace {

// Reads back, through HDM_GETITEMA on the header, the format and image of one header item. The
// item is addressed by control index, which shifts when columns are hidden, not by column number.
int HeaderFormat(ListFixture& f, int item, int* image = nullptr) {
  HDITEMA h;
  h.mask = HDI_FORMAT | HDI_IMAGE;
  ::SendMessage(f.Header(), HDM_GETITEMA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&h));
  if (image != nullptr) *image = h.iImage;
  return h.fmt;
}

// Inserts count columns 50 px wide titled "T", cycling justification left, right, centre, right.
// Column 4, for example, gets 4 % 4 = left. Each column is made hideable, so the WM_COMMAND
// toggles in these tests can hide it.
void InsertFormatted(ListFixture& f, int count) {
  const int formats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER, LVCFMT_RIGHT};
  for (int c = 0; c < count; ++c) {
    // A writable array, because pszText takes a non-const pointer.
    char title[] = "T";
    LVCOLUMNA col;
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    col.fmt = formats[c % 4];
    col.cx = 50;
    col.pszText = title;
    f.Send(LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    f.List().AllowHiding(c);
  }
}

// Column number 1 is sorted ascending, so only header index 1 gets a flag. HDF_SORTUP is added to
// that column's HDF_RIGHT rather than replacing it, and column 2 keeps its plain HDF_CENTER.
TEST(SortIndicators, NativeFlagsOnTheSortColumnOnlyWithJustificationKept) {
  ListFixture f;
  InsertFormatted(f, 4);
  f.List().ShowSortIndicator(true);
  f.List().SetSortState(2);
  EXPECT_EQ(HeaderFormat(f, 0), HDF_STRING | HDF_LEFT);
  EXPECT_EQ(HeaderFormat(f, 1), HDF_STRING | HDF_RIGHT | HDF_SORTUP);
  EXPECT_EQ(HeaderFormat(f, 2), HDF_STRING | HDF_CENTER);
  // Switching the indicator off clears both arrow flags from every header item, not only the sort
  // column's.
  f.List().ShowSortIndicator(false);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(HeaderFormat(f, k) & (HDF_SORTUP | HDF_SORTDOWN), 0);
}

// Column number 1 is hidden first, so column number 2 (sort state -3, descending) sits at control
// index 1. Header index 2 now holds column number 3 and gets no arrow.
TEST(SortIndicators, DescendingIndicatorOnTheControlIndexOfTheSortColumn) {
  ListFixture f;
  InsertFormatted(f, 4);
  f.List().ShowSortIndicator(true);
  f.Send(WM_COMMAND, 1, 0);
  f.List().SetSortState(-3);
  EXPECT_EQ(HeaderFormat(f, 1), HDF_STRING | HDF_CENTER | HDF_SORTDOWN);
  EXPECT_EQ(HeaderFormat(f, 2) & HDF_SORTDOWN, 0);
  // Hiding the sort column removes its arrow; showing it brings the arrow back.
  f.Send(WM_COMMAND, 2, 0);
  for (int k = 0; k < f.HeaderCount(); ++k)
    EXPECT_EQ(HeaderFormat(f, k) & (HDF_SORTUP | HDF_SORTDOWN), 0);
  // The same command shows it again at control index 1 with its descending arrow back.
  f.Send(WM_COMMAND, 2, 0);
  EXPECT_EQ(HeaderFormat(f, 1), HDF_STRING | HDF_CENTER | HDF_SORTDOWN);
}

// Headers without sort flags: level 1 for the lists made while it is set.
class OlderHeader : public ::testing::Test {
 protected:
  // Lists created while this fixture is alive are built for the header level without sort flags.
  OlderHeader() { ListSortDisplay::SetCommonControlsLevel(1); }
  // Restores level 2, so tests outside this fixture get native sort flags again.
  ~OlderHeader() override { ListSortDisplay::SetCommonControlsLevel(2); }
};

// The arrows are drawn in the desktop's grey text colour. RGB(10, 20, 30) appears in the pixels as
// opaque 0xFF0A141E, red in the byte after alpha.
TEST_F(OlderHeader, ArrowImagesAreGreyNineByFiveFiguresOnTransparentGround) {
  ScriptedDesktop desktop;
  desktop.grayText = RGB(10, 20, 30);
  ListFixture f;
  f.List().ShowSortIndicator(true);
  HIMAGELIST arrows = f.List().SortDisplay().ArrowImages();
  ASSERT_NE(arrows, nullptr);
  ASSERT_EQ(arrows->Count(), 2);
  const ImageResource* up = arrows->Image(f.List().SortDisplay().AscendingImage());
  const ImageResource* down = arrows->Image(f.List().SortDisplay().DescendingImage());
  ASSERT_TRUE(up != nullptr && down != nullptr);
  ASSERT_EQ(up->width, 9);
  ASSERT_EQ(up->height, 5);
  const std::uint32_t grey = 0xFF0A141Eu;
  // The ascending figure, apex at the top. The descending one is the same rows read from the
  // bottom, hence rows[4 - y]. Every pixel outside a figure must be 0, fully transparent.
  const char* rows[5] = {"....X....", "...XXX...", "..XXXXX..", ".XXXXXXX.", "XXXXXXXXX"};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) {
      const std::uint32_t expectUp = rows[y][x] == 'X' ? grey : 0u;
      const std::uint32_t expectDown = rows[4 - y][x] == 'X' ? grey : 0u;
      // Pixels are stored row by row, so (x, y) is at y * 9 + x.
      EXPECT_EQ(up->argb[static_cast<size_t>(y * 9 + x)], expectUp) << x << "," << y;
      EXPECT_EQ(down->argb[static_cast<size_t>(y * 9 + x)], expectDown) << x << "," << y;
    }
  // A second switch-on must hand back the very same image list, not build a new one.
  f.List().ShowSortIndicator(true);  // built once only
  EXPECT_EQ(f.List().SortDisplay().ArrowImages(), arrows);
}

// In this mode the header is given the arrow image list as its own. The sort column then shows an
// arrow image instead of a sort flag.
TEST_F(OlderHeader, SortColumnGetsArrowImageOnTheRight) {
  ListFixture f;
  InsertFormatted(f, 3);
  f.List().ShowSortIndicator(true);
  EXPECT_EQ(::SendMessage(f.Header(), HDM_GETIMAGELIST, 0, 0),
            reinterpret_cast<LRESULT>(f.List().SortDisplay().ArrowImages()));
  // Sort state -2 is column number 1 descending. Its right justification is kept and its image is
  // the descending arrow.
  f.List().SetSortState(-2);
  int image = -1;
  EXPECT_EQ(HeaderFormat(f, 1, &image), HDF_RIGHT | 0x5800);
  EXPECT_EQ(image, f.List().SortDisplay().DescendingImage());
  // Column 0 is left-justified, and HDF_LEFT adds no bit, so a plain string remains.
  EXPECT_EQ(HeaderFormat(f, 0), HDF_STRING);
  // Moving the sort to column number 2 ascending returns column 1 to a plain right-justified
  // string without an image.
  f.List().SetSortState(3);
  EXPECT_EQ(HeaderFormat(f, 2, &image), HDF_CENTER | 0x5800);
  EXPECT_EQ(image, f.List().SortDisplay().AscendingImage());
  EXPECT_EQ(HeaderFormat(f, 1), HDF_RIGHT | HDF_STRING);
  // A new small image list does not take the arrows away from the header.
  ImageList small(16, 16, ILC_COLOR24);
  f.Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(&small));
  EXPECT_EQ(::SendMessage(f.Header(), HDM_GETIMAGELIST, 0, 0),
            reinterpret_cast<LRESULT>(f.List().SortDisplay().ArrowImages()));
  // Clears the small image list before the local `small` goes out of scope.
  f.Send(LVM_SETIMAGELIST, LVSIL_SMALL, 0);
}

// Here the only path to new arrows is the colour change. RGB(200, 0, 0) shows in argb[4], the apex
// pixel of the ascending figure's top row, as 0xFFC80000. The rebuilt list must also be back on
// the header.
TEST_F(OlderHeader, SystemColourChangeRebuildsArrowsInTheNewGrey) {
  ScriptedDesktop desktop;
  ListFixture f;
  InsertFormatted(f, 2);
  f.List().ShowSortIndicator(true);
  // Taken from the header again, so that only the change can give it the new arrows.
  ::SendMessage(f.Header(), HDM_SETIMAGELIST, 0, 0);
  desktop.grayText = RGB(200, 0, 0);
  f.Send(WM_SYSCOLORCHANGE);
  HIMAGELIST arrows = f.List().SortDisplay().ArrowImages();
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(arrows->Image(f.List().SortDisplay().AscendingImage())->argb[4], 0xFFC80000u);
  EXPECT_EQ(::SendMessage(f.Header(), HDM_GETIMAGELIST, 0, 0), reinterpret_cast<LRESULT>(arrows));
}

// A light background gets a darker tint (white 255 becomes 247), a mid grey a lighter one (192
// becomes 211). Values clamp at 255. On dark palettes the expected values follow the table's own
// comment: 36 + (238 − 36) / 10 ≈ 56.
TEST(SortTint, ColourIsDerivedFromTheBackgroundAndOnADarkOneFromTheTextToo) {
  struct Case {
    COLORREF background, text, tint;
  };
  const COLORREF black = RGB(0, 0, 0);
  const Case cases[] = {
      {RGB(255, 255, 255), black, RGB(247, 247, 247)},
      {RGB(192, 192, 192), black, RGB(211, 211, 211)},
      {RGB(240, 240, 240), black, RGB(255, 255, 255)},
      {RGB(241, 250, 255), black, RGB(233, 242, 247)},
      {RGB(241, 100, 231), black, RGB(255, 110, 254)},
      {RGB(10, 232, 231), black, RGB(11, 255, 254)},
      // Dark palettes: a tenth of the way to the text, not a tenth more of almost nothing.
      {RGB(36, 36, 36), RGB(238, 238, 236), RGB(56, 56, 56)},
      {RGB(30, 30, 60), RGB(230, 230, 255), RGB(50, 50, 79)},
      {black, RGB(255, 255, 255), RGB(25, 25, 25)},
      {black, black, RGB(24, 24, 24)},
  };
  // Each case uses a fresh list with one 60 px column sorted ascending. Both colours are set
  // before the tint is switched on, so the tint is computed from them.
  for (const Case& k : cases) {
    ListFixture f;
    f.InsertColumn(0, "A", 60);
    f.List().SetSortState(1);
    f.Send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(k.background));
    f.Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(k.text));
    f.List().EnableSortTint(true);
    EXPECT_TRUE(f.List().SortDisplay().TintOn());
    EXPECT_EQ(f.List().SortDisplay().Tint(), k.tint) << std::hex << k.background;
    // Painted, not only computed: the band under the column is filled with it.
    RecordingDC dc(RECT{0, 0, 200, 100});
    f.Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc));
    const auto fills = dc.Of(RecordingDC::Kind::FillSolidRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].rect, (RECT{0, 0, 60, 100}));
    EXPECT_EQ(fills[0].color, k.tint) << std::hex << k.background;
  }
}

// Only the first of two identical switch-ons may invalidate. At 8 bits per pixel, switching on
// leaves the tint off, invalidates nothing and paints every fill in the plain background colour.
TEST(SortTint, SwitchingOnTwiceRepaintsOnceAndLowColourKeepsItOff) {
  ScriptedDesktop desktop;
  ListFixture f;
  // Dropped so that only invalidations caused by EnableSortTint are counted.
  f.Hwnd()->pendingInvalidations.clear();
  f.List().EnableSortTint(true);
  f.List().EnableSortTint(true);
  EXPECT_EQ(f.Hwnd()->pendingInvalidations.size(), 1u);
  f.List().EnableSortTint(false);
  desktop.bitsPerPixel = 8;
  f.Hwnd()->pendingInvalidations.clear();
  f.List().EnableSortTint(true);
  EXPECT_FALSE(f.List().SortDisplay().TintOn());
  EXPECT_TRUE(f.Hwnd()->pendingInvalidations.empty());
  f.InsertColumn(0, "A", 60);
  f.List().SetSortState(1);
  RecordingDC dc(RECT{0, 0, 200, 100});
  f.Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc));
  for (const auto& fill : dc.Of(RecordingDC::Kind::FillSolidRect)) {
    EXPECT_EQ(fill.color, static_cast<COLORREF>(f.Send(LVM_GETBKCOLOR)));
  }
}

// Changing the background after switching on recomputes the tint, giving 211 for grey 192 as in
// the table. A system colour change at 8 bits turns the tint off, and returning to 32 bits does
// not switch it on again.
TEST(SortTint, FollowsBackgroundAndSystemColourChanges) {
  ScriptedDesktop desktop;
  ListFixture f;
  f.List().EnableSortTint(true);
  f.Send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(RGB(192, 192, 192)));
  EXPECT_EQ(f.List().SortDisplay().Tint(), RGB(211, 211, 211));
  desktop.bitsPerPixel = 8;
  f.Send(WM_SYSCOLORCHANGE);
  EXPECT_FALSE(f.List().SortDisplay().TintOn());
  desktop.bitsPerPixel = 32;
  f.Send(WM_SYSCOLORCHANGE);
  EXPECT_FALSE(f.List().SortDisplay().TintOn());  // off stays off
}

// Builds a custom-draw request as the list with id 7 would send it, and sends it to the parent.
// The cell background is preset to RGB(1, 2, 3), so an unchanged value shows that nobody touched
// it.
LRESULT CustomDraw(ListFixture& f, DWORD stage, int subItem, COLORREF* textBk) {
  NMLVCUSTOMDRAW cd;
  cd.nmcd.hdr.hwndFrom = f.Hwnd();
  cd.nmcd.hdr.idFrom = 7;
  cd.nmcd.hdr.code = NM_CUSTOMDRAW;
  cd.nmcd.dwDrawStage = stage;
  cd.iSubItem = subItem;
  cd.clrTextBk = RGB(1, 2, 3);
  const LRESULT r = ::SendMessage(f.parent.m_hWnd, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&cd));
  if (textBk != nullptr) *textBk = cd.clrTextBk;
  return r;
}

// With columns 0 and 1 hidden, the sort column is the second control column. Only its cells get
// the tint; the others get the list's background. Prepaint and item prepaint ask for the finer
// stages, and the answer for subitem 0 also requests post-paint.
TEST(SortTint, CustomDrawTintsTheSortColumnsCellsOnly) {
  ListFixture f;
  InsertFormatted(f, 4);
  f.Send(WM_COMMAND, 0, 0);
  f.Send(WM_COMMAND, 1, 0);
  f.List().SetSortState(4);  // column number 3: control index 1
  f.List().EnableSortTint(true);
  const COLORREF tint = f.List().SortDisplay().Tint();
  const COLORREF bk = static_cast<COLORREF>(f.Send(LVM_GETBKCOLOR));
  COLORREF textBk = 0;
  EXPECT_EQ(CustomDraw(f, CDDS_PREPAINT, 0, nullptr), CDRF_NOTIFYITEMDRAW);
  EXPECT_EQ(CustomDraw(f, CDDS_ITEMPREPAINT, 0, nullptr), CDRF_NOTIFYSUBITEMDRAW);
  EXPECT_EQ(CustomDraw(f, CDDS_SUBITEMPREPAINT, 1, &textBk), CDRF_NEWFONT);
  EXPECT_EQ(textBk, tint);
  EXPECT_EQ(CustomDraw(f, CDDS_SUBITEMPREPAINT, 0, &textBk), CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT);
  EXPECT_EQ(textBk, bk);
  // Sort column hidden: no cell is tinted.
  f.Send(WM_COMMAND, 3, 0);
  CustomDraw(f, CDDS_SUBITEMPREPAINT, 1, &textBk);
  EXPECT_EQ(textBk, bk);
  // Tint off: cells keep their default background.
  f.List().EnableSortTint(false);
  // With the tint off the request is answered with the default, and the preset background stays.
  EXPECT_EQ(CustomDraw(f, CDDS_SUBITEMPREPAINT, 1, &textBk), CDRF_DODEFAULT);
  EXPECT_EQ(textBk, RGB(1, 2, 3));
}

// Ending a divider drag must queue a partial, erasing invalidation whose bottom is at 600, besides
// any others.
TEST(SortTint, DividerDragRepaintsTheAreasOutsideTheItems) {
  ListFixture f;
  InsertFormatted(f, 2);
  for (int i = 0; i < 2; ++i) f.InsertItem(i, i, "x");
  f.List().SetSortState(1);
  f.List().EnableSortTint(true);
  f.Hwnd()->pendingInvalidations.clear();
  NMHEADERA nm;
  nm.hdr.hwndFrom = f.Header();
  nm.hdr.code = HDN_ENDTRACKA;
  nm.iItem = 0;
  f.Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
  bool below = false;
  for (const auto& inv : f.Hwnd()->pendingInvalidations)
    if (!inv.whole && inv.rect.bottom == 600 && inv.erase) below = true;
  EXPECT_TRUE(below);
}

// Without items there is no area outside them to repaint, so no invalidation is queued.
TEST(SortTint, EmptyListRepaintsNothingOutsideItems) {
  ListFixture f;
  InsertFormatted(f, 2);
  f.List().SetSortState(1);
  f.Hwnd()->pendingInvalidations.clear();
  f.List().SortDisplay().RepaintOutsideItems();
  EXPECT_TRUE(f.Hwnd()->pendingInvalidations.empty());
}

}  // namespace
