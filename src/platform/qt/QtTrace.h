// A record of what the event loop does with a burst of replies, for the benchmarks:
// LANORIX_TRACE=FILE names the file. Unset, every hook is the test of one pointer.
//
// One event a line, times in microseconds of CLOCK_MONOTONIC (the clock every network
// namespace shares, so they compare with the simulator's log):
//   start <us>
//   recv_first <us> <cpu_us> <earlier_us> <arrived_us>
//                                            first datagram handed to the receive handler;
//                                            the process's processor time then, how much of
//                                            it the reader thread had spent (on the burst: it
//                                            reads before the event loop is woken), and when
//                                            the reader took the first datagram off the socket
//   recv <count> <first_us> <last_us>        datagrams handed over so far, written as it grows
//   paint <us> <duration_us> <rows>          one paint of the list, with its row count then
//   frame <us> <rows>                        the list's window starts to repaint what changed
//                                            (list, scroll bars, status bar), rows as shown
//   tick <us> <period_ms> <late_us> <cpu_us> a window timer's tick: gap since its last tick
//                                            (or its start) beyond the period; the process's
//                                            processor time so far
//   closed <us> <lost>                       a socket closed; datagrams its endpoint lost
//   message <us> <text>                      the status bar's message pane changed
//   exit <us> cpu_us <n> user_us <n> sys_us <n> rss_kb <n> hwm_kb <n>
// The file is written through a buffer, flushed at most five times a second and at exit.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class QtTraceFile;
class QWidget;

namespace QtTrace {

extern QtTraceFile* g_file;

inline bool On() {
  return g_file != nullptr;
}

// Opens the file that LANORIX_TRACE names; false (and a message) when it cannot be written.
// Without the variable it does nothing and returns true.
bool Start();
// The closing line (the process's CPU time and resident memory so far), then the file.
void Finish();

// What the reader thread tells of the first datagram, asked for only then (0: not known).
struct ReaderStamps {
  long long cpuUs = 0;      // its processor time so far
  long long arrivedUs = 0;  // when it read the first datagram (NowUs's clock)
};
void Delivered(std::size_t datagrams, const std::function<ReaderStamps()>& reader = nullptr);
void Painted(long long startUs, long long endUs, int rows);
// Records each repaint of the window that holds widget (as long as widget lives), with the
// row count that rows tells then.
void WatchFrames(QWidget* widget, std::function<int()> rows);
void TimerStarted(int timerId, unsigned periodMs);
void TimerFired(int timerId);
void Closed(unsigned long long lost);
void Message(const std::string& text);

long long NowUs();

}  // namespace QtTrace
