/*
 * Start begins a burst, and Send either sends each datagram at once or copies it into a fixed
 * slot, sleeping until its due time only when nothing is queued. SendQueued hands all queued slots
 * to the kernel with sendmmsg. Datagrams stay queued until the queue fills, a sleep comes, or
 * Flush is called, so a burst must end with Flush. ElapsedNs runs from Start to the last actual
 * send.
 */
#include "PacedSender.h"

#include <sys/prctl.h>
#include <time.h>

#include <cerrno>
#include <cstring>

namespace {

std::uint64_t NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(ts.tv_nsec);
}

void SleepUntil(std::uint64_t ns) {
  timespec at{static_cast<time_t>(ns / 1000000000u), static_cast<long>(ns % 1000000000u)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

}  // namespace

// Due times count from the burst's start: at 1000 frames/s, frame 3 is due 3 * 1e9 / 1000 =
// 3,000,000 ns after it.
std::uint64_t FrameSchedule::DueNs(std::uint64_t startNs, std::uint64_t frame) const {
  if (m_rate == 0) return startNs;
  // frame * 1e9 stays well within 64 bits for any burst devsim sends.
  return startNs + frame * 1000000000u / m_rate;
}

PacedSender::PacedSender(int fd, std::uint64_t framesPerSecond)
    : m_fd(fd),
      m_schedule(framesPerSecond),
      m_bytes(kClump * kMaxBytes),
      m_iov(kClump),
      m_msgs(kClump),
      m_to(kClump) {
  // Sleeps of tens of microseconds: ask the system to keep them that short.
  if (m_schedule.Paced()) prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
}

void PacedSender::Start() {
  // Leftovers of the previous burst leave first, so they are not timed as part of this one.
  Flush();
  m_startNs = m_endNs = NowNs();
  m_frame = 0;
}

void PacedSender::Send(const sockaddr_in& to, const void* data, std::size_t len) {
  if (len > kMaxBytes) len = kMaxBytes;
  if (!m_schedule.Paced()) {
    sendto(m_fd, data, len, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ++m_frame;
    m_endNs = NowNs();
    return;
  }
  const std::uint64_t due = m_schedule.DueNs(m_startNs, m_frame);
  // Queued frames leave before any sleep, not after it, and a full queue of kClump goes out before
  // another is added.
  if (m_queued == kClump || (m_queued > 0 && due > NowNs() + kSleepNs)) SendQueued();
  // A due time less than kSleepNs away is not slept for: that frame joins the current clump a
  // little early.
  if (m_queued == 0 && due > NowNs() + kSleepNs) SleepUntil(due);
  // The data is copied because it is sent later, from slot m_queued.
  std::memcpy(&m_bytes[m_queued * kMaxBytes], data, len);
  m_iov[m_queued].iov_base = &m_bytes[m_queued * kMaxBytes];
  m_iov[m_queued].iov_len = len;
  m_to[m_queued] = to;
  ++m_queued;
  ++m_frame;
}

void PacedSender::Flush() {
  if (m_queued > 0) SendQueued();
}

void PacedSender::SendQueued() {
  for (std::size_t i = 0; i < m_queued; ++i) {
    msghdr& m = m_msgs[i].msg_hdr;
    std::memset(&m, 0, sizeof m);
    m.msg_name = &m_to[i];
    m.msg_namelen = sizeof m_to[i];
    m.msg_iov = &m_iov[i];
    m.msg_iovlen = 1;
  }
  std::size_t sent = 0;
  while (sent < m_queued) {
    const int n = sendmmsg(m_fd, &m_msgs[sent], static_cast<unsigned>(m_queued - sent), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A negative result means the message at index sent failed; skip only that one.
      ++sent;  // as a single sendto would: this one is lost, the rest still go
      continue;
    }
    sent += static_cast<std::size_t>(n);
  }
  m_queued = 0;
  m_endNs = NowNs();
}
