// The discovery cycle of the device list view on the manual clock and the in-memory network.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/CListSocket.h"
#include "engine/EngineSettings.h"
#include "platform/afx/CDocTemplate.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CStatusBar.h"
#include "platform/afx/CWinApp.h"
#include "platform/system/Resources.h"
#include "platform/system/Services.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/MemoryNetwork.h"
#include "platform/testing/ScriptedModalDriver.h"
#include "protocol/DevicePacket.h"
#include "protocol/ProtocolPorts.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"
#include "view/CTarvexView.h"

namespace {

// Counts the LVM_DELETEALLITEMS messages the test view handles; SetUp resets it to zero for each
// test.
int g_deleteAll = 0;

// The device list view on the real list control, counting how often the list was emptied.
class TestView final : public CTarvexView {
  DECLARE_MESSAGE_MAP()

 protected:
  // Counts the message first and then hands it to the view's own handler, so the list is still
  // emptied.
  LRESULT OnDeleteAll(WPARAM wParam, LPARAM lParam) {
    ++g_deleteAll;
    return OnDeleteAllRows(wParam, lParam);
  }
};
BEGIN_MESSAGE_MAP(TestView, CTarvexView)
ON_MESSAGE(LVM_DELETEALLITEMS, OnDeleteAll)
END_MESSAGE_MAP()

// A frame with just the status bar of the main frame: the five indicators, the last one the
// online count.
class TestFrame final : public CFrameWnd {
  DECLARE_MESSAGE_MAP()
 public:
  CStatusBar m_wndStatusBar;

 protected:
  // Returning -1 when the base creation or the status bar fails makes the frame's creation fail;
  // pane 4, set up last, is the pane OnlinePane reads.
  int OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                      ID_INDICATOR_SCRL, ID_INDICATOR_EXT};
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM) ||
        !m_wndStatusBar.SetIndicators(indicators, 5))
      return -1;
    m_wndStatusBar.SetPaneInfo(4, ID_INDICATOR_EXT, SBPS_NORMAL, 100);
    return 0;
  }
};
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

const std::vector<std::uint8_t> kRequest = [] {
  // The request is DEVICE_PACKET_SIZE bytes long, with the first four fixed and the rest zero;
  // RequestsSent counts the sent datagrams equal to it.
  std::vector<std::uint8_t> r(DEVICE_PACKET_SIZE, 0);
  r[0] = 'Q';
  r[1] = 'K';
  r[2] = 'Z';
  r[3] = '9';
  return r;
}();

class Discovery : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings are reset before and after each test, since a test may change the process-wide
    // local port.
    EngineSettings::Process() = EngineSettings{};
    RegisterStringTable();
    g_deleteAll = 0;
    app = std::make_unique<CWinApp>();
    app->InitInstance();
    // The template's factories build a plain document, the test frame and the test view, which is
    // what OnFileNew then creates.
    app->AddDocTemplate(new CSingleDocTemplate(
        128, [] { return new CDocument; }, [] { return new TestFrame; },
        [] { return new TestView; }));
  }
  void TearDown() override {
    EXPECT_TRUE(modal.Errors().empty()) << "a message box nobody expected";
    app.reset();
    ResetWindowSystem();
    EngineSettings::Process() = EngineSettings{};
  }

  // Starts the program's one document: frame, status bar and view; the view's creation runs
  // the first discovery.
  void Start() {
    app->OnFileNew();
    auto* tmpl = static_cast<CSingleDocTemplate*>(app->GetFirstDocTemplate());
    frame = static_cast<TestFrame*>(tmpl->GetFrame());
    ASSERT_NE(frame, nullptr);
    view = static_cast<TestView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HasEngine());
  }

  // One reply of a device arrives and is handled.
  // Each reply another device's (its first byte differs): a repeat would make no row.
  void Reply(std::size_t length = DEVICE_PACKET_SIZE) {
    std::vector<std::uint8_t> bytes(length, 0x31);
    // The first byte is 0x31 plus the number of earlier replies (0x31, then 0x32, and so on) and
    // every other byte is 0x31; a length of zero sends an empty datagram.
    if (length > 0) bytes[0] = static_cast<std::uint8_t>(0x31 + m_nReplies++);
    // Inject only queues the datagram on port 4000; Deliver then has it read and handled.
    net.Inject(4000, bytes);
    net.Deliver();
  }
  // Moves the clock to an absolute time; ms must not lie before NowMs, since the difference is
  // unsigned.
  void AdvanceTo(std::uint64_t ms) { clock.Advance(ms - clock.NowMs()); }
  // The discovery window counts as open exactly while port 4000 is bound.
  bool WindowOpen() const { return net.IsBound(4000); }
  std::string OnlinePane() const { return frame->m_wndStatusBar.GetPaneText(4); }
  std::string MessagePane() const { return frame->m_wndStatusBar.GetPaneText(0); }
  void Refresh() { frame->SendMessage(WM_COMMAND, ID_REFRESH, 0); }
  int RequestsSent() const {
    int n = 0;
    for (const auto& d : net.Sent()) n += d.bytes == kRequest ? 1 : 0;
    return n;
  }

  ManualClock clock;
  MemoryNetwork net;
  ScriptedModalDriver modal;
  // Installs the clock, the network and the driver as platform services for the fixture's
  // lifetime; being declared after them, it is destroyed before they are.
  ScopedServices services{{&clock, &net, &modal}};
  std::unique_ptr<CWinApp> app;
  TestFrame* frame = nullptr;
  TestView* view = nullptr;
  int m_nReplies = 0;
};

