// What the hosted list looks like: a report list with header, sort arrow, tinted sort column,
// grid lines and a full-row selection in the palette's highlight colour. With
// LANORIX_LISTHOST_PNG set the picture is also saved there, to be looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/qt/QtDC.h"
#include "qt/list_render_fixture.h"

namespace {

// The background of the sorted column; the test reads it back at x 236, inside column 1.
constexpr COLORREF kTint = RGB(247, 247, 247);

// Tints column 1 as the list extension does for its sort column.
class TintingParent final : public CWnd {
 public:
  // Custom draw runs in stages: the prepaint answers ask for a call per item and then per subitem,
  // and at each subitem the text background is set to the tint for column 1 and to white
  // elsewhere; CDRF_NEWFONT makes the list draw with the changed colour.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
    if (reinterpret_cast<const NMHDR*>(lParam)->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
    switch (cd->nmcd.dwDrawStage) {
      case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
      case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
      case CDDS_SUBITEMPREPAINT:
        cd->clrTextBk = cd->iSubItem == 1 ? kTint : RGB(255, 255, 255);
        return CDRF_NEWFONT;
      default:
        return CDRF_DODEFAULT;
    }
  }
};

const std::vector<std::vector<const char*>> kRows = {
    {"Gateway-A", "192.168.1.10", "255.255.255.0", "192.168.1.1", "00-0A-1B-2C-3D-01", "1.20"},
    {"Serial server 2", "192.168.1.11", "255.255.255.0", "192.168.1.1", "00-0A-1B-2C-3D-02",
     "1.08"},
    {"Line 3 (packing)", "192.168.1.12", "255.255.255.0", "192.168.1.1", "00-0A-1B-2C-3D-03",
     "2.01"},
    {"A device name far too long for its column", "192.168.1.13", "255.255.255.0", "192.168.1.1",
     "00-0A-1B-2C-3D-04", "1.20"},
    {"\xe5\x80\x89\xe5\xba\xab 5", "192.168.1.14", "255.255.0.0", "192.168.1.254",
     "00-0A-1B-2C-3D-05", "1.20"},
    {"Test bench", "192.168.1.15", "255.255.255.0", "192.168.1.1", "00-0A-1B-2C-3D-06", "0.99"},
};

class ListHostRender : public ListRenderFixture {};

}  // namespace

// Column widths 120, 120, 120, 120, 130 and 95 put the columns at 0..120, 120..240, 240..360,
// 360..480, 480..610 and 610..705, so x 630 lies in the last column and x 236 in column 1.
TEST_F(ListHostRender, LooksLikeANativeReportList) {
  TintingParent parent;
  ASSERT_TRUE(
      parent.CreateEx(0, "ListHostRenderParent", "", WS_VISIBLE, RECT{0, 0, 800, 300}, nullptr, 0));
  HWND list = ::CreateWindowExA(0, "SysListView32", "",
                                WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 640,
                                220, parent.m_hWnd, 1);
  ASSERT_NE(list, nullptr);
  ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  CImageList icons;
  FillReportList(list, icons,
                 {{"Device Name", 120},
                  {"IP Address", 120},
                  {"Subnet Mask", 120},
                  {"Gateway IP", 120},
                  {"MAC", 130},
                  {"Version", 95}},
                 kRows);
  HDITEMA sorted;
  sorted.mask = HDI_FORMAT;
  sorted.fmt = HDF_STRING | HDF_SORTUP;
  HWND header = reinterpret_cast<HWND>(::SendMessage(list, LVM_GETHEADER));
  ::SendMessage(header, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&sorted));
  LVITEMA state;
  // Both bits are in the mask, so row 1 ends selected but not focused while row 2 is selected and
  // focused.
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED;
  ::SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessage(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));

  QtListHost host(list);
  ShowFocused(host, list, 660, 200);
  const Render2x picture(*host.viewport(), "LANORIX_LISTHOST_PNG");
  auto at = [&](int x, int y) { return picture.At(x, y); };
  RECT selected;
  selected.left = LVIR_BOUNDS;
  ::SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&selected));
  const int midY = (selected.top + selected.bottom) / 2;
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  // x 630 is in the last column, so the highlight there shows that the selection fills the whole
  // row and not only the first cell.
  EXPECT_EQ(at(630, midY), highlight) << "full-row selection";
  RECT plain;
  plain.left = LVIR_BOUNDS;
  ::SendMessage(list, LVM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&plain));
  // Row 4 is not selected, so the middle of its row shows the tint in column 1 and plain white in
  // the last column.
  const int plainY = (plain.top + plain.bottom) / 2;
  EXPECT_EQ(at(240 - 4, plainY), QtDC::ToQColor(kTint)) << "tinted sort column";
  EXPECT_EQ(at(630, plainY), QColor(Qt::white));
  // The row's bottom pixel line is where the grid line must be drawn, so it may not be white.
  EXPECT_NE(at(630, plain.bottom - 1), QColor(Qt::white)) << "grid line under the row";
  EXPECT_NE(at(5, header->rect.bottom - 3), QColor(Qt::magenta)) << "header painted";
  ASSERT_TRUE(picture.AllPainted());
}
