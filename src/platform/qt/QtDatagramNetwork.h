// The real UDP network on the Qt event loop: each endpoint's reader queue is watched by a
// socket notifier, which reports each waiting datagram through the endpoint's onReadable, for a
// few milliseconds per pass of the event loop so that input, timers and painting go on.
#pragma once

#include <memory>
#include <vector>

#include "platform/system/Services.h"

class PosixNetwork;

class QtDatagramNetwork final : public DatagramNetwork {
 public:
  QtDatagramNetwork();
  ~QtDatagramNetwork() override;
  QtDatagramNetwork(const QtDatagramNetwork&) = delete;
  QtDatagramNetwork& operator=(const QtDatagramNetwork&) = delete;

  // Null when the system gives no UDP socket.
  std::unique_ptr<DatagramEndpoint> CreateEndpoint() override;
  std::vector<NetworkInterface> Interfaces() override;

 private:
  std::unique_ptr<PosixNetwork> m_posix;
};
