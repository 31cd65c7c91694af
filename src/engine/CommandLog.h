// The command log: every datagram that changes a device, and every outcome of a change, one
// JSON object a line, appended to ${XDG_STATE_HOME:-~/.local/state}/lanorix/commands.jsonl
// (the folder made 0700, the file 0600). A password is never written: the datagrams it gets
// have theirs wiped already.
//
//   {"time":"2026-12-13T10:00:00Z","event":"sent","interface":"eth0","command":"set-ip",
//    "target":{"name":..,"mac":..,"ip":..},"old":{"ip","mask","gateway","mac"},
//    "new":{"ip","mask","gateway","mac"},"result":"sent"}
//
// event is "sent" (result "sent", or "failed" when the system did not take it), "refused"
// (result "refused", with "detail") or "checked" (result "verified", "not-confirmed" or
// "not-found", with "detail" and "now": what the device shows).
#pragma once

#include <string>

#include "engine/ChangeCheck.h"
#include "engine/DeviceObserver.h"

class CommandLog final {
 public:
  // ${XDG_STATE_HOME:-$HOME/.local/state}/lanorix/commands.jsonl; empty when neither is set.
  static std::string DefaultPath();

  explicit CommandLog(std::string path = DefaultPath());
  const std::string& Path() const { return m_path; }

  // False when the line could not be appended; Error() says why.
  bool Sent(const CommandReport& report);
  bool Refused(const CommandReport& report);
  bool Checked(const CheckedChange& change);
  const std::string& Error() const { return m_error; }

  // The command of a datagram as the log and the outputs name it ("set-ip", "set-mask",
  // "set-gateway", "set-mac", "reset", "firmware-mode").
  static const char* CommandName(BYTE command);

 private:
  bool Append(const std::string& line);

  std::string m_path;
  std::string m_error;
};
