// The command log: every datagram that changes a device, and every outcome of a change, one
// JSON object a line, appended to ${XDG_STATE_HOME:-~/.local/state}/lanorix/commands.jsonl
// (the folder made 0700, the file 0600). A password is never written: the datagrams it gets
// have theirs wiped already.
//
//   {"time":"2026-12-13T10:00:00Z","run":"5f0c9a1e2b7d4c83","event":"sent","interface":"eth0",
//    "command":"set-ip","target":{"name":..,"mac":..,"ip":..},
//    "old":{"ip","mask","gateway","mac"},"new":{"ip","mask","gateway","mac"},"result":"sent"}
//
// run is the same on every line of one run (one command line, one window's session). event is
// "run" (a run begins, with "detail"), "sent" (result "sent", or "failed" when the system did
// not take it), "refused" (result "refused", with "detail"), "checked" (a window's change:
// result "verified", "not-confirmed" or "not-found", with "detail" and "now": what the device
// shows) or "outcome" (a plan's run: one line per device at its end, with the run's result and
// "detail", and "now" when the device was seen). Each line is whole or absent: a write cut
// short (a full disk) is taken back, and a line left unfinished by another program is ended
// before the next.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ChangeCheck.h"
#include "engine/DeviceObserver.h"

struct DeviceOutcome;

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
  // A run begins: what it is ("apply plan.csv"). Written before anything is sent, so that a
  // log that cannot be written is known before the first datagram.
  bool Began(const std::string& what);
  // A device's final outcome in a plan's run (refusals and not-found too).
  bool Outcome(const DeviceOutcome& outcome);
  // A run refused before any device was chosen (a target several devices share).
  bool RefusedRun(const std::string& why);
  const std::string& RunId() const { return m_runId; }
  // The lines from here on belong to a new run.
  void NewRun();
  const std::string& Error() const { return m_error; }

  // The command of a datagram as the log and the outputs name it ("set-ip", "set-mask",
  // "set-gateway", "set-mac", "reset", "firmware-mode").
  static const char* CommandName(BYTE command);

 private:
  bool Append(const std::string& line);

  std::string m_path;
  std::string m_error;
  std::string m_runId;
  std::uint64_t m_runCount = 0;
};
