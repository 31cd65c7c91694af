/*
 * In-memory datagram network for tests: a shared State holds the port-to-endpoint map, ports held
 * elsewhere, the log of sent datagrams, the interface list and counters. Every endpoint keeps a
 * shared_ptr to that State, so it stays valid even if an endpoint outlives the network. An
 * endpoint enters the map on Bind and leaves it on Close, which its destructor also calls. Inject
 * and Drop reach endpoints through the map. Deliver repeatedly calls the onReadable handler of the
 * lowest port with queued datagrams, until no handler makes progress.
 */
#include "MemoryNetwork.h"

#include <deque>
#include <map>
#include <set>
#include <utility>

namespace {
class MemoryEndpoint;
}

struct MemoryNetwork::State {
  // Holds only open, bound endpoints; the raw pointers stay valid because Close removes them
  // before destruction.
  std::map<std::uint16_t, MemoryEndpoint*> bound;
  // Ports simulated as owned by another process; Bind treats them as busy.
  std::set<std::uint16_t> taken;
  std::vector<Datagram> sent;
  std::vector<NetworkInterface> interfaces;
  // Refused sends since the last ClearSent; endpoints counts live endpoint objects, open or
  // closed.
  int refused = 0;
  int endpoints = 0;
};

namespace {

bool IsBroadcast(std::uint32_t addr) {
  return addr == 0xFFFFFFFFu || (addr & 0xFFu) == 0xFFu;
}

class MemoryEndpoint final : public DatagramEndpoint {
 public:
  explicit MemoryEndpoint(std::shared_ptr<MemoryNetwork::State> state) : m_state(std::move(state)) {
    ++m_state->endpoints;
  }
  ~MemoryEndpoint() override {
    Close();
    --m_state->endpoints;
  }

  bool Bind(std::uint16_t port) override {
    // An endpoint binds at most once, and never after Close.
    if (!m_open || m_port != 0) return false;
    if (port == 0) {
      // Port 0 takes the first free port from 49152 upward; p is 32-bit so the p <= 65535 test can
      // end the loop without wrapping.
      for (std::uint32_t p = 49152; p <= 65535 && port == 0; ++p)
        if (Free(static_cast<std::uint16_t>(p))) port = static_cast<std::uint16_t>(p);
      if (port == 0) return false;
    } else if (!Free(port)) {
      return false;
    }
    m_port = port;
    m_state->bound[port] = this;
    return true;
  }

  void SetBroadcast(bool on) override { m_broadcast = on; }

  int SendTo(const void* data, std::size_t len, std::uint32_t addr, std::uint16_t port) override {
    // Refusals are checked before the implicit bind, so a refused send never takes a port.
    if (!m_open || (IsBroadcast(addr) && !m_broadcast)) {
      ++m_state->refused;
      return -1;
    }
    // An unbound sender binds itself to an ephemeral port, so sourcePort is never 0 in the log; a
    // failed bind returns -1 without counting as refused.
    if (m_port == 0 && !Bind(0)) return -1;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_state->sent.push_back(
        MemoryNetwork::Datagram{std::vector<std::uint8_t>(bytes, bytes + len), addr, port, m_port});
    return static_cast<int>(len);
  }

  int SendOnInterface(const void* data, std::size_t len, std::uint32_t addr, std::uint16_t port,
                      int interfaceIndex) override {
    // The interface must be listed and up; no index, 0 included, is special here.
    bool up = false;
    for (const NetworkInterface& i : m_state->interfaces)
      if (i.index == interfaceIndex && i.up) up = true;
    if (!up) {
      ++m_state->refused;
      return -1;
    }
    const int sent = SendTo(data, len, addr, port);
    // back() is the record SendTo just pushed, since it succeeded.
    if (sent >= 0) m_state->sent.back().interfaceIndex = interfaceIndex;
    return sent;
  }

  int Receive(void* buf, std::size_t len) override {
    DatagramInfo info;
    return ReceiveFrom(buf, len, info);
  }

  int ReceiveFrom(void* buf, std::size_t len, DatagramInfo& info) override {
    // Reset first so a failed read leaves default info.
    info = DatagramInfo{};
    if (!m_open || m_queue.empty()) return -1;
    Held datagram = std::move(m_queue.front());
    m_queue.pop_front();
    // A datagram longer than len is truncated and the rest discarded: 10 bytes into a 4-byte
    // buffer returns 4 and the other 6 are gone.
    std::size_t n = datagram.bytes.size() < len ? datagram.bytes.size() : len;
    for (std::size_t i = 0; i < n; ++i) static_cast<std::uint8_t*>(buf)[i] = datagram.bytes[i];
    info = datagram.info;
    return static_cast<int>(n);
  }

  std::size_t Queued() const override { return m_open ? m_queue.size() : 0; }
  std::uint64_t Lost() const override { return m_lost; }

  void Close() override {
    // Idempotent; the destructor calls it again after any explicit Close.
    if (!m_open) return;
    m_open = false;
    m_queue.clear();
    if (m_port != 0) {
      auto it = m_state->bound.find(m_port);
      // Erased only if the entry still points here, so another endpoint's binding is never
      // removed.
      if (it != m_state->bound.end() && it->second == this) m_state->bound.erase(it);
    }
  }

