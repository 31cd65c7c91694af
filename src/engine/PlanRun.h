// Carries out a checked plan on the device engine, without windows: each device's datagrams
// out of the interface that heard it, paced; then a discovery request on those interfaces
// every kProbeMs, the replies of each round judged for every changed device by the identity it
// must have afterwards (ChangeEvidence.h). The check ends as soon as every device has its
// answer, or at its bound (the settle time and `retries` + 1 discovery steps) for those still
// missing. The window's Assign Addresses and the command line's apply run the same.
//
// Datagrams go device after device in the order the check chose (SendOrder.h), each device's
// back to back at the pace asked: an interruption leaves a device finished or untouched. The
// run keeps one timer of its host's (RunTimer) for the pace, the wait
// before a check and the next discovery.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ChangeEvidence.h"
#include "engine/ChangeListener.h"
#include "engine/PlanCheck.h"

class DeviceEngine;

// Command datagrams a second when none is asked for. Every device of a segment takes in every
// broadcast, its own or not, and a small one (a few frames of receive buffer, settings written
// to flash in tens of milliseconds) must never find them queued: a tenth of a second between
// two leaves it ample time, and a box of fifty devices still takes only seconds.
constexpr unsigned kDefaultMaxRate = 10;
// Discoveries after the first that look for a changed device which did not answer.
constexpr int kDefaultRetries = 2;
// Before the first check: an address change is given as long as the window gives it, a new MAC
// address, a reset or a firmware switch (which may restart the device) longer.
constexpr unsigned kAddressSettleMs = 2000;
constexpr unsigned kDeviceSettleMs = 5000;
// Within a discovery, the request goes again this often, `retries` times (a request or reply
// lost on the way gets another chance at no cost: the discovery window is open anyway).
constexpr unsigned kRepeatMs = 1000;
// The check's rounds: one request each (a reset's two), the replies until the next.
constexpr unsigned kProbeMs = 500;
// What one retry adds to the check's bound.
constexpr unsigned kCheckStepMs = 5000;

// What a run, a dry run or a refusal says of each device, and what it proves:
//   verified           the device, by the identity it must have now, was seen showing every
//                      changed value (a reset: silent, then answering again)
//   not-confirmed      sent; seen, but not showing the change (the reason says what it showed)
//   not-found          sent; not seen since by the identity it must have
//   ambiguous          sent; replies for that identity disagree: more than one device answers
//   sent-unverifiable  sent; nothing the device shows can prove it took it
//   not-sent           nothing went to it (the run was stopped first)
//   unchanged, would-change (a dry run), refused: nothing was sent
enum class Outcome {
  Verified,
  NotConfirmed,
  NotFound,
  Unchanged,
  WouldChange,
  Refused,
  Ambiguous,
  SentUnverifiable,
  NotSent
};

// "verified", "not-confirmed", "not-found", "unchanged", "would-change", "refused",
// "ambiguous", "sent-unverifiable", "not-sent".
const char* OutcomeCode(Outcome outcome);

struct DeviceOutcome {
  PlannedDevice device;  // its password gone
  Outcome result = Outcome::Unchanged;
  std::string detail;  // why, what it shows instead, and the plan's warnings
  // What its last reply after the send showed (ip, mask, gateway, mac, name, model); seen:
  // there was one.
  bool seen = false;
  DeviceTarget now;
  // A datagram went to it, or was about to: the undo plan covers it from then on.
  bool touched = false;
  // The interface that heard it (and that its datagrams left by); empty when not known.
  std::string interfaceName;
};

// A plan that is not carried out: each device would-change or unchanged (a dry run), or each
// refused, with its own reason or that another line was refused.
std::vector<DeviceOutcome> DryRunOutcomes(const PlanCheck& check);
std::vector<DeviceOutcome> RefusedOutcomes(const PlanCheck& check);

// The datagram of a device's command at index, named by what the device shows once the
// commands before it took.
DEVICE_PACKET DatagramOf(const PlannedDevice& device, std::size_t index,
                         const std::string& password);

