// Takes the datagrams of one socket off the system as fast as they arrive: a thread of its own
// reads them in batches into a bounded queue, which the user-interface thread then reads one
// datagram at a time. A wake-up descriptor becomes readable once a burst is over (or has been
// held long enough) and stays so until the queue is empty, so an event loop is woken once per
// burst, not once per datagram, and not while the reader needs the processor. Where the
// system permits, the thread runs at the lowest real-time priority, except while its queue
// overflows.
#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/system/Services.h"

// The event loop is left asleep while a burst is still arriving and woken once it has been
// quiet for a while: on a machine of few processors it would otherwise take the processor from
// the reader, whose socket buffer lasts a few milliseconds of a burst at the usual size, and
// it catches up from the queue after. A datagram waits unannounced for holdMax at most at the
// start of a burst (one of 20,000 replies at 100 Mbit/s is read whole before the window takes
// the processor), for holdAgain once the loop was woken in the same burst (a long burst shows
// new rows at least that often), and not at all once the queue is half full. A burst ends when
// nothing came for holdAgain.
struct DatagramReaderTiming {
  std::chrono::microseconds quiet{1000};
  std::chrono::microseconds holdMax{200000};
  std::chrono::microseconds holdAgain{80000};
};

class DatagramReader {
 public:
  // At most this many datagrams wait; one arriving past it is dropped and counted.
  static constexpr std::size_t kQueueLimit = 262144;
  // Each datagram is kept up to this many bytes (the devices' are 52); the rest is cut.
  static constexpr std::size_t kKeptBytes = 64;
  // The queue lives in chunks that are used again: no copying as it grows, and after the
  // first bursts no new memory either. Some are made, their pages touched, before the first
  // datagram, so that the reader does not wait for the system to find pages mid-burst.
  static constexpr std::size_t kChunkEntries = 1024;
  static constexpr std::size_t kPreparedChunks = 16;
  static constexpr std::size_t kSpareChunks = 32;
  using Timing = DatagramReaderTiming;
  // In a burst the socket is read at this pace; the system's buffer holds what arrives
  // meanwhile (at full speed some 35 replies, a sixth of a 212,992-byte buffer).
  static constexpr std::chrono::microseconds kBurstPause{50};
  // When replies trickle (a read finds fewer than kTrickleReads), the pause doubles up to
  // kTricklePause, so that each wake-up of the reader takes several replies, not one; a read
  // that finds kBatchHalf or more halves it again. At 1 Gbit/s line rate kTricklePause lets some
  // 420 replies in, within the 425,984 bytes an ordinary user's socket gets at the least.
  static constexpr std::chrono::microseconds kTricklePause{400};
  static constexpr std::size_t kTrickleReads = 8;
  // The next pause after a read that found n datagrams.
  static std::chrono::microseconds NextPause(std::chrono::microseconds pause, std::size_t n);

  // Starts reading the socket fd, which stays the caller's; null when no thread or wake-up
  // descriptor can be had. queueLimit and timing: the defaults but in tests.
  static std::unique_ptr<DatagramReader> Start(int fd, std::size_t queueLimit = kQueueLimit,
                                               Timing timing = Timing{});
  // Stops the thread and waits for it; what is queued is dropped.
  ~DatagramReader();
  DatagramReader(const DatagramReader&) = delete;
  DatagramReader& operator=(const DatagramReader&) = delete;

  // Readable while datagrams are queued (non-blocking, closed on exec).
  int WakeHandle() const { return m_wakeFd; }

  // The rest belongs to the reading thread's one consumer.
  // Takes the oldest datagram: its bytes (at most len) and where it came from. -1 when none.
  int Take(void* buf, std::size_t len, DatagramInfo& info);
  std::size_t Queued() const { return m_queued.load(); }
  // Holds datagrams that it has read from the socket but not queued yet.
  bool Busy() const { return m_busy.load(); }
  // Dropped because the queue was full.
  std::uint64_t Overflowed() const { return m_overflowed.load(); }
  // The system's drop count of the socket as last reported with a datagram.
  std::uint32_t SystemDropsSeen() const { return m_systemDrops.load(); }
  // Processor time of the reading thread so far, in microseconds (0 when it cannot be read):
  // a burst's reading is done before the event loop hears of it, so a measurement of the
  // burst's cost must count it.
  long long ThreadCpuUs() const;
  // When the thread first took a datagram off the socket, in microseconds of the monotonic
  // clock; 0 before that. The event loop hears of it up to holdMax later.
  long long FirstReadUs() const { return m_firstReadUs.load(); }

