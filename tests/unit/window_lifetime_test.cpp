// The end of a window: its timers stop, its handle never names a later window, and its object
// answers WM_DESTROY with its own message table when its owner lets it go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CDocTemplate.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/system/Services.h"
#include "platform/testing/ManualClock.h"

namespace {

class TickCounter : public CWnd {
  DECLARE_MESSAGE_MAP()
 public:
  int ticks = 0;
  void OnTimer(UINT_PTR) { ++ticks; }
};
BEGIN_MESSAGE_MAP(TickCounter, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class WindowLifetime : public ::testing::Test {
 protected:
  void TearDown() override { ResetWindowSystem(); }
  ManualClock clock;
  ScopedServices services{&PlatformServices::timers, &clock};
};

TEST_F(WindowLifetime, ADestroyedWindowsTimersStopAndNoLaterWindowGetsItsTicks) {
  auto parent = std::make_unique<TickCounter>();
  TickCounter child;
  ASSERT_TRUE(parent->Create("Generic", "", 0, RECT{}, nullptr, 1));
  ASSERT_TRUE(child.Create("Generic", "", WS_CHILD, RECT{}, parent.get(), 2));
  parent->SetTimer(1, 100);
  parent->SetTimer(2, 5000);
  child.SetTimer(1, 100);
  const HWND gone = parent->m_hWnd;
  parent->DestroyWindow();  // the child goes with it
  EXPECT_EQ(clock.RunningCount(), 0);
  EXPECT_FALSE(clock.IsRunning(gone, 1));
  parent.reset();

  // Windows made afterwards, some of them where the old record was, hear nothing of it.
  std::vector<std::unique_ptr<TickCounter>> later;
  for (int i = 0; i < 20; ++i) {
    later.push_back(std::make_unique<TickCounter>());
    ASSERT_TRUE(later.back()->Create("Generic", "", 0, RECT{}, nullptr, 3));
  }
  clock.Advance(10000);
  for (const auto& w : later) EXPECT_EQ(w->ticks, 0);
}

TEST_F(WindowLifetime, AGoneWindowsHandleNamesNoLaterWindow) {
  HWND gone = nullptr;
  {
    TickCounter w;
    ASSERT_TRUE(w.Create("Generic", "", 0, RECT{}, nullptr, 7));
    gone = w.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(gone));
  std::vector<std::unique_ptr<TickCounter>> later;
  for (int i = 0; i < 50; ++i) {
    later.push_back(std::make_unique<TickCounter>());
    ASSERT_TRUE(later.back()->Create(i % 2 ? "Generic" : "Other", "", 0, RECT{}, nullptr, 7));
    ASSERT_NE(later.back()->m_hWnd, gone) << "window " << i << " took a gone window's handle";
  }
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_EQ(CWnd::FromHandle(gone), nullptr);
  EXPECT_EQ(::SendMessage(gone, WM_TIMER, 1, 0), 0);
  EXPECT_FALSE(::DestroyWindow(gone));
  for (const auto& w : later) EXPECT_EQ(w->ticks, 0);
}

// What reached WM_DESTROY, in order.
std::vector<std::string>* g_destroyed = nullptr;

class LoggingFrame : public CFrameWnd {
  DECLARE_MESSAGE_MAP()
 public:
  void OnDestroy() { g_destroyed->push_back("frame"); }
};
BEGIN_MESSAGE_MAP(LoggingFrame, CFrameWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

class LoggingViewBase : public CView {
  DECLARE_MESSAGE_MAP()
 public:
  void OnDestroy() {
    g_destroyed->push_back("view base");
    CView::OnDestroy();
  }
};
BEGIN_MESSAGE_MAP(LoggingViewBase, CView)
ON_WM_DESTROY()
END_MESSAGE_MAP()

class LoggingView : public LoggingViewBase {
  DECLARE_MESSAGE_MAP()
 public:
  void OnDestroy() {
    // The whole object is still there: its document too.
    g_destroyed->push_back(GetDocument() != nullptr ? "view with document" : "view alone");
    LoggingViewBase::OnDestroy();
  }
};
BEGIN_MESSAGE_MAP(LoggingView, LoggingViewBase)
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(WindowLifetime, TheFrameworkDestroysWindowsBeforeTheirObjectsGo) {
  std::vector<std::string> destroyed;
  g_destroyed = &destroyed;
  {
    CSingleDocTemplate tmpl(
        0, [] { return new CDocument; }, [] { return new LoggingFrame; },
        [] { return new LoggingView; });
    ASSERT_NE(tmpl.OpenDocumentFile(nullptr, FALSE), nullptr);
    ASSERT_NE(tmpl.GetFrame()->GetActiveView(), nullptr);
    tmpl.GetFrame()->GetActiveView()->SetTimer(1, 100);
  }
  EXPECT_EQ(destroyed, (std::vector<std::string>{"view with document", "view base", "frame"}));
  EXPECT_EQ(clock.RunningCount(), 0);

  // A frame dropped without a template: its view still hears WM_DESTROY as itself.
  destroyed.clear();
  {
    std::unique_ptr<CFrameWnd, CWnd::DestroyThenDelete> frame(new LoggingFrame);
    frame->m_viewFactory = [] { return new LoggingView; };
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
  }
  EXPECT_EQ(destroyed, (std::vector<std::string>{"view alone", "view base", "frame"}));
  g_destroyed = nullptr;
}

// The window system knows windows and procedures only: what subclassed a window hears its
// messages with its object, WM_NCDESTROY last, and the window's class procedure again after
// letting go.
struct ProcLog {
  std::vector<UINT> messages;
};

LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  static_cast<ProcLog*>(hwnd->wndObject)->messages.push_back(message);
  if (message == WM_GETTEXTLENGTH) return 99;
  return ::DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowLifetime, AWindowsProcedureHearsItsMessagesAndLetsGoLast) {
  ProcLog log;
  HWND hwnd = ::CreateWindowExA(0, "Generic", "text", 0, 0, 0, 10, 10, nullptr, 0,
                                [&log](HWND h) { ::SubclassWindow(h, &LoggingProc, &log); });
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr) << "no framework object subclassed it";
  EXPECT_EQ(::SendMessage(hwnd, WM_GETTEXTLENGTH), 99);
  clock.SetTimer(hwnd, 1, 10);
  clock.Advance(10);
  ::DestroyWindow(hwnd);
  EXPECT_EQ(log.messages,
            (std::vector<UINT>{WM_CREATE, WM_GETTEXTLENGTH, WM_TIMER, WM_DESTROY, WM_NCDESTROY}));

  // Given back to its class's procedure, the window answers by default processing again.
  ProcLog other;
  HWND plain = ::CreateWindowExA(0, "Generic", "text", 0, 0, 0, 10, 10, nullptr, 0);
  ::SubclassWindow(plain, &LoggingProc, &other);
  EXPECT_EQ(::SendMessage(plain, WM_GETTEXTLENGTH), 99);
  ::SubclassWindow(plain, nullptr, &other);
  EXPECT_EQ(plain->wndObject, nullptr);
  EXPECT_EQ(::SendMessage(plain, WM_GETTEXTLENGTH), 4);
  ::DestroyWindow(plain);
  EXPECT_EQ(other.messages, (std::vector<UINT>{WM_GETTEXTLENGTH}));
}

TEST_F(WindowLifetime, AFrameworkObjectLetsGoOfItsWindowWhenTheWindowGoes) {
  TickCounter w;
  ASSERT_TRUE(w.Create("Generic", "", 0, RECT{}, nullptr, 1));
  const HWND hwnd = w.m_hWnd;
  EXPECT_EQ(CWnd::FromHandle(hwnd), &w);
  ::DestroyWindow(hwnd);
  EXPECT_EQ(w.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);

  // Detached by hand, the window stays and answers by its class's procedure.
  ASSERT_TRUE(w.Create("Generic", "abc", 0, RECT{}, nullptr, 1));
  const HWND kept = w.Detach();
  EXPECT_TRUE(IsWindow(kept));
  EXPECT_EQ(CWnd::FromHandle(kept), nullptr);
  EXPECT_EQ(::SendMessage(kept, WM_GETTEXTLENGTH), 3);
  ::DestroyWindow(kept);
}

}  // namespace
