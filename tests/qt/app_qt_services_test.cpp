// The Qt timer and network services against the real event loop, on loopback only.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/qt/QtDatagramNetwork.h"
#include "platform/qt/QtTimerService.h"
#include "platform/system/Services.h"
#include "qt/event_loop_wait.h"

namespace {

class TickCounter : public CWnd {
  DECLARE_MESSAGE_MAP()
 public:
  int ticks = 0;
  std::vector<UINT_PTR> ids;
  void OnTimer(UINT_PTR id) {
    ++ticks;
    ids.push_back(id);
  }
};
BEGIN_MESSAGE_MAP(TickCounter, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(QtTimerServiceTest, TimerSendsWmTimerAndSettingAgainRestartsIt) {
  QtTimerService timers;
  TickCounter wnd;
  ASSERT_TRUE(wnd.Create("Generic", "", 0, RECT{}, nullptr, 1));
  timers.SetTimer(wnd.m_hWnd, 7, 30);
  RunEventsFor(kPatienceMs, [&] { return wnd.ticks > 0; });
  EXPECT_GT(wnd.ticks, 0);

  // Same id with a long period: no tick for a while.
  timers.SetTimer(wnd.m_hWnd, 7, 5000);
  const int before = wnd.ticks;
  RunEventsFor(150, [] { return false; });
  EXPECT_EQ(wnd.ticks, before);
  EXPECT_EQ(timers.RunningCount(), 1);

  timers.KillTimer(wnd.m_hWnd, 7);
  EXPECT_EQ(timers.RunningCount(), 0);
}

TEST(QtTimerServiceTest, SleepHandlesNothing) {
  QtTimerService timers;
  TickCounter wnd;
  ASSERT_TRUE(wnd.Create("Generic", "", 0, RECT{}, nullptr, 2));
  timers.SetTimer(wnd.m_hWnd, 1, 5);
  const auto start = timers.NowMs();
  timers.Sleep(60);
  EXPECT_GE(timers.NowMs() - start, 60u);
  EXPECT_EQ(wnd.ticks, 0);
  timers.KillTimer(wnd.m_hWnd, 1);
}

TEST(QtTimerServiceTest, ADestroyedWindowsTimersStopAtOnceAndReachNoLaterWindow) {
  QtTimerService timers;
  // The window system stops a window's timers through the installed service.
  ScopedServices installed(&PlatformServices::timers, &timers);
  {
    TickCounter wnd;
    ASSERT_TRUE(wnd.Create("Generic", "", 0, RECT{}, nullptr, 3));
    timers.SetTimer(wnd.m_hWnd, 1, 5);
  }
  EXPECT_EQ(timers.RunningCount(), 0);

  // A later window's own, slower timer: by its first tick the old one would have fired often.
  TickCounter later;
  ASSERT_TRUE(later.Create("Generic", "", 0, RECT{}, nullptr, 3));
  timers.SetTimer(later.m_hWnd, 2, 50);
  RunEventsFor(kPatienceMs, [&] { return later.ticks > 0; });
  EXPECT_EQ(later.ids, std::vector<UINT_PTR>(static_cast<std::size_t>(later.ticks), 2));
  EXPECT_GT(later.ticks, 0);
  later.DestroyWindow();
}

TEST(QtDatagramNetworkTest, ReadinessArrivesThroughTheEventLoop) {
  QtDatagramNetwork network;
  auto receiver = network.CreateEndpoint();
  auto sender = network.CreateEndpoint();
  ASSERT_TRUE(receiver && sender);
  std::uint16_t port = 47211;
  while (!receiver->Bind(port) && port < 47300) ++port;
  char got[16] = {};
  int length = -1;
  receiver->onReadable = [&] { length = receiver->Receive(got, sizeof got); };
  ASSERT_EQ(sender->SendTo("hello", 5, 0x7F000001u, port), 5);  // 127.0.0.1 only
  RunEventsFor(kPatienceMs, [&] { return length >= 0; });
  EXPECT_EQ(length, 5);
  EXPECT_EQ(std::strncmp(got, "hello", 5), 0);

  // A closed endpoint is not reported again: by the time a later datagram to another
  // endpoint has been handled, nothing has reached the closed one.
  receiver->Close();
  length = -1;
  auto witness = network.CreateEndpoint();
  std::uint16_t witnessPort = port + 1;
  while (!witness->Bind(witnessPort) && witnessPort < 47400) ++witnessPort;
  bool witnessHeard = false;
  witness->onReadable = [&] {
    char buf[8];
    witnessHeard = witness->Receive(buf, sizeof buf) >= 0 || witnessHeard;
  };
  sender->SendTo("again", 5, 0x7F000001u, port);
  ASSERT_EQ(sender->SendTo("later", 5, 0x7F000001u, witnessPort), 5);
  RunEventsFor(kPatienceMs, [&] { return witnessHeard; });
  ASSERT_TRUE(witnessHeard);
  EXPECT_EQ(length, -1);
}

}  // namespace
