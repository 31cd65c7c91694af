// What every subcommand that changes devices does, in this order: every input checked and the
// password read (unless it is a dry run: the command log can be written, the undo plan has a
// place, the password is there; else nothing is sent); a discovery (its request sent
// --retries more times early on, ended as DiscoveryOptions.h says); the plan made from what it
// listed and checked; then either the outcome of a refusal (status 65) or of a dry run, or the
// undo plan written (nothing is sent without it: status 74), the plan run (PlanRun) and its
// outcome. Data goes to standard output (OutcomeText), messages to standard error, every
// datagram and result to the command log. A signal that ends the program stops the run where
// it stands and prints what it did.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/EngineHost.h"
#include "cli/OutcomeText.h"
#include "engine/CommandLog.h"
#include "engine/PlanRun.h"

namespace cli {

class ChangeSession : private DeviceObserver, private RunProgress {
 public:
  ChangeSession(const ChangeSession&) = delete;
  ChangeSession& operator=(const ChangeSession&) = delete;

  // Runs it all on the installed event loop; returns the exit status.
  int Run();

 protected:
  // undoable: an undo plan is written before anything is sent (not for a reset).
  ChangeSession(const Invocation& invocation, bool undoable);
  ~ChangeSession();

  // What the subcommand makes of the devices the discovery listed.
  struct Made {
    PlanCheck check;
    // >= 0: the subcommand ends here with this status (a target nobody answers for, or that
    // several share), after its messages and rows are given.
    int status = -1;
    std::vector<std::string> messages;
    std::vector<DeviceOutcome> rows;
  };
  virtual Made MakePlan(const DeviceEngine& engine) = 0;
  // Where the plan's lines come from, for the messages ("plan.csv"); empty for a target.
  virtual std::string Source() const { return {}; }
  // True when no device will need the common password (each plan line has its own).
  virtual bool EveryLineHasItsPassword() const { return false; }

  const Invocation& m_invocation;

 private:
  // DeviceObserver
  void OnDiscoveryEnded(std::uint64_t lost) override;
  void OnPortUnavailable(const std::string& message) override;
  void OnCommandLogFailed(const std::string& why) override;
  // RunProgress
  void OnRunChecking(int discovery, int most) override;
  bool OnRunOutcomesChanged() override;
  void OnRunFinished() override;

  // Before the first discovery: the log, the undo plan's place and the password. -1 when the
  // run goes on, else its exit status (said on standard error; nothing was sent).
  int CheckInputs();
  bool PlaceUndo();
  // A message that is not an error: --quiet silences it.
  void Note(const std::string& text) const;
  void OnHostTimer();
  void Proceed();
  bool WriteUndo();
  void LogOutcomes(const std::vector<DeviceOutcome>& rows);
  // seen: what each device was seen showing after the run (OutcomeText's after_*).
  void Print(const std::vector<DeviceOutcome>& rows,
             const std::vector<std::optional<ShownValues>>& seen = {});
  void Finish(int status);

  bool m_undoable;
  std::string m_undoPath;
  bool m_undoReserved = false;  // made new and empty before the discovery
  bool m_undoWritten = false;
  std::string m_password;  // the common one, read before the discovery; wiped
  bool m_havePassword = false;
  std::unique_ptr<EngineHost> m_host;
  CommandLog m_log;
  std::unique_ptr<PlanRun> m_run;
  bool m_planned = false;
  bool m_finished = false;
  bool m_interrupted = false;
  bool m_writeFailed = false;
  bool m_undoFailed = false;  // a rewrite of the undo plan failed: the run stopped
  bool m_logFailed = false;   // the command log failed during the run: the run stopped
  int m_status = kExitOk;
};

}  // namespace cli
