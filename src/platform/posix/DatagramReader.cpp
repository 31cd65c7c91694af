#include "DatagramReader.h"

#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

// One read of the socket: up to kSize datagrams, each straight into its queue entry.
struct DatagramReader::Batch {
  static constexpr unsigned kSize = 64;
  static constexpr std::size_t kControlBytes =
      CMSG_SPACE(sizeof(in_pktinfo)) + CMSG_SPACE(sizeof(std::uint32_t));

  mmsghdr msgs[kSize];
  iovec iov[kSize];
  sockaddr_in from[kSize];
  alignas(cmsghdr) unsigned char control[kSize][kControlBytes];
  Entry entries[kSize];

  // The system writes back lengths and flags: set them afresh before every read.
  void Prepare() {
    for (unsigned i = 0; i < kSize; ++i) {
      iov[i].iov_base = entries[i].bytes;
      iov[i].iov_len = kKeptBytes;
      msghdr& m = msgs[i].msg_hdr;
      m.msg_name = &from[i];
      m.msg_namelen = sizeof from[i];
      m.msg_iov = &iov[i];
      m.msg_iovlen = 1;
      m.msg_control = control[i];
      m.msg_controllen = kControlBytes;
      m.msg_flags = 0;
      msgs[i].msg_len = 0;
    }
  }
};

namespace {

// The lowest real-time priority, where the system permits it (root, or an RLIMIT_RTPRIO): a
// busy machine then cannot keep the reader off the processor while a burst fills the socket's
// buffer, which at the usual size holds a few hundred replies, well under a millisecond of a
// burst. False where not permitted; the reader then runs as any thread.
bool SetRealTime(bool on) {
  sched_param param{};
  param.sched_priority = on ? 1 : 0;
  return pthread_setschedparam(pthread_self(), on ? SCHED_FIFO : SCHED_OTHER, &param) == 0;
}

// Starts thread at real-time priority from its first instruction where permitted, else as any
// thread; with every signal blocked, as they are the user-interface thread's to handle. False
// when no thread can be had.
bool StartThread(pthread_t& thread, void* (*main)(void*), void* arg) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  sched_param param{};
  param.sched_priority = 1;
  pthread_attr_setinheritsched(&attr, PTHREAD_EXPLICIT_SCHED);
  pthread_attr_setschedpolicy(&attr, SCHED_FIFO);
  pthread_attr_setschedparam(&attr, &param);
  int rc = pthread_create(&thread, &attr, main, arg);
  pthread_attr_destroy(&attr);
  if (rc != 0) rc = pthread_create(&thread, nullptr, main, arg);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return rc == 0;
}

void WriteOne(int fd) {
  const std::uint64_t one = 1;
  ssize_t n;
  do {
    n = write(fd, &one, sizeof one);
  } while (n < 0 && errno == EINTR);
}

}  // namespace

std::unique_ptr<DatagramReader> DatagramReader::Start(int fd, std::size_t queueLimit,
                                                      Timing timing) {
  const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  const int stopFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0 || wakeFd < 0 || stopFd < 0) {
    if (wakeFd >= 0) close(wakeFd);
    if (stopFd >= 0) close(stopFd);
    return nullptr;
  }
  std::unique_ptr<DatagramReader> reader(
      new DatagramReader(fd, wakeFd, stopFd, queueLimit, timing));
  if (!StartThread(reader->m_thread, &DatagramReader::Main, reader.get()))
    return nullptr;  // no thread: the destructor closes the descriptors
  reader->m_started = true;
  // A reply may follow the first request within microseconds: the reader is at its post
  // before the socket is handed out.
  std::unique_lock<std::mutex> lock(reader->m_postMutex);
  reader->m_atPostChanged.wait(lock, [&] { return reader->m_atPost; });
  return reader;
}