TEST_F(Discovery, CreatingTheViewBroadcastsOneRequestAndOpensTheWindow) {
  Start();
  ASSERT_EQ(net.Sent().size(), 1u);
  const MemoryNetwork::Datagram& d = net.Sent()[0];
  EXPECT_EQ(d.bytes, kRequest);
  // The request goes from local port 4000 to the limited broadcast address on port 36, and the
  // discovery timer falls due 5000 ms after the start.
  EXPECT_EQ(d.addr, 0xFFFFFFFFu);
  EXPECT_EQ(d.port, 36);
  EXPECT_EQ(d.sourcePort, 4000);
  EXPECT_TRUE(net.BroadcastEnabled(4000));
  EXPECT_EQ(clock.DueAt(view->m_hWnd, CTarvexView::TIMER_DISCOVERY), 5000u);
  EXPECT_EQ(g_deleteAll, 1);
  EXPECT_EQ(view->Engine().Socket().m_nOnlineCount, 0);
  EXPECT_EQ(view->Engine().Socket().m_bReplySeen, 0);
  EXPECT_TRUE(modal.Prompts().empty());
}

TEST_F(Discovery, RepliesAreCountedAndShownInTheOnlinePane) {
  Start();
  Reply();
  Reply();
  Reply();
  EXPECT_EQ(view->Engine().Socket().m_nOnlineCount, 3);
  EXPECT_EQ(view->Engine().Socket().m_bReplySeen, 1);
  EXPECT_EQ(OnlinePane(), "Online : 3");
}

TEST_F(Discovery, OnlineCountSaturatesAndItsTextIsNeverAFormat) {
  Start();
  // At INT32_MAX another reply does not raise the count any further.
  view->Engine().Socket().m_nOnlineCount = INT32_MAX;
  Reply();
  EXPECT_EQ(view->Engine().Socket().m_nOnlineCount, INT32_MAX);
  EXPECT_EQ(OnlinePane(), "Online : 2147483647");

  std::string& online = ResourceTable::Get().strings[40007];
  const std::string saved = online;
  // The text shown before the count is made of format directives; the pane shows it literally, so
  // it is joined to the number rather than used as a format.
  online = "%s%n%d";
  Reply();
  online = saved;
  EXPECT_EQ(OnlinePane(), "%s%n%d : 2147483647");
}

TEST_F(Discovery, EveryNonEmptyDatagramCountsAsAReply) {
  struct Case {
    std::size_t length;
    int counted;
  } cases[] = {{0, 0}, {1, 1}, {18, 1}, {52, 1}, {53, 1}, {2048, 1}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const int before = view->Engine().Socket().m_nOnlineCount;
    view->Engine().Socket().m_bReplySeen = 0;
    Reply(c.length);
    EXPECT_EQ(view->Engine().Socket().m_nOnlineCount - before, c.counted);
    EXPECT_EQ(view->Engine().Socket().m_bReplySeen, c.counted);
  }
  EXPECT_EQ(OnlinePane(), "Online : 5");
}

// The window lasts 5000 ms and each step that brought a reply adds another 5000 ms.
struct WindowCase {
  const char* name;
  std::vector<std::uint64_t> replies;
  // Worked example: replies at 100 and 4900 both fall in the first step, so the tick at 5000 adds
  // one step and the window closes at 10000; with replies at 100 and 5100, the tick at 10000 adds
  // another step and the window closes at 15000.
  std::uint64_t closesAt;
};