  // No open check here: Inject only finds endpoints through the bound map, which holds open ones
  // only.
  void Queue(const void* data, std::size_t len, const DatagramInfo& info) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_queue.push_back(Held{std::vector<std::uint8_t>(bytes, bytes + len), info});
  }
  void AddLost(std::uint64_t count) { m_lost += count; }
  std::size_t Waiting() const { return m_queue.size(); }
  bool Broadcast() const { return m_broadcast; }

 private:
  bool Free(std::uint16_t port) const {
    return m_state->bound.count(port) == 0 && m_state->taken.count(port) == 0;
  }

  struct Held {
    std::vector<std::uint8_t> bytes;
    DatagramInfo info;
  };

  std::shared_ptr<MemoryNetwork::State> m_state;
  std::deque<Held> m_queue;
  std::uint64_t m_lost = 0;
  std::uint16_t m_port = 0;
  bool m_open = true;
  bool m_broadcast = false;
};

MemoryEndpoint* BoundAt(const MemoryNetwork::State& state, std::uint16_t port) {
  auto it = state.bound.find(port);
  return it != state.bound.end() ? it->second : nullptr;
}

}  // namespace

MemoryNetwork::MemoryNetwork() : m_state(std::make_shared<State>()) {}

MemoryNetwork::~MemoryNetwork() = default;

std::unique_ptr<DatagramEndpoint> MemoryNetwork::CreateEndpoint() {
  // Every endpoint shares this network's State.
  return std::make_unique<MemoryEndpoint>(m_state);
}

NetworkInterface MemoryNetwork::Interface(int index, const char* name, std::uint32_t address,
                                          int prefix, bool up) {
  NetworkInterface i;
  i.index = index;
  i.name = name;
  i.address = address;
  i.prefixLength = prefix;
  i.up = up;
  // Every interface built here is broadcast-capable; only up varies.
  i.broadcast = true;
  return i;
}

std::vector<NetworkInterface> MemoryNetwork::Interfaces() {
  return m_state->interfaces;
}

void MemoryNetwork::SetInterfaces(std::vector<NetworkInterface> interfaces) {
  m_state->interfaces = std::move(interfaces);
}

bool MemoryNetwork::Inject(std::uint16_t port, const void* data, std::size_t length,
                           const DatagramInfo& info) {
  MemoryEndpoint* endpoint = BoundAt(*m_state, port);
  // Null data with length 0 is accepted and queues an empty datagram.
  if (endpoint == nullptr || (data == nullptr && length != 0)) return false;
  endpoint->Queue(data, length, info);
  return true;
}

bool MemoryNetwork::Drop(std::uint16_t port, std::uint64_t count) {
  MemoryEndpoint* endpoint = BoundAt(*m_state, port);
  if (endpoint == nullptr) return false;
  endpoint->AddLost(count);
  return true;
}

int MemoryNetwork::Deliver(int maxCalls) {
  int calls = 0;
  std::set<std::uint16_t> deaf;  // ports whose endpoint read nothing when told
  while (calls < maxCalls) {
    MemoryEndpoint* ready = nullptr;
    std::uint16_t port = 0;
    // The map is ordered, so the lowest ready port is served first each pass.
    for (const auto& [p, endpoint] : m_state->bound) {
      if (endpoint->Waiting() > 0 && deaf.count(p) == 0) {
        ready = endpoint;
        port = p;
        break;
      }
    }
    if (ready == nullptr) break;
    // Taken before the call so progress can be judged afterwards.
    const std::size_t before = ready->Waiting();
    // Counted even when no handler is set.
    ++calls;
    if (ready->onReadable) ready->onReadable();
    // The handler may have closed or destroyed the endpoint: look it up again.
    MemoryEndpoint* after = BoundAt(*m_state, port);
    // No progress marks the port deaf for the rest of this call: an endpoint with no handler is
    // called once and then skipped. A handler that reads one datagram per call with two queued is
    // called twice.
    if (after == ready && after->Waiting() >= before) deaf.insert(port);
  }
  return calls;
}

const std::vector<MemoryNetwork::Datagram>& MemoryNetwork::Sent() const {
  return m_state->sent;
}

void MemoryNetwork::ClearSent() {
  // Clearing the log also resets the refused count.
  m_state->sent.clear();
  m_state->refused = 0;
}

int MemoryNetwork::RefusedSends() const {
  return m_state->refused;
}

void MemoryNetwork::SetPortTaken(std::uint16_t port, bool taken) {
  if (taken)
    m_state->taken.insert(port);
  else
    m_state->taken.erase(port);
}

bool MemoryNetwork::IsBound(std::uint16_t port) const {
  return BoundAt(*m_state, port) != nullptr;
}

bool MemoryNetwork::BroadcastEnabled(std::uint16_t port) const {
  MemoryEndpoint* endpoint = BoundAt(*m_state, port);
  return endpoint != nullptr && endpoint->Broadcast();
}

std::size_t MemoryNetwork::Waiting(std::uint16_t port) const {
  MemoryEndpoint* endpoint = BoundAt(*m_state, port);
  return endpoint != nullptr ? endpoint->Waiting() : 0;
}

int MemoryNetwork::EndpointCount() const {
  return m_state->endpoints;
}