DatagramReader::InheritingMutex::InheritingMutex() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
  pthread_mutex_init(&m_mutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

DatagramReader::InheritingMutex::~InheritingMutex() {
  pthread_mutex_destroy(&m_mutex);
}

void* DatagramReader::Main(void* self) {
  static_cast<DatagramReader*>(self)->Run();
  return nullptr;
}

DatagramReader::DatagramReader(int fd, int wakeFd, int stopFd, std::size_t queueLimit,
                               Timing timing)
    : m_fd(fd), m_wakeFd(wakeFd), m_stopFd(stopFd), m_queueLimit(queueLimit), m_timing(timing) {
  // Value-initialised: their pages are touched here, not by the reader.
  for (std::size_t i = 0; i < kPreparedChunks; ++i) m_spare.push_back(std::make_unique<Chunk>());
}

DatagramReader::~DatagramReader() {
  if (m_started) {
    m_stopping.store(true);
    WriteOne(m_stopFd);
    pthread_join(m_thread, nullptr);
  }
  close(m_wakeFd);
  close(m_stopFd);
}

void DatagramReader::Run() {
  pthread_setname_np(pthread_self(), "lanorix-recv");
  int policy = SCHED_OTHER;
  sched_param param{};
  pthread_getschedparam(pthread_self(), &policy, &param);
  m_mayBeRealTime = m_realTime = policy == SCHED_FIFO;
  auto batch = std::make_unique<Batch>();
  {
    std::lock_guard<std::mutex> lock(m_postMutex);
    m_atPost = true;
  }
  m_atPostChanged.notify_one();
  // Its sleeps between reads in a burst are short: ask the system to keep them so.
  prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
  pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
  bool inBurst = false;
  std::chrono::microseconds pause = kBurstPause;
  Clock::time_point lastRead{};
  auto sleepFor = [](std::chrono::microseconds us) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(us).count();
    timespec t{0, static_cast<long>(ns)};
    nanosleep(&t, nullptr);
  };
  auto readNow = [&] {
    const std::size_t n = ReadAll(*batch);
    if (n > 0) lastRead = Clock::now();
    pause = NextPause(pause, n);
    return n > 0;
  };
  while (!m_stopping.load()) {
    if (inBurst) {
      // While replies keep coming, read them every pause rather than as each arrives: a few
      // system calls for many datagrams, not a wake-up for each one.
      if (m_wakeDue && Clock::now() >= m_wakeAt) WakeIfWaiting();
      sleepFor(pause);
      inBurst = readNow();
      continue;
    }
    // Waits for datagrams, or until a wake-up that is due.
    timespec wait{};
    timespec* timeout = nullptr;
    if (m_wakeDue) {
      const auto left = m_wakeAt - Clock::now();
      if (left <= Clock::duration::zero()) {
        WakeIfWaiting();
        continue;
      }
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      wait.tv_sec = static_cast<time_t>(ns / 1000000000);
      wait.tv_nsec = static_cast<long>(ns % 1000000000);
      timeout = &wait;
    }
    fds[0].revents = fds[1].revents = 0;
    if (ppoll(fds, 2, timeout, nullptr) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLNVAL) != 0) return;
    if ((fds[0].revents & (POLLIN | POLLERR)) != 0) {
      // A new burst after a pause as long as the short hold reads at once; a trickle that
      // left its burst for a moment lets a few more replies gather first.
      if (Clock::now() - lastRead >= m_timing.holdAgain)
        pause = kBurstPause;
      else if (pause > kBurstPause)
        sleepFor(pause);
      inBurst = readNow();
    }
  }
}

std::chrono::microseconds DatagramReader::NextPause(std::chrono::microseconds pause,
                                                    std::size_t n) {
  if (n >= Batch::kSize / 2) return std::max(kBurstPause, pause / 2);
  if (n < kTrickleReads) return std::min(kTricklePause, pause * 2);
  return pause;
}

std::size_t DatagramReader::ReadAll(Batch& batch) {
  std::size_t read = 0;
  m_busy.store(true);
  // Back to real time once the window has caught up.
  if (m_mayBeRealTime && !m_realTime && m_queued.load() < m_queueLimit / 2)
    m_realTime = SetRealTime(true);
  while (!m_stopping.load()) {
    batch.Prepare();
    const int n = recvmmsg(m_fd, batch.msgs, Batch::kSize, MSG_DONTWAIT, nullptr);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        // A pending socket error (an ICMP report): reading it clears it; poll again.
        int error = 0;
        socklen_t len = sizeof error;
        getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len);
      }
      break;
    }
    Push(batch, static_cast<std::size_t>(n));
    read += static_cast<std::size_t>(n);
    if (static_cast<unsigned>(n) < Batch::kSize) break;  // the socket is empty for now
  }
  m_busy.store(false);
  return read;
}

