/*
 * Starts the whole program through AppFixture and checks what start-up leaves behind. That covers
 * the frame's title and visibility, the profile name and recent-file count, the single document
 * template, the status bar panes and the logo timer on the toolbar. Network doubles are put in
 * place with ScopedServices before Start. This lets a test watch socket failure, and the order of
 * the first discovery send and the window showing. Message boxes go to the fixture's modal
 * recorder, which is given an answer with AnswerMessageBox before any start that is expected to
 * prompt.
 */
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/afx/CDocTemplate.h"
#include "platform/afx/CDocument.h"
#include "platform/system/Resources.h"

namespace apptest {
namespace {

using StartupTest = AppFixture;

// A network whose sockets cannot be made at all.
class NoSocketsNetwork final : public DatagramNetwork {
 public:
  // Counts requests so a test can check that start-up asks for a socket once before giving up.
  int attempts = 0;
  std::unique_ptr<DatagramEndpoint> CreateEndpoint() override {
    ++attempts;
    return nullptr;
  }
};

// Passes everything to the in-memory network and notes, for each datagram sent, whether the
// main window was already showing.
class ShowWatchingNetwork final : public DatagramNetwork {
 public:
  // The inner network must outlive this object and every endpoint it makes, since both are held by
  // reference.
  explicit ShowWatchingNetwork(DatagramNetwork& inner) : m_inner(inner) {}
  std::vector<bool> shownAtSend;

  std::unique_ptr<DatagramEndpoint> CreateEndpoint() override {
    // Each endpoint wraps one made by the inner network and keeps a reference back to this network
    // for recording.
    return std::make_unique<Endpoint>(*this, m_inner.CreateEndpoint());
  }

 private:
  class Endpoint final : public DatagramEndpoint {
   public:
    Endpoint(ShowWatchingNetwork& owner, std::unique_ptr<DatagramEndpoint> inner)
        : m_owner(owner), m_inner(std::move(inner)) {
      // The inner endpoint calls into this wrapper, which looks up its own onReadable at each
      // call, so the program may set the callback after the endpoint is made. The lambda holds
      // this, and the wrapper owns the inner endpoint, so the callback cannot outlive it.
      m_inner->onReadable = [this] {
        if (onReadable) onReadable();
      };
    }
    bool Bind(std::uint16_t port) override { return m_inner->Bind(port); }
    void SetBroadcast(bool on) override { m_inner->SetBroadcast(on); }
    int SendTo(const void* data, std::size_t len, std::uint32_t addr, std::uint16_t port) override {
      CWnd* main = AfxGetMainWnd();
      // Recorded before forwarding: false when there is no main window yet or it is still hidden.
      m_owner.shownAtSend.push_back(main != nullptr && main->IsWindowVisible());
      return m_inner->SendTo(data, len, addr, port);
    }
    int Receive(void* buf, std::size_t len) override { return m_inner->Receive(buf, len); }
    void Close() override { m_inner->Close(); }

   private:
    ShowWatchingNetwork& m_owner;
    std::unique_ptr<DatagramEndpoint> m_inner;
  };
  DatagramNetwork& m_inner;
};

TEST_F(StartupTest, TitleReadsExactlyTheProgramNameAndVersion) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Frame(), nullptr);
  EXPECT_EQ(Frame()->GetWindowText(), "Lanorix V1.20");
  EXPECT_TRUE(Frame()->IsWindowVisible());
  // A normal start shows no message box.
  EXPECT_TRUE(modal.Prompts().empty());
}

TEST_F(StartupTest, FirstDiscoveryIsSentBeforeTheWindowIsShown) {
  ShowWatchingNetwork watching(network);
  ScopedServices watched(&PlatformServices::network, &watching);
  ASSERT_TRUE(Start());
  ASSERT_FALSE(watching.shownAtSend.empty());
  // Only the first send is checked: it must come while the window is still hidden, and the window
  // is visible once Start returns.
  EXPECT_FALSE(watching.shownAtSend.front());
  EXPECT_TRUE(Frame()->IsWindowVisible());
}

TEST_F(StartupTest, ProfileIsNamedAndKeepsFourRecentFiles) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(app->m_strRegistryKey, "本機 AppWizard 所產生的應用程式");
  EXPECT_EQ(app->m_pszAppName, "Lanorix");
  EXPECT_EQ(app->m_nMaxMru, 4u);
}

TEST_F(StartupTest, OneTemplateMakesDocumentFrameAndView) {
  ASSERT_TRUE(Start());
  CDocTemplate* tmpl = app->GetFirstDocTemplate();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(tmpl->m_nIDResource, 128u);
  CDocument* doc = tmpl->GetFirstDoc();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetFirstView(), Frame()->GetActiveView());
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(StartupTest, StatusBarHasFivePanesWithTheOnlineCountLast) {
  ASSERT_TRUE(Start());
  CStatusBar& bar = StatusBar();
  ASSERT_EQ(bar.GetCount(), 5);
  const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL,
                      ID_INDICATOR_EXT};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bar.GetItemID(i), ids[i]) << "pane " << i;
  EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_EXT), 4);
  EXPECT_EQ(bar.GetPane(4).width, 100);
  EXPECT_EQ(bar.GetPane(4).style, SBPS_NORMAL);
}

