/*
 * Runs the real program on the platform's test doubles. The constructor installs a manual clock,
 * the in-memory network, a modal driver that answers every box with OK and cancels every dialog,
 * and the optional desktop service, then registers the program's resources. Start must succeed
 * before any other call, because it alone sets the view pointer that the other methods
 * dereference. Refresh, Queue, Deliver and ClickHeader then drive that view with messages and
 * datagrams, and RowCount and RowsSorted read its list control. Destruction ends the program
 * before the window system is reset.
 */
#include "BenchApp.h"

#include "app/CTarvexApp.h"
#include "engine/EngineSettings.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/system/Services.h"
#include "platform/system/WindowSystem.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "view/CTarvexView.h"

namespace {

// No one answers message boxes in a benchmark; none is expected.
class SilentModalDriver final : public ModalDriver {
 public:
  int MessageBox(HWND, const std::string&, const std::string&, UINT) override { return IDOK; }
  INT_PTR RunModalDialog(CDialog&) override { return IDCANCEL; }
};

}  // namespace

// Members initialise in declaration order, so the clock, network and modal driver already exist
// when m_services takes their addresses.
BenchApp::BenchApp(DesktopService* desktop)
    : m_modal(std::make_unique<SilentModalDriver>()),
      m_services({&m_clock, &m_network, m_modal.get(), desktop}) {
  RegisterProgramResources();
}

BenchApp::~BenchApp() {
  m_app.reset();
  ResetWindowSystem();
}

bool BenchApp::Start() {
  m_app = std::make_unique<CTarvexApp>();
  if (!m_app->InitInstance()) return false;
  auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  // This is null when there is no frame main window or its active view is not a CTarvexView, and
  // Start then reports false.
  m_view = frame != nullptr ? dynamic_cast<CTarvexView*>(frame->GetActiveView()) : nullptr;
  return m_view != nullptr;
}

void BenchApp::Refresh() {
  m_view->SendMessage(WM_COMMAND, ID_REFRESH, 0);
}

void BenchApp::Queue(const std::vector<ReplyBytes>& replies) {
  // Replies are injected at the local port from the process settings, so they reach the socket the
  // engine reads from.
  const std::uint16_t port = EngineSettings::Process().localPort;
  for (const ReplyBytes& reply : replies) m_network.Inject(port, reply.data(), reply.size());
}

void BenchApp::Deliver() {
  m_network.Deliver(1 << 30);
}

void BenchApp::ClickHeader(int controlIndex) {
  // This builds the LVN_COLUMNCLICK notification that a list control sends to its parent. iItem -1
  // means no row, and iSubItem is the clicked column.
  NMLISTVIEW click;
  click.hdr.hwndFrom = m_view->m_hWnd;
  click.hdr.idFrom = static_cast<UINT_PTR>(m_view->GetDlgCtrlID());
  click.hdr.code = static_cast<UINT>(LVN_COLUMNCLICK);
  click.iItem = -1;
  click.iSubItem = controlIndex;
  ::SendMessage(::GetParent(m_view->m_hWnd), WM_NOTIFY, click.hdr.idFrom,
                reinterpret_cast<LPARAM>(&click));
}

int BenchApp::RowCount() const {
  return m_view->GetListCtrl().GetItemCount();
}

bool BenchApp::RowsSorted() const {
  CListCtrl& list = m_view->GetListCtrl();
  const int rows = list.GetItemCount();
  for (int i = 1; i < rows; ++i) {
    // Adjacent rows are compared through their item data under the view's current sort key, and
    // any pair ordered greater fails the check. Lists of zero or one row skip the loop and count
    // as sorted.
    if (CTarvexView::CompareDeviceRows(list.GetItemData(i - 1), list.GetItemData(i),
                                       m_view->m_nSortKey) > 0)
      return false;
  }
  return true;
}
