// The agent's /metrics over HTTP, served by libmicrohttpd (Debian's libmicrohttpd12) on a
// thread of its own. The event loop's thread hands it the text to serve (Update); the server
// never touches the agent.
#pragma once

#include <mutex>
#include <string>

struct MHD_Daemon;

namespace agent {

class MetricsServer final {
 public:
  MetricsServer() = default;
  ~MetricsServer();
  MetricsServer(const MetricsServer&) = delete;
  MetricsServer& operator=(const MetricsServer&) = delete;

  // Listens on ADDR:PORT (an IPv4 address, or [IPv6]). False, with why in error, when the
  // address is no such thing or cannot be listened on.
  bool Start(const std::string& address, std::string& error);
  void Update(std::string text);
  // What the server answers; for its own thread.
  std::string Text();

 private:
  MHD_Daemon* m_daemon = nullptr;
  std::mutex m_mutex;
  std::string m_text;
};

}  // namespace agent