// Prints only the case name, so gtest messages name the case instead of dumping its bytes.
void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << c.name;
}

class DiscoveryWindow : public Discovery, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(DiscoveryWindow, IsLengthenedInStepsWhileRepliesKeepComing) {
  const WindowCase& c = GetParam();
  Start();
  for (std::uint64_t t : c.replies) {
    AdvanceTo(t);
    ASSERT_TRUE(WindowOpen());
    Reply();
  }
  AdvanceTo(c.closesAt - 1);
  EXPECT_TRUE(WindowOpen());
  AdvanceTo(c.closesAt);
  EXPECT_FALSE(WindowOpen());
  EXPECT_FALSE(clock.IsRunning(view->m_hWnd, CTarvexView::TIMER_DISCOVERY));
  // A closed window reads nothing: later datagrams are lost, the count stays.
  const int count = view->Engine().Socket().m_nOnlineCount;
  // Inject fails once port 4000 is unbound, and no second request has gone out.
  EXPECT_FALSE(net.Inject(4000, kRequest));
  net.Deliver();
  EXPECT_EQ(view->Engine().Socket().m_nOnlineCount, count);
  EXPECT_EQ(RequestsSent(), 1);
}

// Each instance is named after its case name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscoveryWindow,
    ::testing::Values(WindowCase{"NoDevice", {}, 5000},
                      WindowCase{"AnswersInTheFirstStepThenSilence", {100, 4900}, 10000},
                      WindowCase{"AReplyInEachOfTwoSteps", {100, 5100}, 15000},
                      WindowCase{"AReplyJustBeforeTheSecondTick", {100, 9999}, 15000},
                      WindowCase{"OneReplyAtTheEndOfTheFirstStep", {4999}, 10000}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

TEST_F(Discovery, RepliesWaitingAtATickCountForTheStepTheyArrivedIn) {
  Start();
  AdvanceTo(4999);
  // Arrived, but the thread has not reached it before the tick.
  ASSERT_TRUE(net.Inject(4000, std::vector<std::uint8_t>(DEVICE_PACKET_SIZE, 0x31)));
  AdvanceTo(5000);
  // The tick reads the waiting datagram first and counts it in the step that is ending, so that
  // step also lengthens the window to 10000.
  EXPECT_EQ(view->Engine().Socket().m_nOnlineCount, 1);
  EXPECT_EQ(view->GetListCtrl().GetItemCount(), 1);
  EXPECT_EQ(OnlinePane(), "Online : 1");
  AdvanceTo(9999);
  EXPECT_TRUE(WindowOpen());
  AdvanceTo(10000);
  EXPECT_FALSE(WindowOpen()) << "one more step, as for a reply read at once";
}

TEST_F(Discovery, LostRepliesAreToldInTheMessagePaneWhenTheWindowCloses) {
  Start();
  Reply();
  // Records seven datagrams lost on port 4000 for the view to report.
  ASSERT_TRUE(net.Drop(4000, 7));
  AdvanceTo(9999);
  EXPECT_EQ(view->LostReplies(), 0u) << "told once the window has closed";
  AdvanceTo(10000);
  ASSERT_FALSE(WindowOpen());
  EXPECT_EQ(MessagePane(), "Replies lost: 7 (the receive buffer was full)");
  EXPECT_EQ(view->LostReplies(), 7u);
  EXPECT_EQ(OnlinePane(), "Online : 1");

  // The next discovery counts afresh and takes the old message away.
  Refresh();
  // Refresh sets the loss count back to zero and the message pane back to Ready.
  EXPECT_EQ(view->LostReplies(), 0u);
  EXPECT_EQ(MessagePane(), "Ready");
  AdvanceTo(15000);
  ASSERT_FALSE(WindowOpen());
  EXPECT_EQ(view->LostReplies(), 0u);
  EXPECT_EQ(MessagePane(), "Ready");
}

TEST_F(Discovery, LossesOverASocketACommandRecreatedAddUp) {
  Start();
  ASSERT_TRUE(net.Drop(4000, 3));
  // Closing and recreating the socket in between does not reset the loss count: 3 and 2 make 5.
  view->Engine().Socket().Close();
  ASSERT_TRUE(view->Engine().Socket().Create(4000));
  ASSERT_TRUE(net.Drop(4000, 2));
  AdvanceTo(5000);
  ASSERT_FALSE(WindowOpen());
  EXPECT_EQ(view->LostReplies(), 5u);
  // A prompt shown since is not the loss message's to take away.
  frame->SetMessageText("Search all device again。");
  Refresh();
  EXPECT_EQ(MessagePane(), "Search all device again。");
}

TEST_F(Discovery, LostMessageTakesItsNumberWithoutBeingAFormat) {
  // 4294967296 is 2^32, one past the largest 32-bit value, and it is still printed in full.
  EXPECT_EQ(DeviceEngine::LostRepliesMessage(1), "Replies lost: 1 (the receive buffer was full)");
  EXPECT_EQ(DeviceEngine::LostRepliesMessage(4294967296ull),
            "Replies lost: 4294967296 (the receive buffer was full)");
  std::string& text = ResourceTable::Get().strings[40101];
  const std::string saved = text;
  text = "%s%n %1 %d %1";
  // Only %1 is replaced, at each place it appears; the other directives stay as written.
  EXPECT_EQ(DeviceEngine::LostRepliesMessage(3), "%s%n 3 %d 3");
  text = saved;
}

TEST_F(Discovery, ClosingTickKeepsTheLastCountInThePane) {
  Start();
  Reply();
  Reply();
  AdvanceTo(10000);
  ASSERT_FALSE(WindowOpen());
  EXPECT_EQ(OnlinePane(), "Online : 2");
  Refresh();
  AdvanceTo(15000);
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(OnlinePane(), "Online : 2") << "a discovery without replies leaves the old count";
  // Refresh sets the socket's count to 0, but the pane changes only when a reply arrives.
  EXPECT_EQ(view->Engine().Socket().m_nOnlineCount, 0);
}

TEST_F(Discovery, RefreshDuringAnOpenWindowStartsAnew) {
  Start();
  AdvanceTo(1000);
  Reply();
  Reply();
  AdvanceTo(3000);
  Refresh();
  EXPECT_EQ(g_deleteAll, 2);
  EXPECT_EQ(RequestsSent(), 2);
  EXPECT_EQ(view->Engine().Socket().m_nOnlineCount, 0);
  EXPECT_EQ(OnlinePane(), "Online : 2") << "the pane waits for the next reply";
  // The refresh at 3000 restarts the discovery timer, which is now due at 3000 + 5000 = 8000.
  EXPECT_EQ(clock.DueAt(view->m_hWnd, CTarvexView::TIMER_DISCOVERY), 8000u);
  Reply();
  EXPECT_EQ(OnlinePane(), "Online : 1");
}

TEST_F(Discovery, FlagLeftSetLengthensTheFirstStepOnce) {
  Start();
  AdvanceTo(1000);
  Reply();  // sets the flag
  AdvanceTo(3000);
  Refresh();  // leaves the flag set
  EXPECT_EQ(view->Engine().Socket().m_bReplySeen, 1);
  AdvanceTo(8000);
  // The tick at 8000 sees the flag left by the reply at 1000, lengthens the window to 13000 and
  // clears the flag.
  EXPECT_TRUE(WindowOpen()) << "the old flag keeps the window open";
  EXPECT_EQ(view->Engine().Socket().m_bReplySeen, 0);
  AdvanceTo(12999);
  EXPECT_TRUE(WindowOpen());
  AdvanceTo(13000);
  EXPECT_FALSE(WindowOpen());
}

TEST_F(Discovery, TakenPortShowsThePortMessageOncePerRefresh) {
  // With the port taken, the socket cannot be created, so a message box comes up instead of a
  // request going out.
  net.SetPortTaken(4000);
  // Queues an answer for the port message box before Start shows it.
  modal.AnswerMessageBox();
  Start();
  ASSERT_EQ(modal.Prompts().size(), 1u);
  const ScriptedModalDriver::Prompt& box = modal.Prompts()[0];
  EXPECT_EQ(box.kind, ScriptedModalDriver::Prompt::Kind::MessageBox);
  EXPECT_EQ(box.text, "Socket port '4000' Open fail ！");
  EXPECT_EQ(box.caption, "Lanorix");
  EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_TRUE(net.Sent().empty());
  EXPECT_FALSE(clock.IsRunning(view->m_hWnd, CTarvexView::TIMER_DISCOVERY));
  EXPECT_EQ(OnlinePane(), "Online : 0") << "the status bar keeps the text of the first show";

  modal.AnswerMessageBox();
  Refresh();
  EXPECT_EQ(modal.Prompts().size(), 2u);
  // Each refresh empties the list again, whether or not the port opens.
  EXPECT_EQ(g_deleteAll, 2);
  AdvanceTo(60000);
  EXPECT_EQ(modal.Prompts().size(), 2u) << "nothing retries on its own";
  EXPECT_TRUE(net.Sent().empty());

  // With the port free again, the next refresh sends one request and shows no box.
  net.SetPortTaken(4000, false);
  Refresh();
  EXPECT_EQ(modal.Prompts().size(), 2u);
  EXPECT_EQ(RequestsSent(), 1);
}

TEST_F(Discovery, PortMessageNamesTheConfiguredLocalPort) {
  RegisterStringTable();
  EXPECT_EQ(DeviceEngine::PortMessage(EngineSettings::Process().localPort),
            "Socket port '4000' Open fail ！");
  EngineSettings::Process().localPort = 4711;
  EXPECT_EQ(DeviceEngine::PortMessage(EngineSettings::Process().localPort),
            "Socket port '4711' Open fail ！");
}

TEST_F(Discovery, RescanTimerRefreshesOnceAndStops) {
  Start();
  AdvanceTo(5000);
  ASSERT_FALSE(WindowOpen());
  // The rescan timer, set after the window has closed, fires once at 7000, starts a new discovery
  // due at 12000 and stops itself, so no further request is sent by 30000.
  view->SetTimer(CTarvexView::TIMER_RESCAN, 2000);
  AdvanceTo(7000);
  EXPECT_EQ(RequestsSent(), 2);
  EXPECT_TRUE(WindowOpen());
  EXPECT_FALSE(clock.IsRunning(view->m_hWnd, CTarvexView::TIMER_RESCAN));
  EXPECT_EQ(clock.DueAt(view->m_hWnd, CTarvexView::TIMER_DISCOVERY), 12000u);
  AdvanceTo(30000);
  EXPECT_EQ(RequestsSent(), 2);
}

TEST_F(Discovery, OtherTimerIdsAreIgnored) {
  Start();
  // Ids 3 and 0 start no discovery, close no window and empty no list.
  view->SendMessage(WM_TIMER, 3, 0);
  view->SendMessage(WM_TIMER, 0, 0);
  EXPECT_TRUE(WindowOpen());
  EXPECT_EQ(RequestsSent(), 1);
  EXPECT_EQ(g_deleteAll, 1);
}

TEST_F(Discovery, ClosingTickClosesASocketThatACommandJustReopened) {
  Start();
  // A device command recreates the socket for sending, leaving timer 1 as it was.
  view->Engine().Socket().Close();
  ASSERT_TRUE(view->Engine().Socket().Create(4000));
  AdvanceTo(5000);
  // The tick at 5000 closes whichever socket is bound at that moment, the recreated one included.
  EXPECT_FALSE(WindowOpen());
  const std::uint8_t command[DEVICE_PACKET_SIZE] = {'Q', 'K', 'Z', '='};
  // Sending on the closed socket fails with -1, and nothing is added to the sent list.
  EXPECT_EQ(
      view->Engine().Socket().Socket().SendTo(command, DEVICE_PACKET_SIZE, LIMITED_BROADCAST, 36),
      -1);
  EXPECT_EQ(net.Sent().size(), 1u) << "nothing goes out on the closed socket";
}

TEST_F(Discovery, SocketReopenedOutsideAWindowStillCountsReplies) {
  Start();
  AdvanceTo(5000);
  ASSERT_FALSE(WindowOpen());
  // This socket is created after the window closed, with no discovery timer running, so it stays
  // open and keeps counting replies.
  ASSERT_TRUE(view->Engine().Socket().Create(4000));
  Reply();
  EXPECT_EQ(view->Engine().Socket().m_nOnlineCount, 1);
  AdvanceTo(60000);
  EXPECT_TRUE(WindowOpen()) << "no timer runs to close it";
}

TEST_F(Discovery, DestroyingTheViewEmptiesTheListAndDeletesTheSocket) {
  Start();
  ASSERT_TRUE(WindowOpen());
  const int before = g_deleteAll;
  // Destroying the frame destroys the view, which empties the list once more and releases the
  // socket's endpoint.
  frame->DestroyWindow();
  EXPECT_EQ(g_deleteAll, before + 1);
  EXPECT_FALSE(net.IsBound(4000));
  EXPECT_EQ(net.EndpointCount(), 0);
  AdvanceTo(20000);  // the view's timers die with its window
}

}  // namespace
