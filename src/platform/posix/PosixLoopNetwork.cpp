#include "platform/posix/PosixLoopNetwork.h"

#include <chrono>

namespace {

// How long one wake-up may spend on waiting datagrams before the loop's other sources get
// their turn; what is left is taken on the next pass.
constexpr std::chrono::milliseconds kSlice{5};

// A POSIX endpoint whose queue the loop watches. The watch ends when the socket is closed, so
// a closed descriptor's number, reused by the system, is never watched twice.
class WatchedEndpoint final : public DatagramEndpoint {
 public:
  WatchedEndpoint(PosixEventLoop& loop, std::unique_ptr<PosixDatagramEndpoint> inner)
      : m_loop(loop), m_inner(std::move(inner)) {
    const int fd = m_inner->NativeHandle();
    if (fd >= 0) m_watch = m_loop.Watch(fd, [this, alive = m_alive] { OnReadable(alive); });
  }
  ~WatchedEndpoint() override {
    *m_alive = false;
    EndWatch();
  }

  bool Bind(std::uint16_t port) override { return m_inner->Bind(port); }
  void SetBroadcast(bool on) override { m_inner->SetBroadcast(on); }
  int SendTo(const void* data, std::size_t len, std::uint32_t addr, std::uint16_t port) override {
    return m_inner->SendTo(data, len, addr, port);
  }
  int SendOnInterface(const void* data, std::size_t len, std::uint32_t addr, std::uint16_t port,
                      int interfaceIndex) override {
    return m_inner->SendOnInterface(data, len, addr, port, interfaceIndex);
  }
  int Receive(void* buf, std::size_t len) override {
    DatagramInfo info;
    return ReceiveFrom(buf, len, info);
  }
  int ReceiveFrom(void* buf, std::size_t len, DatagramInfo& info) override {
    ++m_reads;
    if (m_deaf && m_watch != 0) {
      // A read: tell again of what waits.
      m_deaf = false;
      m_loop.SetWatching(m_watch, true);
    }
    return m_inner->ReceiveFrom(buf, len, info);
  }
  void Close() override {
    EndWatch();
    m_inner->Close();
  }
  int NativeHandle() const override { return m_inner->NativeHandle(); }
  std::size_t Queued() const override { return m_inner->Queued(); }
  bool HasWaiting() override { return m_inner->HasWaiting(); }
  std::uint64_t Lost() const override { return m_inner->Lost(); }

 private:
  // Tells of waiting datagrams one by one, for at most one slice. The handler may close the
  // socket or destroy this endpoint: stop then.
  void OnReadable(const std::shared_ptr<bool>& alive) {
    if (!onReadable) {
      Deafen();  // nobody listens: quiet until someone reads
      return;
    }
    const auto end = std::chrono::steady_clock::now() + kSlice;
    do {
      const std::uint64_t reads = m_reads;
      onReadable();
      if (!*alive || m_watch == 0 || !onReadable) return;
      if (m_reads == reads) {
        Deafen();  // told and read nothing: the descriptor stays readable, so stop polling it
        return;
      }
    } while (m_inner->Queued() > 0 && std::chrono::steady_clock::now() < end);
  }

  void Deafen() {
    m_deaf = true;
    m_loop.SetWatching(m_watch, false);
  }

  void EndWatch() {
    if (m_watch == 0) return;
    m_loop.Unwatch(m_watch);
    m_watch = 0;
  }

  PosixEventLoop& m_loop;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  std::unique_ptr<PosixDatagramEndpoint> m_inner;
  unsigned m_watch = 0;
  std::uint64_t m_reads = 0;
  bool m_deaf = false;
};

}  // namespace

PosixLoopNetwork::PosixLoopNetwork(PosixEventLoop& loop) : m_loop(loop) {}

PosixLoopNetwork::~PosixLoopNetwork() = default;

std::vector<NetworkInterface> PosixLoopNetwork::Interfaces() {
  return m_posix.Interfaces();
}

std::unique_ptr<DatagramEndpoint> PosixLoopNetwork::CreateEndpoint() {
  std::unique_ptr<PosixDatagramEndpoint> inner = m_posix.CreatePosixEndpoint();
  if (!inner) return nullptr;
  return std::make_unique<WatchedEndpoint>(m_loop, std::move(inner));
}
