/*
 * Drives one device-changing subcommand from its inputs to its exit status, while subclasses
 * supply the plan through MakePlan, Source and EveryLineHasItsPassword. Run checks the inputs,
 * builds the EngineHost, starts a discovery and hands control to the event loop. The engine calls
 * back through DeviceObserver, and the first ended discovery leads to Proceed, which either ends
 * at once or logs the start, writes an empty undo plan and starts a PlanRun. The run reports
 * through RunProgress, and each outcome change rewrites the undo plan. Finish keeps the first
 * status and exits the loop so Run can return it.
 */
#include "cli/ChangeSession.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "cli/DiscoveryOptions.h"
#include "cli/OutcomeText.h"
#include "cli/PasswordInput.h"
#include "cli/Signals.h"
#include "engine/PlanWriter.h"
#include "engine/StateFiles.h"
#include "export/ExportFile.h"
#include "text/RecordWriter.h"

namespace cli {
namespace {

// Messages quote device names off the network.
void Say(const std::string& text) {
  // Every message of this file passes through here, so each gets the program prefix and goes
  // through Neutralised.
  std::fprintf(stderr, "lanorix: %s\n", Neutralised(text).c_str());
}

std::string LinePrefix(const std::string& source, int line) {
  std::string prefix = source;
  if (line > 0)
    prefix += (prefix.empty() ? "" : ": ") + std::string("line ") + std::to_string(line);
  return prefix.empty() ? prefix : prefix + ": ";
}

// True when some device that changes has no password of its own, so the common one is needed.
bool NeedsCommonPassword(const PlanCheck& check) {
  for (const PlannedDevice& d : check.devices)
    if (d.Changes() && !d.password) return true;
  return false;
}

bool AnyChange(const PlanCheck& check) {
  for (const PlannedDevice& d : check.devices)
    if (d.Changes()) return true;
  return false;
}

int StatusOfPassword(PasswordInput::Status status) {
  switch (status) {
    case PasswordInput::Status::NoSource:
    case PasswordInput::Status::NoInput:
      return kExitUsage;
    case PasswordInput::Status::TooLong:
      return kExitRefused;
    case PasswordInput::Status::Interrupted:
      // An interruption by signal 2, for instance, gives 128 + 2 = 130.
      return ReceivedSignal() != 0 ? 128 + ReceivedSignal() : kExitInterrupted;
    default:
      return kExitCannotRun;
  }
}

}  // namespace

ChangeSession::ChangeSession(const Invocation& invocation, bool undoable)
    : m_invocation(invocation), m_undoable(undoable) {
  // The terminal is set up here, before any prompt, and the destructor restores echo on every path
  // out.
  QuietTerminalForPassword(invocation);
}

ChangeSession::~ChangeSession() {
  // The run is released before the host whose engine it was built with; the password is wiped on
  // every path out, early returns included.
  m_run.reset();
  m_host.reset();
  SecureWipe(m_password);
  RestoreTerminalEcho();
  // The name was taken for an undo plan that nothing needed: it is given back.
  if (m_undoReserved && !m_undoWritten) ::unlink(m_undoPath.c_str());
}

int ChangeSession::CheckInputs() {
  // A dry run sends no change: it needs no password, undo plan or log.
  if (m_invocation.Has("--dry-run")) return -1;
  if (const int error = CanAppendTo(m_log.Path()); error != 0) {
    Say("the command log " + m_log.Path() + " cannot be written: " + std::strerror(error) +
        "; nothing was sent");
    return kExitCannotWrite;
  }
  // The log is checked before the undo file is made, so a log that cannot be written leaves no new
  // file behind.
  if (m_undoable && !PlaceUndo()) return kExitCannotWrite;
  // When every line carries its own password nothing is read and m_havePassword stays false;
  // Proceed checks again once the plan shows which devices change.
  if (EveryLineHasItsPassword()) return -1;
  PasswordInput in = ReadPassword(m_invocation);
  for (const std::string& warning : in.warnings) Say("warning: " + warning);
  if (in.status != PasswordInput::Status::Read) {
    Say(in.error + "; nothing was sent");
    return StatusOfPassword(in.status);
  }
  // The swap leaves in holding m_password's earlier empty value rather than a second copy of the
  // password.
  m_password.swap(in.password);
  m_havePassword = true;
  return -1;
}

bool ChangeSession::PlaceUndo() {
  // Made now, new and empty: the name is this run's, and no file the user has is replaced.
  const std::string given = m_invocation.Value("--undo-file");
  // Without --undo-file the default file is made and its name written into m_undoPath; with it,
  // m_undoPath is set from the option whether or not creation worked.
  const int error =
      given.empty() ? CreateDefaultUndoFile(std::time(nullptr), m_undoPath) : CreateNewFile(given);
  if (!given.empty()) m_undoPath = given;
  if (error == 0) {
    m_undoReserved = true;
    return true;
  }
  // Three cases are told apart: no state folder at all, a given file that already exists, and any
  // other error with the path that was tried.
  if (given.empty() && m_undoPath.empty() && StateFolder().empty())
    Say("the undo plan has no place: neither XDG_STATE_HOME nor HOME is set (--undo-file "
        "FILE names one); nothing was sent");
  else if (error == EEXIST && !given.empty())
    Say("the undo plan cannot be written to " + given +
        ": it exists, and an undo plan never replaces a file (name a new one); nothing was sent");
  else
    Say("the undo plan cannot be written to " +
        (given.empty() ? StateFolder() + "/undo-TIME.csv" : given) + ": " + std::strerror(error) +
        "; nothing was sent");
  return false;
}

int ChangeSession::Run() {
  EventLoop* loop = AfxServices().loop;
  // Without an installed event loop nothing runs, not even the input checks.
  if (loop == nullptr) return kExitCannotRun;
  // Every input is checked, and the password read, before the first discovery.
  if (const int status = CheckInputs(); status >= 0) return status;
  // A signal that came while the password was being read ends the program here, before any
  // datagram.
  if (const int signal = ReceivedSignal(); signal != 0) {
    Say("interrupted: nothing was sent");
    return 128 + signal;
  }
  DeviceObserver& observer = *this;
  m_host = std::make_unique<EngineHost>(observer);
  DeviceEngine& engine = m_host->Engine();
  engine.SetCommandLog(&m_log);
  m_host->OnRunTimer([this] { OnHostTimer(); });
  engine.SetDiscoveryTiming(DiscoveryTimingOf(m_invocation));
  if (ProgressWanted(m_invocation)) m_host->ShowProgress();
  // The port message was said; nothing was sent.
  if (!engine.Refresh()) return kExitCannotRun;
  // Blocks until Finish exits the loop or a signal ends it; everything from the discovery to the
  // run's end happens in callbacks.
  const int status = loop->Run();
  const int signal = ReceivedSignal();
  // A signal that arrives after Finish still takes the interrupted path below.
  if (m_finished && signal == 0) return m_status;
  if (!m_finished) {
    // Ended by a signal: sending stops, and what was sent and what is known of it is told.
    m_interrupted = true;
    if (m_run) {
      m_run->Stop();
      Say("interrupted: sending stopped; what was sent is in the undo plan and the command log");
      Print(m_run->Outcomes());
    } else {
      Say("interrupted: nothing was sent");
    }
  }
  // ExitStatusOf gets 128 plus the signal number, such as 143 for signal 15, in place of the
  // loop's own status.
  return ExitStatusOf(RunEnd::Interrupted, {}, signal != 0 ? 128 + signal : status);
}

void ChangeSession::Note(const std::string& text) const {
  if (!m_invocation.Has("--quiet")) Say(text);
}

void ChangeSession::OnHostTimer() {
  if (m_run) {
    m_run->OnTimer();
    return;
  }
  // A tick that comes before any run exists stops the timer; once a run exists, the ticks drive
  // it.
  m_host->StopRunTimer();
}

void ChangeSession::OnPortUnavailable(const std::string& message) {
  Say(message);
  // A run tells it as its socket failing.
  if (!m_run) Finish(kExitCannotRun);
}

void ChangeSession::OnCommandLogFailed(const std::string& why) {
  Say("the command log cannot be written: " + why);
  // Nothing more goes unrecorded.
  if (m_run && !m_run->Finished()) {
    // Only a run that is still going is stopped; m_logFailed makes OnRunFinished end with
    // kExitCannotWrite.
    m_logFailed = true;
    m_run->RequestStop();
  }
}

void ChangeSession::LogOutcomes(const std::vector<DeviceOutcome>& rows) {
  for (const DeviceOutcome& row : rows)
    if (!m_log.Outcome(row)) {
      Say("the command log cannot be written: " + m_log.Error());
      // Stops at the first row the log refuses, so the error is said once.
      return;
    }
}

void ChangeSession::OnDiscoveryEnded(std::uint64_t lost) {
  if (lost > 0) Say(DeviceEngine::LostRepliesMessage(lost));
  // Only the first ended discovery makes the plan; later discoveries are the run's checks, and
  // none counts after Finish.
  if (m_planned || m_finished) return;
  m_planned = true;
  // The discoveries that check the changes keep the run's own timing.
  m_host->Engine().SetDiscoveryTiming(DiscoveryTiming::Window());
  m_host->StopRunTimer();
  Proceed();
}

void ChangeSession::Proceed() {
  DeviceEngine& engine = m_host->Engine();
  Made made = MakePlan(engine);
  for (const std::string& message : made.messages) Say(message);
  if (made.status >= 0) {
    LogOutcomes(made.rows);
    // A refusal with no rows is still recorded in the log, with its messages joined: "a" and "b"
    // give "a; b".
    if (made.rows.empty() && made.status == kExitRefused) {
      std::string why;
      for (const std::string& message : made.messages) why += (why.empty() ? "" : "; ") + message;
      m_log.RefusedRun(why);
    }
    if (!made.rows.empty()) Print(made.rows);
    Finish(made.status);
    return;
  }
  const PlanCheck& check = made.check;
  for (const PlannedDevice& d : check.devices)
    for (const std::string& warning : d.warnings)
      Say(LinePrefix(Source(), d.line) + "warning: " + warning);
  if (check.Refused()) {
    for (const std::string& refusal : check.refusals)
      Say((Source().empty() ? "" : Source() + ": ") + refusal);
    Say("refused: nothing was sent");
    const std::vector<DeviceOutcome> rows = RefusedOutcomes(check);
    LogOutcomes(rows);
    Print(rows);
    Finish(kExitRefused);
    return;
  }
  // A dry run, or a plan in which no device changes, prints its outcomes without touching the log
  // or the undo plan.
  if (m_invocation.Has("--dry-run") || !AnyChange(check)) {
    const std::vector<DeviceOutcome> rows = DryRunOutcomes(check);
    Print(rows);
    Finish(ExitStatusOf(RunEnd::Done, rows));
    return;
  }
  // Reached only when CheckInputs skipped the read because every line was to carry its own
  // password.
  if (NeedsCommonPassword(check) && !m_havePassword) {
    // Each line was to bring its own; a line without one is no line to send blindly.
    Say("no device password for every device; nothing was sent");
    Finish(kExitUsage);
    return;
  }
  // Nothing is sent that the log cannot record.
  std::string what = m_invocation.command;
  // The log's start names the command and its operands, such as "apply plan.csv".
  for (const std::string& word : m_invocation.operands) what += " " + word;
  if (!m_log.Began(what)) {
    SecureWipe(m_password);
    Say("the command log cannot be written: " + m_log.Error() + "; nothing was sent");
    Finish(kExitCannotWrite);
    return;
  }
  // The undo plan is written after the log's start and before the run exists; each failure wipes
  // the password before finishing.
  if (m_undoable && !WriteUndo()) {
    SecureWipe(m_password);
    Finish(kExitCannotWrite);
    return;
  }
  RunSettings settings;
  settings.maxRate = m_invocation.Number("--max-rate", kDefaultMaxRate);
  settings.retries = static_cast<int>(m_invocation.Number("--retries", kDefaultRetries));
  RunProgress& progress = *this;
  m_run = std::make_unique<PlanRun>(engine, *m_host, progress, check.devices, settings);
  // The password moves into the run; the wipe that follows clears whatever the moved-from string
  // still holds.
  m_run->Start(std::move(m_password));
  SecureWipe(m_password);
}

bool ChangeSession::WriteUndo() {
  const std::string& path = m_undoPath;
  // Nothing is changed yet: the plan undoes nothing until a device is about to get a datagram
  // (OnRunOutcomesChanged rewrites it whole).
  if (const int error = WriteWholeFile(path, WritePlan(UndoEntries(std::vector<DeviceOutcome>{})));
      error != 0) {
    Say("the undo plan cannot be written to " + path + ": " + std::strerror(error) +
        "; nothing was sent");
    return false;
  }
  m_undoWritten = true;
  Note("undo plan: " + path + " (lanorix apply " + path + " puts the devices back)");
  return true;
}

bool ChangeSession::OnRunOutcomesChanged() {
  // There is nothing to rewrite for a command that is not undoable, without a path, or before the
  // run exists.
  if (!m_undoable || m_undoPath.empty() || !m_run) return true;
  const int error = WriteWholeFile(m_undoPath, WritePlan(UndoEntries(m_run->Outcomes())));
  if (error == 0) return true;
  // The error is said once however many rewrites fail, yet every failure returns false.
  if (!m_undoFailed)
    Say("the undo plan cannot be written to " + m_undoPath + ": " + std::strerror(error) +
        "; nothing more is sent");
  m_undoFailed = true;
  return false;
}

void ChangeSession::OnRunChecking(int discovery, int most) {
  Note("checking the devices: discovery " + std::to_string(discovery) + " of at most " +
       std::to_string(most));
}

void ChangeSession::OnRunFinished() {
  // After an interruption Run prints the outcomes itself, so this returns without printing.
  if (m_finished || m_interrupted) return;
  const std::vector<DeviceOutcome>& outcomes = m_run->Outcomes();
  // The last discovery of the run listed what each device shows now; none ran when the
  // socket failed.
  if (m_run->SocketFailed())
    Print(outcomes);
  else
    Print(outcomes, SeenAfterRun(outcomes, m_host->Engine().Devices()));
  // Order of precedence: a failed socket first, then a failed undo plan or log, else what the
  // outcomes give.
  Finish(m_run->SocketFailed()         ? kExitCannotRun
         : m_undoFailed || m_logFailed ? kExitCannotWrite
                                       : ExitStatusOf(RunEnd::Done, outcomes));
}

void ChangeSession::Print(const std::vector<DeviceOutcome>& rows,
                          const std::vector<std::optional<ShownValues>>& seen) {
  const std::string text = OutcomeText(rows, m_invocation.Format(), seen);
  // A reader that closed the pipe ends the program by SIGPIPE, as with any filter.
  const bool written =
      std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  // A short write or a failed flush sets m_writeFailed, which Finish turns into kExitCannotWrite
  // unless the status is kExitInterrupted.
  if (!written) {
    Say(std::string("the outcome could not be written: ") + std::strerror(errno));
    m_writeFailed = true;
  }
}

void ChangeSession::Finish(int status) {
  // Only the first call counts, so a later status never replaces an earlier one.
  if (m_finished) return;
  m_finished = true;
  m_status = m_writeFailed && status != kExitInterrupted ? kExitCannotWrite : status;
  m_host->StopRunTimer();
  // Exiting the loop with m_status makes loop->Run return inside Run.
  if (EventLoop* loop = AfxServices().loop) loop->Exit(m_status);
}

}  // namespace cli
