// How to reach the broker: --broker mqtt://HOST[:PORT] or mqtts://HOST[:PORT] (TLS, checked
// against --ca-file or the system's certificates), --broker-user NAME and its password from
// --broker-password-file FILE (its first line) or the variable LANORIX_BROKER_PASSWORD, never
// from the command line, where every user of the machine could read it.
#pragma once

#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace agent {

struct BrokerUrl {
  bool tls = false;
  std::string host;
  int port = 0;
};

// False, with what is wrong in error, for text that is no such address.
bool ParseBrokerUrl(const std::string& text, BrokerUrl& url, std::string& error);

struct BrokerSettings {
  BrokerUrl url;
  std::string user;
  std::string password;  // wiped by the destructor
  bool hasPassword = false;
  std::string caFile;  // empty: the system's certificates
  BrokerSettings() = default;
  BrokerSettings(const BrokerSettings&) = delete;
  BrokerSettings& operator=(const BrokerSettings&) = delete;
  ~BrokerSettings();
};

// From the command line and the environment. False with error (one line) when the address is
// bad or the password file cannot be read; warnings for a password file others may read.
bool ReadBrokerSettings(const cli::Invocation& invocation, BrokerSettings& settings,
                        std::string& error, std::vector<std::string>& warnings);

// A message of the broker's commands, one line on standard error.
void Say(const std::string& text);

// ReadBrokerSettings with its warnings and error said; false when the command cannot go on.
bool ReadBrokerSettingsSaid(const cli::Invocation& invocation, BrokerSettings& settings);

}  // namespace agent
