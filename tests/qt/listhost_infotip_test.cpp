// Tooltips over the hosted list: when the pointer rests on a row, the host asks the list for
// its tip, the list asks its parent (LVN_GETINFOTIPA) and the host shows the answer; assistive
// technology reads the same text as the row's cells' description. With the program: a device
// outside the network of the interface that heard it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QThread>
#include <QToolTip>
#include <cstring>
#include <memory>
#include <string>

#include "platform/afx/CWnd.h"
#include "platform/controls/CommonControls.h"
#include "platform/qt/QtListHost.h"
#include "protocol/DevicePacket.h"
#include "qt/main_window_fixture.h"

namespace {

// Answers the tip of every odd row.
class TippingParent final : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code != LVN_GETINFOTIPA) return 0;
    auto* tip = reinterpret_cast<NMLVGETINFOTIPA*>(lParam);
    ++asked;
    if (tip->iItem % 2 == 1)
      std::snprintf(tip->pszText, static_cast<std::size_t>(tip->cchTextMax), "Row %d is odd",
                    tip->iItem);
    return 0;
  }
  int asked = 0;
};

// Rests the pointer at a point of the list's viewport: the tooltip's text when the host takes
// the event and shows one. When it declines, empty once any tip shown before has gone (Qt hides
// a tooltip on a timer, not at once).
QString Hover(QtListHost& host, QPoint at) {
  QWidget* viewport = host.viewport();
  QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &help);
  if (help.isAccepted())
    return QToolTip::isVisible() ? QToolTip::text() : QStringLiteral("<taken, none shown>");
  QElapsedTimer waited;
  waited.start();
  while (QToolTip::isVisible() && waited.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return QToolTip::isVisible() ? QStringLiteral("<a tip stayed>") : QString();
}

QPoint RowCentre(HWND list, int item) {
  RECT r{};
  r.left = LVIR_BOUNDS;
  ::SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
  return QPoint(r.left + 40, (r.top + r.bottom) / 2);
}

QAccessibleInterface* FindTable(QAccessibleInterface* root) {
  if (root == nullptr) return nullptr;
  if (root->role() == QAccessible::Table) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (QAccessibleInterface* found = FindTable(root->child(i))) return found;
  return nullptr;
}

class InfoTip : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCommonControls();
    ASSERT_TRUE(
        m_parent.CreateEx(0, "InfoTipParent", "", WS_VISIBLE, RECT{0, 0, 600, 400}, nullptr, 0));
    m_list = ::CreateWindowExA(0, "SysListView32", "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0,
                               400, 300, m_parent.m_hWnd, 1);
    ASSERT_NE(m_list, nullptr);
    LVCOLUMNA col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 200;
    col.pszText = const_cast<char*>("Device Name");
    ::SendMessage(m_list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&col));
    for (int i = 0; i < 4; ++i) {
      std::string name = "Device " + std::to_string(i);
      LVITEMA item;
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = name.data();
      ::SendMessage(m_list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    ::SendMessage(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_INFOTIP, LVS_EX_INFOTIP);
    m_host = std::make_unique<QtListHost>(m_list);
    m_host->resize(420, 320);
    m_host->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    QToolTip::hideText();
    m_host.reset();
    ResetWindowSystem();
  }

  TippingParent m_parent;
  HWND m_list = nullptr;
  std::unique_ptr<QtListHost> m_host;
};

TEST_F(InfoTip, ARowShowsWhatTheParentTellsOfItAndNothingElseShowsATip) {
  EXPECT_EQ(Hover(*m_host, RowCentre(m_list, 1)), "Row 1 is odd");
  EXPECT_EQ(Hover(*m_host, RowCentre(m_list, 3)), "Row 3 is odd");
  EXPECT_EQ(Hover(*m_host, RowCentre(m_list, 2)), "") << "the parent told nothing of row 2";
  EXPECT_EQ(Hover(*m_host, RowCentre(m_list, 1)), "Row 1 is odd");
  EXPECT_EQ(Hover(*m_host, QPoint(10, 290)), "") << "below the last row";
  const int asked = m_parent.asked;
  EXPECT_EQ(Hover(*m_host, QPoint(10, 5)), "") << "the header";
  EXPECT_EQ(m_parent.asked, asked);

  // Without the style the list asks nobody.
  ::SendMessage(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_INFOTIP, 0);
  EXPECT_EQ(Hover(*m_host, RowCentre(m_list, 3)), "");
  EXPECT_EQ(m_parent.asked, asked);
}

TEST_F(InfoTip, ScreenReadersReadTheTipAsTheRowsDescription) {
  QAccessibleInterface* table = FindTable(QAccessible::queryAccessibleInterface(m_host.get()));
  ASSERT_NE(table, nullptr);
  QAccessibleTableInterface* cells = table->tableInterface();
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->cellAt(3, 0)->text(QAccessible::Description), "Row 3 is odd");
  EXPECT_EQ(cells->cellAt(2, 0)->text(QAccessible::Description), "");
}

// The program's window with one interface up before it starts: h2, 10.77.2.1/24.
class InfoTipOfTheDeviceList : public MainWindowFixture {
 protected:
  static constexpr int kH2 = 4;
  void SetUp() override {
    NetworkInterface h2;
    h2.index = kH2;
    h2.name = "h2";
    h2.address = 0x0A4D0201u;  // 10.77.2.1/24
    h2.prefixLength = 24;
    h2.up = true;
    network.SetInterfaces({h2});
    MainWindowFixture::SetUp();
  }
  void TearDown() override {
    QToolTip::hideText();
    MainWindowFixture::TearDown();
  }
};

TEST_F(InfoTipOfTheDeviceList, ADeviceOutsideTheNetworkOfItsInterfaceIsExplained) {
  DEVICE_PACKET p = DEVICE_PACKET::Request('9');
  const BYTE ip[4] = {192, 168, 1, 10};
  std::memcpy(p.ip, ip, 4);
  p.model = DEVICE_MODEL_NQ710;
  BYTE reply[DEVICE_PACKET_SIZE];
  p.Write(reply);
  DatagramInfo where;
  where.interfaceIndex = kH2;
  ASSERT_TRUE(network.Inject(4000, reply, sizeof reply, where));
  network.Deliver();
  ASSERT_EQ(view->GetListCtrl().GetItemCount(), 1);
  const std::string expected =
      "Outside the network: 192.168.1.10 is not in 10.77.2.0/24, the network of interface h2 "
      "(10.77.2.1/24) that found it; its web page and services cannot be reached until its "
      "address is changed.";
  EXPECT_EQ(Hover(*host, RowCentre(view->m_hWnd, 0)).toStdString(), expected);
  QAccessibleInterface* table = FindTable(QAccessible::queryAccessibleInterface(host));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->tableInterface()->cellAt(0, 1)->text(QAccessible::Description).toStdString(),
            expected);
}

}  // namespace
