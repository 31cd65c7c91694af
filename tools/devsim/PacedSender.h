// Sends one burst of datagrams to one host, either as fast as the system takes them or paced
// at a link's frame rate: frame k leaves no earlier than k / rate seconds after the burst's
// first, as frames arrive from a real link, in clumps of what fell due while the sender slept
// (some 50 microseconds' worth), each clump one system call.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// When frame k of a burst falls due: from the burst's start, not from the frame before, so
// that sleeping late does not slow the rate down.
class FrameSchedule {
 public:
  // framesPerSecond 0: every frame is due at once.
  explicit FrameSchedule(std::uint64_t framesPerSecond) : m_rate(framesPerSecond) {}
  std::uint64_t DueNs(std::uint64_t startNs, std::uint64_t frame) const;
  bool Paced() const { return m_rate != 0; }

 private:
  std::uint64_t m_rate;
};

class PacedSender {
 public:
  // fd: the socket to send from; framesPerSecond 0: unpaced, one sendto per datagram.
  PacedSender(int fd, std::uint64_t framesPerSecond);
  // A new burst: its first frame is due now.
  void Start();
  // Queues one datagram of at most kMaxBytes for to, sending what is due first.
  void Send(const sockaddr_in& to, const void* data, std::size_t len);
  // Sends what is queued (at its due time).
  void Flush();
  // The frames of the last burst and the time from its start to its last send.
  std::uint64_t Frames() const { return m_frame; }
  std::uint64_t ElapsedNs() const { return m_endNs - m_startNs; }

  static constexpr std::size_t kMaxBytes = 2048;

 private:
  static constexpr std::size_t kClump = 256;
  // A sleep shorter than this is not worth the wake-up: the frames go a little early instead.
  static constexpr std::uint64_t kSleepNs = 50000;

  void SendQueued();

  int m_fd;
  FrameSchedule m_schedule;
  std::uint64_t m_startNs = 0;
  std::uint64_t m_frame = 0;  // frames of this burst queued so far
  std::uint64_t m_endNs = 0;
  std::vector<std::uint8_t> m_bytes;
  std::vector<iovec> m_iov;
  std::vector<mmsghdr> m_msgs;
  std::vector<sockaddr_in> m_to;
  std::size_t m_queued = 0;
};
