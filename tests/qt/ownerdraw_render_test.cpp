// A small owner-drawn list on screen: the extension paints every row itself (check boxes on
// state images, icons, a tinted sort column, a label-box selection and focus rectangle).
// With LANORIX_OWNERDRAW_PNG set the picture is also saved there, to be looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <cstdlib>
#include <vector>

#include "listctrl/CListViewEx.h"
#include "platform/afx/CWnd.h"
#include "platform/qt/QtDC.h"
#include "qt/list_render_fixture.h"

namespace {

const std::vector<std::vector<const char*>> kRows = {
    {"Gateway-A", "192.168.1.10", "1.20"},
    {"Serial server 2", "192.168.1.11", "1.08"},
    {"A device name far too long for its column", "192.168.1.13", "2.01"},
    {"Test bench", "192.168.1.15", "0.99"},
};

class OwnerDrawRender : public ListRenderFixture {};

TEST_F(OwnerDrawRender, RowsPaintedByTheExtensionLookLikeTheControls) {
  // The image list outlives the list that shows it, as callers of the list must ensure.
  CImageList icons;
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "OwnerDrawRenderParent", "", WS_VISIBLE, RECT{0, 0, 600, 200},
                              nullptr, 0));
  CListViewEx list;
  ASSERT_TRUE(
      list.Create("SysListView32", "",
                  WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                  RECT{0, 0, 440, 160}, &parent, 1));
  const HWND hwnd = list.m_hWnd;
  list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
  FillReportList(hwnd, icons, {{"Device Name", 170}, {"IP Address", 130}, {"Version", 70}}, kRows);
  list.SetSortState(2);
  list.EnableSortTint(true);
  LVITEMA state;
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  list.SendMessage(LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));

  QtListHost host(hwnd);
  ShowFocused(host, hwnd, 460, 150);
  // A click on row 0's check box, as the user does it.
  RECT box;
  ASSERT_TRUE(list.RowGeometry().StateImageBounds(0, &box));
  list.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(box.left + 2, box.top + 2));
  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(box.left + 2, box.top + 2));
  QApplication::processEvents();

  const Render2x picture(*host.viewport(), "LANORIX_OWNERDRAW_PNG");
  auto at = [&](int x, int y) { return picture.At(x, y); };
  RECT r0, r1, label1;
  r0.left = r1.left = LVIR_BOUNDS;
  ::CallControlProc(hwnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
  ::CallControlProc(hwnd, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r1));
  ASSERT_TRUE(list.RowGeometry().CellBounds(1, 0, 2, &label1));
  const int y0 = (r0.top + r0.bottom) / 2, y1 = (r1.top + r1.bottom) / 2;
  // The clicked check box shows checked at once; the row stays unselected.
  EXPECT_EQ(::CallControlProc(hwnd, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK) >> 12, 2);
  EXPECT_EQ(::CallControlProc(hwnd, LVM_GETITEMSTATE, 0, LVIS_SELECTED), 0);
  RECT box1;
  ASSERT_TRUE(list.RowGeometry().StateImageBounds(1, &box1));
  int differing = 0;
  for (int dy = 0; dy < box.bottom - box.top; ++dy)
    for (int dx = 0; dx < box.right - box.left; ++dx)
      if (at(box.left + dx, box.top + dy) != at(box1.left + dx, box1.top + dy)) ++differing;
  EXPECT_GT(differing, 4) << "checked and unchecked boxes look the same";
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  // The style may shade its selection panel slightly.
  auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
           std::abs(a.blue() - b.blue()) <= 6;
  };
  EXPECT_TRUE(near(at(label1.left + 4, y1), highlight)) << "label box of the selected row";
  EXPECT_FALSE(near(at(label1.right - 2, y1), highlight)) << "no full-row selection";
  EXPECT_EQ(at(170 + 125, y0), QtDC::ToQColor(list.SortDisplay().Tint())) << "tinted sort column";
  ASSERT_TRUE(picture.AllPainted());
  // As an owner lets a window object go: the window first, heard by the whole list.
  list.DestroyWindow();
}

}  // namespace
