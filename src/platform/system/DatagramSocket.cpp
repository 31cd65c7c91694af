/*
 * Wraps one endpoint of the installed DatagramNetwork. Open binds the endpoint and hooks its
 * onReadable to DispatchReadable, which calls onReceive with m_running set to that endpoint. Close
 * checks m_running, so an endpoint closed from inside its own callback moves to m_retired. It is
 * freed on a later Open made outside any callback, or by the destructor. Lost datagrams are summed
 * as m_lostBefore for closed endpoints plus the open endpoint's count above m_lostBaseline.
 */
#include "platform/system/DatagramSocket.h"

#include <algorithm>

DatagramSocket::~DatagramSocket() {
  Close();
}

bool DatagramSocket::Open(std::uint16_t port, bool notify) {
  if (m_endpoint) return false;
  // A retired endpoint may be freed only when no readiness call is running; freeing it inside
  // onReceive would destroy the callback still on the stack.
  if (m_running == nullptr) m_retired.reset();
  DatagramNetwork* network = AfxServices().network;
  if (network == nullptr) return false;
  m_endpoint = network->CreateEndpoint();
  if (!m_endpoint) return false;
  // A new endpoint counts its losses from zero, so all of its count will be added.
  m_lostBaseline = 0;
  if (!m_endpoint->Bind(port)) {
    // Close folds anything the unbound endpoint lost into m_lostBefore and drops it, leaving the
    // socket closed.
    Close();
    return false;
  }
  if (notify) {
    DatagramEndpoint* endpoint = m_endpoint.get();
    // Captures the raw endpoint so DispatchReadable knows which endpoint is running even if
    // m_endpoint is replaced meanwhile.
    m_endpoint->onReadable = [this, endpoint] { DispatchReadable(endpoint); };
  }
  return true;
}

void DatagramSocket::Close() {
  if (!m_endpoint) return;
  m_endpoint->Close();
  // Its count stays readable after closing.
  const std::uint64_t lost = m_endpoint->Lost();
  // Example: with a baseline of 5 after a reset and 8 lost by closing, 3 is added; a count at or
  // below the baseline adds nothing.
  m_lostBefore += lost > m_lostBaseline ? lost - m_lostBaseline : 0;
  m_lostBaseline = 0;
  if (m_endpoint.get() == m_running) {
    // The endpoint's readiness call is running: keep its callback alive until it returns.
    m_retired = std::move(m_endpoint);
  } else {
    m_endpoint->onReadable = nullptr;
    m_endpoint.reset();
  }
}

void DatagramSocket::SetBroadcast(bool on) {
  if (m_endpoint) m_endpoint->SetBroadcast(on);
}

int DatagramSocket::SendTo(const void* data, std::size_t len, std::uint32_t addr,
                           std::uint16_t port) {
  if (!m_endpoint || data == nullptr) return -1;
  return m_endpoint->SendTo(data, len, addr, port);
}

int DatagramSocket::SendOnInterface(const void* data, std::size_t len, std::uint32_t addr,
                                    std::uint16_t port, int interfaceIndex) {
  // Indexes of 0 or below are refused before the endpoint sees them.
  if (!m_endpoint || data == nullptr || interfaceIndex <= 0) return -1;
  return m_endpoint->SendOnInterface(data, len, addr, port, interfaceIndex);
}

int DatagramSocket::ReceiveFrom(void* buf, std::size_t len, DatagramInfo& info) {
  // Cleared first, so a failed read never leaves an earlier datagram's source in info.
  info = DatagramInfo{};
  if (!m_endpoint || buf == nullptr) return -1;
  return m_endpoint->ReceiveFrom(buf, len, info);
}

bool DatagramSocket::HasWaiting() const {
  return m_endpoint && m_endpoint->HasWaiting();
}

int DatagramSocket::ReadWaiting(int maxCalls) {
  int calls = 0;
  // Only what is queued now: a flood arriving meanwhile does not keep us here.
  std::size_t waiting = m_endpoint ? m_endpoint->Queued() : 0;
  // Also stops when Open had notify false: onReadable is then empty and onReceive is never called
  // from here.
  while (calls < maxCalls && waiting > 0 && m_endpoint && m_endpoint->onReadable) {
    DatagramEndpoint* endpoint = m_endpoint.get();
    DispatchReadable(endpoint);
    ++calls;
    --waiting;
    // Close, or Close then Open, inside onReceive changes m_endpoint; the loop stops rather than
    // go on with a different endpoint.
    if (m_endpoint.get() != endpoint) break;  // closed by onReceive
    // The count can only shrink. With 3 queued and an onReceive that reads all of them, Queued
    // gives 0 and the loop ends after one call. New arrivals never raise it.
    waiting = std::min(waiting, m_endpoint->Queued());
  }
  return calls;
}

std::uint64_t DatagramSocket::LostCount() const {
  const std::uint64_t open = m_endpoint ? m_endpoint->Lost() : 0;
  // The same baseline subtraction as Close, applied to the endpoint still open.
  return m_lostBefore + (open > m_lostBaseline ? open - m_lostBaseline : 0);
}

void DatagramSocket::ResetLostCount() {
  m_lostBefore = 0;
  m_lostBaseline = m_endpoint ? m_endpoint->Lost() : 0;
}

void DatagramSocket::DispatchReadable(DatagramEndpoint* endpoint) {
  // Close() from inside onReceive must not destroy the endpoint that is calling us.
  DatagramEndpoint* outer = m_running;
  m_running = endpoint;
  if (onReceive) onReceive();
  m_running = outer;
}

std::vector<NetworkInterface> ListNetworkInterfaces() {
  DatagramNetwork* network = AfxServices().network;
  return network != nullptr ? network->Interfaces() : std::vector<NetworkInterface>{};
}
