/*
 * Writes the trace, one line per event, to a file that Start opens and Finish closes. QtTraceFile
 * owns that file and its 64 KiB buffer, and holds the running datagram count and each timer's last
 * tick. The hooks other than Finish and the frame filter use g_file without a check, so they may
 * only be called while On() is true. Event lines go out through MaybeFlush, which first writes any
 * datagram count that has grown.
 */
#include "QtTrace.h"

#include <sys/resource.h>
#include <time.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

class QtTraceFile {
 public:
  explicit QtTraceFile(std::FILE* file) : m_file(file) {
    // Full buffering in the object's own array; the array outlives the stream, because the
    // destructor body closes the file before the members go.
    std::setvbuf(m_file, m_buffer, _IOFBF, sizeof m_buffer);
  }
  ~QtTraceFile() { std::fclose(m_file); }
  QtTraceFile(const QtTraceFile&) = delete;
  QtTraceFile& operator=(const QtTraceFile&) = delete;

  std::FILE* file() const { return m_file; }

  // Writes the datagram count when it grew, and flushes when the last flush is 200 ms old.
  void MaybeFlush(long long now) {
    WriteDelivered();
    // 200000 us is 200 ms, so a steady stream of events flushes at most five times a second; after
    // the last event, output waits for Finish.
    if (now - m_flushedUs < 200000) return;
    std::fflush(m_file);
    m_flushedUs = now;
  }
  void WriteDelivered() {
    // Writes a recv line only when the count has grown since the last one, so repeated calls add
    // nothing.
    if (m_delivered == m_deliveredWritten) return;
    std::fprintf(m_file, "recv %llu %lld %lld\n", m_delivered, m_firstUs, m_lastUs);
    m_deliveredWritten = m_delivered;
  }

  unsigned long long m_delivered = 0;
  unsigned long long m_deliveredWritten = 0;
  long long m_firstUs = 0;
  long long m_lastUs = 0;
  long long m_flushedUs = 0;
  // Qt timer id -> (period in ms, time of its start or last tick)
  std::map<int, std::pair<unsigned, long long>> m_timers;

 private:
  std::FILE* m_file;
  char m_buffer[1 << 16];
};

namespace QtTrace {

QtTraceFile* g_file = nullptr;

long long NowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Seconds to microseconds, plus the nanoseconds divided down: 2 s and 1500000 ns give 2001500.
  return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

bool Start() {
  const char* path = std::getenv("LANORIX_TRACE");
  // Returns true when tracing is not asked for or has already started, so a second Start keeps the
  // open file.
  if (path == nullptr || *path == '\0' || g_file != nullptr) return true;
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) {
    std::fprintf(stderr, "lanorix: cannot write the trace %s: %s\n", path, std::strerror(errno));
    return false;
  }
  g_file = new QtTraceFile(file);
  std::fprintf(file, "start %lld\n", NowUs());
  return true;
}

namespace {

// A field of /proc/self/status in kB, -1 when it is not there.
long StatusKb(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long kb = -1;
  const std::size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, status) != nullptr) {
    // The field name must end right at the colon, so a longer name that starts with it does not
    // match; strtol skips the spaces after the colon and stops at " kB".
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
      kb = std::strtol(line + length + 1, nullptr, 10);
      break;
    }
  }
  std::fclose(status);
  return kb;
}

// Processor time of all the process's threads so far.
long long ProcessCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

long long Micros(const timeval& t) {
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec;
}

}  // namespace

void Finish() {
  if (g_file == nullptr) return;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long long user = Micros(usage.ru_utime);
  const long long sys = Micros(usage.ru_stime);
  // A count not yet written goes out before the exit line.
  g_file->WriteDelivered();
  std::fprintf(g_file->file(),
               "exit %lld cpu_us %lld user_us %lld sys_us %lld rss_kb %ld hwm_kb %ld\n", NowUs(),
               user + sys, user, sys, StatusKb("VmRSS"), StatusKb("VmHWM"));
  // Deleting the trace file object closes the file, which flushes its buffer.
  delete g_file;
  g_file = nullptr;
}

void Delivered(std::size_t datagrams, const std::function<ReaderStamps()>& reader) {
  if (datagrams == 0) return;
  const long long now = NowUs();
  // Only the first delivery of the run records its time and asks the reader for stamps; a null
  // reader gives zeros.
  if (g_file->m_delivered == 0) {
    g_file->m_firstUs = now;
    const ReaderStamps stamps = reader ? reader() : ReaderStamps{};
    std::fprintf(g_file->file(), "recv_first %lld %lld %lld %lld\n", now, ProcessCpuUs(),
                 stamps.cpuUs, stamps.arrivedUs);
  }
  g_file->m_delivered += datagrams;
  g_file->m_lastUs = now;
}

void Painted(long long startUs, long long endUs, int rows) {
  std::fprintf(g_file->file(), "paint %lld %lld %d\n", startUs, endUs - startUs, rows);
  g_file->MaybeFlush(endUs);
}

namespace {

// Sees the window's update requests: the window system's paint message for the whole window.
class FrameWatcher final : public QObject {
 public:
  FrameWatcher(QWidget* widget, std::function<int()> rows)
      : QObject(widget), m_widget(widget), m_rows(std::move(rows)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    // The filter sees every event of the application; only update requests to the widget's
    // top-level window are written, and returning false lets every event go on.
    if (event->type() == QEvent::UpdateRequest && g_file != nullptr &&
        target == m_widget->window()) {
      const long long now = NowUs();
      std::fprintf(g_file->file(), "frame %lld %d\n", now, m_rows());
      g_file->MaybeFlush(now);
    }
    return false;
  }

 private:
  QWidget* m_widget;
  std::function<int()> m_rows;
};

}  // namespace

void WatchFrames(QWidget* widget, std::function<int()> rows) {
  // As widget's Qt child it is deleted with widget, and its event filter goes with it.
  new FrameWatcher(widget, std::move(rows));  // a child of widget
}

void TimerStarted(int timerId, unsigned periodMs) {
  g_file->m_timers[timerId] = {periodMs, NowUs()};
}

void TimerFired(int timerId) {
  const long long now = NowUs();
  auto it = g_file->m_timers.find(timerId);
  // Timers started while tracing was off are not in the map and are skipped.
  if (it == g_file->m_timers.end()) return;
  const auto [period, last] = it->second;
  // Lateness is the gap since the last tick minus the period: a 100 ms timer firing 130000 us
  // after its last tick is 30000 us late.
  const long long late = now - last - static_cast<long long>(period) * 1000;
  // Each tick becomes the base of the next gap.
  it->second.second = now;
  std::fprintf(g_file->file(), "tick %lld %u %lld %lld\n", now, period, late, ProcessCpuUs());
  g_file->MaybeFlush(now);
}

void Closed(unsigned long long lost) {
  const long long now = NowUs();
  g_file->WriteDelivered();
  std::fprintf(g_file->file(), "closed %lld %llu\n", now, lost);
  g_file->MaybeFlush(now);
}

void Message(const std::string& text) {
  const long long now = NowUs();
  std::string line = text;
  // Line breaks become spaces, so a message stays on one trace line.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(g_file->file(), "message %lld %s\n", now, line.c_str());
  g_file->MaybeFlush(now);
}

}  // namespace QtTrace