TEST_F(StartupTest, OnlinePaneShowsZeroCountNotExtAfterStartUp) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(StatusBar().GetPaneText(4), "Online : 0");
}

TEST_F(StartupTest, MessagePaneReadsReadyOnceIdle) {
  ASSERT_TRUE(Start());
  Frame()->OnIdleUpdateCmdUI();
  EXPECT_EQ(StatusBar().GetPaneText(0), "Ready");
}

TEST_F(StartupTest, FailedSocketsShowString104AndNoWindow) {
  NoSocketsNetwork none;
  ScopedServices noSockets(&PlatformServices::network, &none);
  // Queues the answer for the one message box the failure shows.
  modal.AnswerMessageBox(IDOK);
  EXPECT_FALSE(Start());
  ASSERT_EQ(modal.Prompts().size(), 1u);
  EXPECT_EQ(modal.Prompts()[0].text, "Windows 通訊端安裝失敗。");
  EXPECT_EQ(modal.Prompts()[0].caption, "Lanorix");
  EXPECT_EQ(modal.Prompts()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  EXPECT_EQ(app->GetFirstDocTemplate(), nullptr);
  // The failure comes from the first endpoint request; start-up does not try again and leaves no
  // window and no template.
  EXPECT_EQ(none.attempts, 1);
}

TEST_F(StartupTest, RefusedFrameShowsFailedToCreateDocumentAndEnds) {
  // Removing toolbar 128 from the shared resource table makes frame creation fail, which start-up
  // reports as a failed empty document.
  ResourceTable::Get().toolbars.erase(128);  // the toolbar cannot be loaded
  modal.AnswerMessageBox(IDOK);
  EXPECT_FALSE(Start());
  ASSERT_EQ(modal.Prompts().size(), 1u);
  EXPECT_EQ(modal.Prompts()[0].text, "Failed to create empty document.");
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST_F(StartupTest, TakenDiscoveryPortStillOpensTheWindow) {
  // Only the discovery port is taken: start-up reports it in one message box yet still shows the
  // window.
  network.SetPortTaken(4000);
  modal.AnswerMessageBox(IDOK);
  ASSERT_TRUE(Start());
  ASSERT_EQ(modal.Prompts().size(), 1u);
  EXPECT_EQ(modal.Prompts()[0].text, "Socket port '4000' Open fail ！");
  EXPECT_TRUE(Frame()->IsWindowVisible());
}

TEST_F(StartupTest, LogoIsDrawnOntoTheToolbarEvery200Ms) {
  ToolbarScreen screen;
  ASSERT_TRUE(Start());
  Frame()->GetToolBar()->SetObserver(&screen);
  // The logo is drawn every 200 ms: nothing at 199, one draw at 200, and five more by 1200, for
  // six in all.
  clock.Advance(199);
  EXPECT_TRUE(screen.dc.bitmaps.empty());
  clock.Advance(1);
  ASSERT_EQ(screen.dc.bitmaps.size(), 1u);
  // The rectangle spans 300 to 438 across and 3 to 35 down, exactly the 138 × 32 logo.
  EXPECT_EQ(screen.dc.bitmaps[0].rect, (RECT{300, 3, 438, 35}));
  ASSERT_NE(screen.dc.bitmaps[0].image, nullptr);
  EXPECT_EQ(screen.dc.bitmaps[0].image->width, 138);
  EXPECT_EQ(screen.dc.bitmaps[0].image->height, 32);
  clock.Advance(1000);
  EXPECT_EQ(screen.dc.bitmaps.size(), 6u);
  // Every device context taken for drawing was released.
  EXPECT_EQ(screen.taken, screen.released);
}

TEST_F(StartupTest, LogoTimerIgnoresOtherTimerIds) {
  ToolbarScreen screen;
  ASSERT_TRUE(Start());
  Frame()->GetToolBar()->SetObserver(&screen);
  // A timer message with an id other than the logo timer's draws nothing.
  Frame()->SendMessage(WM_TIMER, 2, 0);
  EXPECT_EQ(screen.taken, 0);
}

TEST_F(StartupTest, ClosingTheFrameStopsTheLogoTimer) {
  ASSERT_TRUE(Start());
  // The handle is kept because the frame is gone after app.reset; destroying the application must
  // stop that window's logo timer.
  HWND frame = Frame()->m_hWnd;
  ASSERT_TRUE(clock.IsRunning(frame, CMainFrame::TIMER_LOGO));
  app.reset();
  EXPECT_FALSE(clock.IsRunning(frame, CMainFrame::TIMER_LOGO));
}

TEST_F(StartupTest, ExitEndsTheProgramWithoutPrompts) {
  ASSERT_TRUE(Start());
  Command(ID_APP_EXIT);
  // Exit posts the quit and shows no prompt.
  EXPECT_TRUE(app->m_bQuitPosted);
  EXPECT_TRUE(modal.Prompts().empty());
}

}  // namespace
}  // namespace apptest
