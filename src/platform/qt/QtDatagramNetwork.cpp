#include "QtDatagramNetwork.h"

#include <QSocketNotifier>
#include <chrono>

#include "QtTrace.h"
#include "platform/posix/PosixNetwork.h"

namespace {

// How long one wake-up may spend on waiting datagrams before the event loop gets its turn
// again (input, timers, painting); what is left is taken on the next pass.
constexpr std::chrono::milliseconds kSlice{5};

// A POSIX endpoint whose queue is watched by a read notifier. The notifier goes when the
// socket is closed, so a closed descriptor's number, reused by the system, is never watched
// twice.
class NotifiedEndpoint final : public DatagramEndpoint {
 public:
  explicit NotifiedEndpoint(std::unique_ptr<PosixDatagramEndpoint> inner)
      : m_inner(std::move(inner)) {
    const int fd = m_inner->NativeHandle();
    if (fd < 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated,
                     [this, alive = m_alive] { OnActivated(alive); });
  }
  ~NotifiedEndpoint() override {
    *m_alive = false;
    RetireNotifier();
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
    if (m_deaf && m_notifier) {
      // A read: tell again of what waits.
      m_deaf = false;
      m_notifier->setEnabled(true);
    }
    const int read = m_inner->ReceiveFrom(buf, len, info);
    if (QtTrace::On() && read >= 0)
      QtTrace::Delivered(1, [this] {
        return QtTrace::ReaderStamps{m_inner->ReaderCpuUs(), m_inner->ReaderFirstReadUs()};
      });
    return read;
  }
  void Close() override {
    if (QtTrace::On()) QtTrace::Closed(m_inner->Lost());
    RetireNotifier();
    m_inner->Close();
  }
  int NativeHandle() const override { return m_inner->NativeHandle(); }
  std::size_t Queued() const override { return m_inner->Queued(); }
  bool HasWaiting() override { return m_inner->HasWaiting(); }
  std::uint64_t Lost() const override { return m_inner->Lost(); }

 private:
  // Tells of waiting datagrams one by one, in order, for at most one slice. The handler may
  // close the socket or destroy this endpoint: stop then.
  void OnActivated(const std::shared_ptr<bool>& alive) {
    if (!onReadable) {
      // Nobody listens: stop telling until someone reads.
      Deafen();
      return;
    }
    const auto end = std::chrono::steady_clock::now() + kSlice;
    do {
      const std::uint64_t reads = m_reads;
      onReadable();
      if (!*alive || !m_notifier || !onReadable) return;
      if (m_reads == reads) {
        Deafen();  // told and read nothing, as a socket that is not read is told only once
        return;
      }
    } while (m_inner->Queued() > 0 && std::chrono::steady_clock::now() < end);
  }

  void Deafen() {
    m_deaf = true;
    m_notifier->setEnabled(false);
  }

  void RetireNotifier() {
    if (!m_notifier) return;
    m_notifier->setEnabled(false);
    // Deleted later: closing may happen inside this notifier's own signal.
    m_notifier.release()->deleteLater();
  }

  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  std::unique_ptr<PosixDatagramEndpoint> m_inner;
  std::unique_ptr<QSocketNotifier> m_notifier;
  std::uint64_t m_reads = 0;
  bool m_deaf = false;
};

}  // namespace

QtDatagramNetwork::QtDatagramNetwork() : m_posix(std::make_unique<PosixNetwork>()) {}

QtDatagramNetwork::~QtDatagramNetwork() = default;

std::vector<NetworkInterface> QtDatagramNetwork::Interfaces() {
  return m_posix->Interfaces();
}

std::unique_ptr<DatagramEndpoint> QtDatagramNetwork::CreateEndpoint() {
  std::unique_ptr<PosixDatagramEndpoint> inner = m_posix->CreatePosixEndpoint();
  if (!inner) return nullptr;
  return std::make_unique<NotifiedEndpoint>(std::move(inner));
}