void DatagramReader::Push(Batch& batch, std::size_t count) {
  if (m_firstReadUs.load() == 0) {
    const auto now =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch());
    m_firstReadUs.store(now.count());
  }
  std::uint32_t drops = 0;
  bool sawDrops = false;
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = batch.entries[i];
    msghdr& m = batch.msgs[i].msg_hdr;
    e.length = static_cast<std::uint16_t>(std::min<std::size_t>(batch.msgs[i].msg_len, kKeptBytes));
    e.info = DatagramInfo{};
    if (m.msg_namelen >= sizeof(sockaddr_in) && batch.from[i].sin_family == AF_INET) {
      e.info.sourceAddr = ntohl(batch.from[i].sin_addr.s_addr);
      e.info.sourcePort = ntohs(batch.from[i].sin_port);
    }
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); c != nullptr; c = CMSG_NXTHDR(&m, c)) {
      if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
        in_pktinfo info;
        std::memcpy(&info, CMSG_DATA(c), sizeof info);
        e.info.interfaceIndex = info.ipi_ifindex;
        e.info.localAddr = ntohl(info.ipi_addr.s_addr);
      } else if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL) {
        std::memcpy(&drops, CMSG_DATA(c), sizeof drops);
        sawDrops = true;
      }
    }
  }
  // Cumulative: the last datagram of the batch carries the highest count.
  if (sawDrops && drops > m_systemDrops.load()) m_systemDrops.store(drops);

  std::lock_guard<InheritingMutex> lock(m_mutex);
  const std::size_t queued = m_queued.load();
  const std::size_t room = queued < m_queueLimit ? m_queueLimit - queued : 0;
  const std::size_t keep = std::min(count, room);
  for (std::size_t i = 0; i < keep;) {
    if (m_incoming.empty() || m_incoming.back()->count == kChunkEntries)
      m_incoming.push_back(FreshChunk());
    Chunk& chunk = *m_incoming.back();
    const std::size_t n = std::min(keep - i, kChunkEntries - chunk.count);
    std::copy(batch.entries + i, batch.entries + i + n, chunk.entries + chunk.count);
    chunk.count += n;
    i += n;
  }
  if (keep < count) {
    m_overflowed.fetch_add(count - keep);
    // A flood the window cannot follow: what is dropped here might as well be dropped by the
    // system, so the reader stops taking precedence over the rest of the machine.
    if (m_realTime) m_realTime = !SetRealTime(false);
  }
  if (keep == 0) return;
  const std::size_t queuedNow = m_queued.fetch_add(keep) + keep;
  const Clock::time_point now = Clock::now();
  // A pause as long as the short hold starts a new burst: a sender that stalls for a moment
  // (woken by quiet) is still in the same one.
  if (now - m_lastQueued >= m_timing.holdAgain) m_wokenInBurst = false;
  m_lastQueued = now;
  if (m_signaled) return;
  // One wake-up when the burst has been quiet for a while, within the hold.
  if (!m_wakeDue) {
    m_wakeDue = true;
    m_holdEnd = now + (m_wokenInBurst ? m_timing.holdAgain : m_timing.holdMax);
  }
  m_wakeAt = std::min(now + m_timing.quiet, m_holdEnd);
  if (queuedNow >= m_queueLimit / 2 || now >= m_wakeAt) Wake();
}

void DatagramReader::Wake() {
  WriteOne(m_wakeFd);
  m_signaled = true;
  m_wakeDue = false;
  m_wokenInBurst = true;
}

void DatagramReader::WakeIfWaiting() {
  std::lock_guard<InheritingMutex> lock(m_mutex);
  m_wakeDue = false;
  if (!m_signaled && m_queued.load() > 0) Wake();
}

int DatagramReader::Take(void* buf, std::size_t len, DatagramInfo& info) {
  if (m_readyChunk == m_ready.size()) {
    std::lock_guard<InheritingMutex> lock(m_mutex);
    Recycle(m_ready);
    m_readyChunk = m_readyPos = 0;
    m_ready.swap(m_incoming);
    if (m_ready.empty()) {
      ClearWake();
      return -1;
    }
  }
  const Chunk& chunk = *m_ready[m_readyChunk];
  const Entry& e = chunk.entries[m_readyPos++];
  const std::size_t n = std::min<std::size_t>(len, e.length);
  if (n > 0) std::memcpy(buf, e.bytes, n);
  info = e.info;
  m_queued.fetch_sub(1);
  if (m_readyPos == chunk.count) {
    ++m_readyChunk;
    m_readyPos = 0;
  }
  if (m_readyChunk == m_ready.size()) {
    std::lock_guard<InheritingMutex> lock(m_mutex);
    if (m_incoming.empty()) ClearWake();
  }
  return static_cast<int>(n);
}

std::unique_ptr<DatagramReader::Chunk> DatagramReader::FreshChunk() {
  if (m_spare.empty()) return std::unique_ptr<Chunk>(new Chunk);  // pages touched as filled
  std::unique_ptr<Chunk> chunk = std::move(m_spare.back());
  m_spare.pop_back();
  chunk->count = 0;
  return chunk;
}

void DatagramReader::Recycle(Chunks& chunks) {
  for (std::unique_ptr<Chunk>& chunk : chunks)
    if (m_spare.size() < kSpareChunks) m_spare.push_back(std::move(chunk));
  chunks.clear();
}

long long DatagramReader::ThreadCpuUs() const {
  clockid_t clock;
  timespec ts{};
  if (!m_started || pthread_getcpuclockid(m_thread, &clock) != 0 || clock_gettime(clock, &ts) != 0)
    return 0;
  return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void DatagramReader::ClearWake() {
  if (!m_signaled) return;
  std::uint64_t value = 0;
  ssize_t n;
  do {
    n = read(m_wakeFd, &value, sizeof value);
  } while (n < 0 && errno == EINTR);
  m_signaled = false;
}