class RunTimer {
 public:
  // Starting the running timer restarts it.
  virtual void StartRunTimer(unsigned ms) = 0;
  virtual void StopRunTimer() = 0;

 protected:
  ~RunTimer() = default;
};

class RunProgress {
 public:
  virtual void OnRunSent(std::size_t sent, std::size_t total) {
    (void)sent;
    (void)total;
  }
  // A discovery that checks the changes started: the first is 1.
  virtual void OnRunChecking(int discovery, int most) {
    (void)discovery;
    (void)most;
  }
  // Outcomes() changed: a device is about to get its first datagram (touched), or the run
  // judged or stopped. False before a datagram: the run stops there (the way back could not
  // be written), the device not-sent.
  virtual bool OnRunOutcomesChanged() { return true; }
  // Outcomes() is complete.
  virtual void OnRunFinished() {}

 protected:
  ~RunProgress() = default;
};

struct RunSettings {
  unsigned maxRate = kDefaultMaxRate;
  int retries = kDefaultRetries;
};

class PlanRun final : private ChangeListener {
 public:
  // devices: CheckPlan's, none refused. engine, timer and progress outlive the run.
  PlanRun(DeviceEngine& engine, RunTimer& timer, RunProgress& progress,
          std::vector<PlannedDevice> devices, RunSettings settings = {});
  ~PlanRun();
  PlanRun(const PlanRun&) = delete;
  PlanRun& operator=(const PlanRun&) = delete;

  // Sends the first datagram now, the others on the timer. password: for the devices without
  // one of their own; wiped when the last datagram has gone.
  void Start(std::string password);
  // The host's run timer expired.
  void OnTimer();
  // Ends the run where it stands (the program was interrupted): nothing more is sent or checked;
  // what was sent and not yet checked is not-confirmed, what was not sent not-sent.
  void Stop();
  // Asks the run to stop at its next step (safe from within a send: the command log failed,
  // a signal came): nothing more is sent; Stop follows on the timer, at once when idle.
  void RequestStop();
  bool StopRequested() const { return m_stopRequested; }

  bool Finished() const { return m_phase == Phase::Done; }
  // The socket could not be made to send or to discover (the observer heard the port message).
  bool SocketFailed() const { return m_socketFailed; }
  std::size_t DatagramsSent() const { return m_next; }
  std::size_t DatagramCount() const { return m_queue.size(); }
  const std::vector<DeviceOutcome>& Outcomes() const { return m_outcomes; }
  // Whether any datagram went to the device of Outcomes()[device].
  bool SentTo(std::size_t device) const { return m_sentCount.at(device) != 0; }

 private:
  enum class Phase { Ready, Sending, Checking, Done };
  struct Step {
    std::size_t device;
    std::size_t index;  // into its commands
  };

  void SendNext();
  void Settle();
  void Probe();
  int MostRounds() const;
  void OnChangesChecked(const std::vector<CheckedChange>& checked) override;
  void OnReplyHeard(const BYTE reply[DEVICE_PACKET_SIZE]) override;
  static Outcome OutcomeOfVerdict(Verdict verdict);
  void Judge(std::size_t device);
  void Conclude();
  void Finish();
  void WipePasswords();

  DeviceEngine& m_engine;
  RunTimer& m_timer;
  RunProgress& m_progress;
  RunSettings m_settings;
  std::vector<DeviceOutcome> m_outcomes;
  std::vector<Step> m_queue;
  std::size_t m_next = 0;
  std::vector<std::size_t> m_sentCount;  // datagrams that went to it
  std::vector<bool> m_refused;           // its interface could not be used: it gets nothing more
  std::vector<bool> m_pending;           // being checked
  std::vector<std::unique_ptr<ChangeEvidence>> m_evidence;
  std::string m_password;
  Phase m_phase = Phase::Ready;
  int m_rounds = 0;
  bool m_resets = false;  // a reset is checked: its silence is looked for
  bool m_longer = false;  // a change that may restart its device
  bool m_socketFailed = false;
  bool m_stopRequested = false;
  unsigned m_oldMaxRate = 0;
  std::vector<int> m_oldInterfaces;
};
