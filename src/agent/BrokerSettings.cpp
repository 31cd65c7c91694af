#include "agent/BrokerSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "cli/PasswordInput.h"
#include "platform/system/SecureWipe.h"

namespace agent {
namespace {

constexpr int kMqttPort = 1883;
constexpr int kMqttsPort = 8883;
constexpr std::size_t kMaxPassword = 4096;

// At most five digits, so atoi cannot overflow; leading zeros pass, so "08883" gives 8883, while
// "0" and "65536" fail.
bool PortNumber(const std::string& text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  port = std::atoi(text.c_str());
  return port >= 1 && port <= 65535;
}

}  // namespace

BrokerSettings::~BrokerSettings() {
  SecureWipe(password);
}

bool ParseBrokerUrl(const std::string& text, BrokerUrl& url, std::string& error) {
  std::string rest;
  if (text.rfind("mqtt://", 0) == 0) {
    url.tls = false;
    rest = text.substr(7);
  } else if (text.rfind("mqtts://", 0) == 0) {
    url.tls = true;
    rest = text.substr(8);
  } else {
    error = "not a broker address (mqtt://HOST[:PORT] or mqtts://HOST[:PORT]): " + text;
    return false;
  }
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  url.port = url.tls ? kMqttsPort : kMqttPort;
  std::string port;
  if (!rest.empty() && rest.front() == '[') {  // [IPv6]:port
    const std::size_t close = rest.find(']');
    if (close == std::string::npos) {
      error = "a broker address with [ but no ]: " + text;
      return false;
    }
    url.host = rest.substr(1, close - 1);
    const std::string after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') {
        error = "text after the broker's host: " + text;
        return false;
      }
      port = after.substr(1);
      if (port.empty()) port = "-";
    }
  } else {
    const std::size_t colon = rest.find(':');
    url.host = rest.substr(0, colon);
    if (colon != std::string::npos) port = rest.substr(colon + 1);
    if (colon != std::string::npos && port.empty()) port = "-";
  }
  if (url.host.empty() || url.host.find_first_of("/?#@ ") != std::string::npos) {
    error = "no broker host (mqtt://HOST[:PORT]): " + text;
    return false;
  }
  if (!port.empty() && !PortNumber(port, url.port)) {
    error = "not a port number (1-65535) in the broker address: " + text;
    return false;
  }
  return true;
}

bool ReadBrokerSettings(const cli::Invocation& invocation, BrokerSettings& settings,
                        std::string& error, std::vector<std::string>& warnings) {
  if (!ParseBrokerUrl(invocation.Value("--broker"), settings.url, error)) return false;
  settings.user = invocation.Value("--broker-user");
  settings.caFile = invocation.Value("--ca-file");
  if (!settings.caFile.empty() && !settings.url.tls)
    warnings.push_back("--ca-file is for mqtts:// only; the connection is not encrypted");
  // A password file wins over LANORIX_BROKER_PASSWORD; only its first line is read, and the '\r'
  // of a CRLF file is removed.
  if (invocation.Has("--broker-password-file")) {
    const std::string path = invocation.Value("--broker-password-file");
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      error = "the broker password file cannot be read: " + path + ": " + std::strerror(errno);
      return false;
    }
    std::getline(file, settings.password);
    if (!settings.password.empty() && settings.password.back() == '\r')
      settings.password.pop_back();
    if (settings.password.size() > kMaxPassword) {
      error = "the broker password in " + path + " is longer than 4096 bytes";
      return false;
    }
    // Even an empty first line or an empty file counts as a given password.
    settings.hasPassword = true;
    const std::string warning = cli::ReadableByOthersWarning(path);
    if (!warning.empty()) warnings.push_back(warning);
  } else if (const char* variable = std::getenv("LANORIX_BROKER_PASSWORD")) {
    settings.password = variable;
    settings.hasPassword = true;
  }
  // Checked for both sources, after either one has set hasPassword.
  if (settings.hasPassword && settings.user.empty()) {
    error = "a broker password without --broker-user";
    return false;
  }
  return true;
}

void Say(const std::string& text) {
  std::fprintf(stderr, "lanorix: %s\n", text.c_str());
}

// Warnings are said even when reading fails, and they come before the error.
bool ReadBrokerSettingsSaid(const cli::Invocation& invocation, BrokerSettings& settings) {
  std::string error;
  std::vector<std::string> warnings;
  const bool read = ReadBrokerSettings(invocation, settings, error, warnings);
  for (const std::string& warning : warnings) Say(warning);
  if (!read) Say(error);
  return read;
}

}  // namespace agent
