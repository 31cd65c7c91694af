// The benchmarks' trace (LANORIX_TRACE): what it records reaches the file, one event a line,
// and nothing happens without the variable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/qt/QtTimerService.h"
#include "platform/qt/QtTrace.h"
#include "qt/event_loop_wait.h"

namespace {

// Splits each line of the trace file into its whitespace-separated fields. An empty line gives an
// empty entry, and a file that cannot be opened gives no lines at all.
std::vector<std::vector<std::string>> ReadLines(const std::string& path) {
  std::vector<std::vector<std::string>> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    std::string word;
    while (words >> word) fields.push_back(word);
    lines.push_back(fields);
  }
  return lines;
}

// Returns the first line whose first field is kind, or nullptr when there is none. Later lines of
// the same kind are never looked at, so each check below reads only the first event of its kind.
const std::vector<std::string>* Find(const std::vector<std::vector<std::string>>& lines,
                                     const std::string& kind) {
  for (const auto& fields : lines)
    if (!fields.empty() && fields[0] == kind) return &fields;
  return nullptr;
}

// A window that counts its WM_TIMER messages, so the test can wait until the traced timer has
// fired twice.
class Ticking : public CWnd {
  DECLARE_MESSAGE_MAP()
 public:
  int ticks = 0;
  void OnTimer(UINT_PTR) { ++ticks; }
};
BEGIN_MESSAGE_MAP(Ticking, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class QtTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkstemp rewrites the XXXXXX in place, so the name must be a writable array. The descriptor
    // is closed at once, because only the path is handed to the trace.
    char name[] = "/tmp/lanorix-trace-test.XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    m_path = name;
  }
  void TearDown() override {
    // Finish runs before the variable is unset and the file removed, so a test that stops at a
    // failed assertion still ends its trace.
    QtTrace::Finish();
    unsetenv("LANORIX_TRACE");
    std::remove(m_path.c_str());
  }
  std::string m_path;
};

TEST_F(QtTraceTest, RecordsRepliesTimersFramesAndTheEndInOrder) {
  setenv("LANORIX_TRACE", m_path.c_str(), 1);
  ASSERT_TRUE(QtTrace::Start());
  ASSERT_TRUE(QtTrace::On());

  // Only this first delivery's stamps, 250 and 1234, are expected on the recv_first line; the
  // later delivery must not replace them.
  QtTrace::Delivered(1, [] { return QtTrace::ReaderStamps{250, 1234}; });
  QtTrace::Delivered(2, [] { return QtTrace::ReaderStamps{999, 999}; });
  QtTimerService timers;
  Ticking wnd;
  ASSERT_TRUE(wnd.Create("Generic", "", 0, RECT{}, nullptr, 1));
  timers.SetTimer(wnd.m_hWnd, 1, 20);
  // Runs events for up to kPatienceMs, until the 20 ms timer has ticked twice and a tick line can
  // be expected.
  RunEventsFor(kPatienceMs, [&] { return wnd.ticks >= 2; });
  timers.KillTimer(wnd.m_hWnd, 1);
  QWidget window;
  window.resize(50, 50);
  bool framed = false;
  // The value the callback returns, 42, is what the frame line must carry in its third field.
  QtTrace::WatchFrames(&window, [&framed] {
    framed = true;
    return 42;
  });
  window.show();
  window.update();
  RunEventsFor(kPatienceMs, [&] { return framed; });
  QtTrace::Closed(7);
  QtTrace::Message("Replies lost: 7\nsecond line");
  QtTrace::Finish();
  EXPECT_FALSE(QtTrace::On());

  const auto lines = ReadLines(m_path);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()[0], "start");
  EXPECT_EQ(lines.back()[0], "exit");
  const auto* first = Find(lines, "recv_first");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->size(), 5u);  // time, processor time, the reader's share, its first read
  EXPECT_EQ((*first)[3], "250");
  EXPECT_EQ((*first)[4], "1234");
  const auto* recv = Find(lines, "recv");
  ASSERT_NE(recv, nullptr);
  EXPECT_EQ((*recv)[1], "3");
  EXPECT_EQ((*recv)[2], (*first)[1]);  // the first datagram's time
  const auto* tick = Find(lines, "tick");
  ASSERT_NE(tick, nullptr);
  ASSERT_EQ(tick->size(), 5u);
  EXPECT_EQ((*tick)[2], "20");
  EXPECT_GT(std::atoll((*tick)[3].c_str()), -20000);  // at most a period early
  const auto* frame = Find(lines, "frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ((*frame)[2], "42");
  const auto* closed = Find(lines, "closed");
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ((*closed)[2], "7");
  const auto* message = Find(lines, "message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->size(), 7u);  // "Replies lost: 7 second line" on one line
  const auto& exit = lines.back();
  // The exit line has twelve fields; named entries such as cpu_us and rss_kb are each followed by
  // their value.
  ASSERT_EQ(exit.size(), 12u);
  EXPECT_EQ(exit[2], "cpu_us");
  EXPECT_GT(std::atoll(exit[3].c_str()), 0);
  EXPECT_EQ(exit[8], "rss_kb");
  EXPECT_GT(std::atol(exit[9].c_str()), 0);
}

TEST_F(QtTraceTest, NothingWithoutTheVariableAndAnUnwritableFileIsSaid) {
  // Without the variable, Start still succeeds but leaves the trace off.
  unsetenv("LANORIX_TRACE");
  EXPECT_TRUE(QtTrace::Start());
  EXPECT_FALSE(QtTrace::On());
  QtTrace::Finish();  // harmless

  setenv("LANORIX_TRACE", "/nonexistent-dir/trace", 1);
  // The failed Start must name the unwritable path on standard error, which is captured here to
  // look for it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(QtTrace::Start());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("/nonexistent-dir/trace"),
            std::string::npos);
  EXPECT_FALSE(QtTrace::On());
}

}  // namespace
