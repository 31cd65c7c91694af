/*
 * Serves the latest metrics text over HTTP from libmicrohttpd's internal polling thread. Start
 * parses ADDR:PORT into a socket address and starts the daemon, with OnRequest as the handler and
 * this as its argument. Update runs on the event loop and Text on the server's thread; they share
 * m_text under m_mutex, so each request gets a whole copy of one snapshot. The destructor stops
 * the daemon.
 */
#include "agent/MetricsServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace agent {
namespace {

// The content type of the Prometheus text exposition format, version 0.0.4.
constexpr const char* kContentType = "text/plain; version=0.0.4; charset=utf-8";

MHD_Result Answer(MHD_Connection* connection, unsigned status, const std::string& body,
                  const char* type) {
  // MUST_COPY makes libmicrohttpd copy the body, so the string need not outlive the call;
  // destroying the response after queueing drops only this function's reference.
  MHD_Response* response = MHD_create_response_from_buffer(
      body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
  const MHD_Result result = MHD_queue_response(connection, status, response);
  MHD_destroy_response(response);
  return result;
}

MHD_Result OnRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                     const char*, const char*, std::size_t* uploadSize, void**) {
  // A request's body, if any, is not read: /metrics takes none.
  if (uploadSize != nullptr && *uploadSize != 0) *uploadSize = 0;
  if (std::strcmp(method, "GET") != 0 && std::strcmp(method, "HEAD") != 0)
    return Answer(connection, MHD_HTTP_METHOD_NOT_ALLOWED, "only GET\n", "text/plain");
  if (std::strcmp(url, "/metrics") != 0)
    return Answer(connection, MHD_HTTP_NOT_FOUND, "see /metrics\n", "text/plain");
  return Answer(connection, MHD_HTTP_OK, static_cast<MetricsServer*>(self)->Text(), kContentType);
}

bool PortOf(const std::string& text, std::uint16_t& port) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // Five digits at most keep strtol within long; 0 and values above 65535 return false.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  port = static_cast<std::uint16_t>(value);
  return value >= 1 && value <= 65535;
}

}  // namespace

MetricsServer::~MetricsServer() {
  if (m_daemon != nullptr) MHD_stop_daemon(m_daemon);
}

bool MetricsServer::Start(const std::string& address, std::string& error) {
  // Set first so that each early false carries the format message; it is cleared on success.
  error = "not ADDR:PORT (like 127.0.0.1:9101 or [::1]:9101): " + address;
  // The split is at the last colon, so "[::1]:9101" gives host "[::1]" and port 9101.
  const std::size_t colon = address.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = address.substr(0, colon);
  std::uint16_t port = 0;
  if (!PortOf(address.substr(colon + 1), port)) return false;
  sockaddr_storage storage{};
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ERROR_LOG;
  // Only a bracketed host is IPv6; anything else must be a literal IPv4 address, so a name such as
  // localhost fails.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    if (inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6->sin6_addr) != 1)
      return false;
    flags |= MHD_USE_IPv6;
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) != 1) return false;
  }
  // At most 16 connections at once, and each one is closed after 10 s without activity.
  m_daemon = MHD_start_daemon(flags, port, nullptr, nullptr, &OnRequest, this, MHD_OPTION_SOCK_ADDR,
                              reinterpret_cast<sockaddr*>(&storage), MHD_OPTION_CONNECTION_LIMIT,
                              16u, MHD_OPTION_CONNECTION_TIMEOUT, 10u, MHD_OPTION_END);
  if (m_daemon == nullptr) {
    error = "the metrics cannot be served at " + address + ": " + std::strerror(errno);
    return false;
  }
  error.clear();
  return true;
}

void MetricsServer::Update(std::string text) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_text = std::move(text);
}

std::string MetricsServer::Text() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_text;
}

}  // namespace agent
