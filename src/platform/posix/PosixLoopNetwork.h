// The real UDP network on the POSIX event loop: each endpoint's reader queue is watched by the
// loop, which reports waiting datagrams through the endpoint's onReadable for a few
// milliseconds per pass, so that timers and other descriptors get their turn.
#pragma once

#include <memory>
#include <vector>

#include "platform/posix/PosixEventLoop.h"
#include "platform/posix/PosixNetwork.h"

class PosixLoopNetwork final : public DatagramNetwork {
 public:
  explicit PosixLoopNetwork(PosixEventLoop& loop);
  ~PosixLoopNetwork() override;
  PosixLoopNetwork(const PosixLoopNetwork&) = delete;
  PosixLoopNetwork& operator=(const PosixLoopNetwork&) = delete;

  // Null when the system gives no UDP socket.
  std::unique_ptr<DatagramEndpoint> CreateEndpoint() override;
  std::vector<NetworkInterface> Interfaces() override;

 private:
  PosixEventLoop& m_loop;
  PosixNetwork m_posix;
};