 private:
  struct Entry {
    std::uint8_t bytes[kKeptBytes];
    std::uint16_t length;
    DatagramInfo info;
  };
  struct Batch;
  struct Chunk {
    std::size_t count = 0;
    Entry entries[kChunkEntries];
  };
  using Chunks = std::vector<std::unique_ptr<Chunk>>;
  // A mutex that lends its holder the priority of a real-time thread waiting for it, so that
  // the user-interface thread, put aside while it holds the queue, does not hold up the reader.
  class InheritingMutex {
   public:
    InheritingMutex();
    ~InheritingMutex();
    InheritingMutex(const InheritingMutex&) = delete;
    InheritingMutex& operator=(const InheritingMutex&) = delete;
    void lock() { pthread_mutex_lock(&m_mutex); }
    void unlock() { pthread_mutex_unlock(&m_mutex); }

   private:
    pthread_mutex_t m_mutex;
  };

  DatagramReader(int fd, int wakeFd, int stopFd, std::size_t queueLimit, Timing timing);
  static void* Main(void* self);
  void Run();
  // Reads what the socket holds, batch by batch, until it holds nothing or we stop; returns
  // how many datagrams it read.
  std::size_t ReadAll(Batch& batch);
  void Push(Batch& batch, std::size_t count);
  // Called with m_mutex held: the queue is empty, so the wake-up descriptor stops being readable.
  void ClearWake();
  // Called with m_mutex held: makes the wake-up descriptor readable.
  void Wake();
  // A wake-up is due: made unless the queue was emptied meanwhile.
  void WakeIfWaiting();
  // Called with m_mutex held: a chunk to fill, a spare one where there is one.
  std::unique_ptr<Chunk> FreshChunk();
  // Called with m_mutex held: read chunks become spares, as many as are kept.
  void Recycle(Chunks& chunks);

  const int m_fd;
  const int m_wakeFd;
  const int m_stopFd;
  const std::size_t m_queueLimit;
  const Timing m_timing;
  pthread_t m_thread{};
  bool m_started = false;
  std::atomic<bool> m_stopping{false};

  InheritingMutex m_mutex;
  Chunks m_incoming;        // filled by the thread, under m_mutex
  Chunks m_spare;           // under m_mutex
  bool m_signaled = false;  // the wake-up descriptor is readable; under m_mutex

  std::mutex m_postMutex;
  bool m_atPost = false;  // the thread is about to wait for datagrams; under m_postMutex
  std::condition_variable m_atPostChanged;
  std::atomic<std::size_t> m_queued{0};
  std::atomic<bool> m_busy{false};
  std::atomic<std::uint64_t> m_overflowed{0};
  std::atomic<std::uint32_t> m_systemDrops{0};
  std::atomic<long long> m_firstReadUs{0};
  // The thread's own once it runs: whether it may and does run at real-time priority.
  bool m_mayBeRealTime = false;
  bool m_realTime = false;
  // The thread's own: a wake-up is due at m_wakeAt for datagrams queued unannounced, at
  // m_holdEnd at the latest.
  using Clock = std::chrono::steady_clock;
  bool m_wakeDue = false;
  Clock::time_point m_wakeAt;
  Clock::time_point m_holdEnd;
  // The thread's own: the loop was woken since the burst began; the last datagram queued.
  bool m_wokenInBurst = false;
  Clock::time_point m_lastQueued;

  // The consumer's side: the chunks taken over from m_incoming as a whole.
  Chunks m_ready;
  std::size_t m_readyChunk = 0;
  std::size_t m_readyPos = 0;
};
