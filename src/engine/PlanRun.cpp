#include "engine/PlanRun.h"

#include <algorithm>
#include <cstring>

#include "engine/DeviceEngine.h"

namespace {

std::string Joined(const std::vector<std::string>& sentences) {
  std::string text;
  for (const std::string& s : sentences) {
    if (!text.empty()) text += "; ";
    text += s;
  }
  return text;
}

std::string WithWarnings(std::string detail, const PlannedDevice& device) {
  const std::string warnings = Joined(device.warnings);
  if (warnings.empty()) return detail;
  return detail.empty() ? warnings : detail + "; " + warnings;
}

DeviceOutcome OutcomeOf(const PlannedDevice& device, Outcome result, std::string detail) {
  DeviceOutcome o;
  o.device = device;
  if (o.device.password) SecureWipe(*o.device.password);
  o.device.password.reset();
  o.result = result;
  o.detail = WithWarnings(std::move(detail), device);
  if (!device.before.heardBy.empty()) o.interfaceName = device.before.heardBy.front().name;
  return o;
}

}  // namespace

const char* OutcomeCode(Outcome outcome) {
  switch (outcome) {
    case Outcome::Verified:
      return "verified";
    case Outcome::NotConfirmed:
      return "not-confirmed";
    case Outcome::NotFound:
      return "not-found";
    case Outcome::Unchanged:
      return "unchanged";
    case Outcome::WouldChange:
      return "would-change";
    case Outcome::Refused:
      return "refused";
    case Outcome::NotSent:
      return "not-sent";
  }
  return "refused";
}

std::vector<DeviceOutcome> DryRunOutcomes(const PlanCheck& check) {
  std::vector<DeviceOutcome> outcomes;
  for (const PlannedDevice& d : check.devices)
    outcomes.push_back(OutcomeOf(d, d.Changes() ? Outcome::WouldChange : Outcome::Unchanged, {}));
  return outcomes;
}

std::vector<DeviceOutcome> RefusedOutcomes(const PlanCheck& check) {
  std::vector<DeviceOutcome> outcomes;
  for (const PlannedDevice& d : check.devices)
    outcomes.push_back(OutcomeOf(
        d, Outcome::Refused,
        d.refusal.empty() ? "nothing sent: another line of the plan is refused" : d.refusal));
  return outcomes;
}

PlanRun::PlanRun(DeviceEngine& engine, RunTimer& timer, RunProgress& progress,
                 std::vector<PlannedDevice> devices, RunSettings settings)
    : m_engine(engine), m_timer(timer), m_progress(progress), m_settings(settings) {
  for (PlannedDevice& d : devices) {
    DeviceOutcome o = OutcomeOf(d, d.Changes() ? Outcome::NotConfirmed : Outcome::Unchanged,
                                d.Changes() ? "not sent" : "");
    o.device.password = std::move(d.password);  // kept until its datagrams are made
    m_outcomes.push_back(std::move(o));
  }
  // Rounds: every device's first datagram, then every second one ...
  for (std::size_t round = 0;; ++round) {
    bool any = false;
    for (std::size_t k = 0; k < m_outcomes.size(); ++k) {
      const std::vector<BYTE>& commands = m_outcomes[k].device.commands;
      if (round < commands.size()) {
        m_queue.push_back(Step{k, commands[round]});
        any = true;
      }
    }
    if (!any) break;
  }
  m_sentCount.assign(m_outcomes.size(), 0);
  m_refused.assign(m_outcomes.size(), false);
  m_pending.assign(m_outcomes.size(), false);
}

PlanRun::~PlanRun() {
  // Quietly: the progress may be gone already.
  if (m_phase != Phase::Done && m_phase != Phase::Ready) {
    m_timer.StopRunTimer();
    m_engine.SetMaxRate(m_oldMaxRate);
    m_engine.SetDiscoveryInterfaces(m_oldInterfaces);
  }
  WipePasswords();
  m_engine.SetChangeListener(nullptr);
}

void PlanRun::WipePasswords() {
  SecureWipe(m_password);
  for (DeviceOutcome& o : m_outcomes) {
    if (o.device.password) SecureWipe(*o.device.password);
    o.device.password.reset();
  }
}

void PlanRun::Start(std::string password) {
  m_password = std::move(password);
  SecureWipe(password);  // a short string's move copies its bytes
  m_oldMaxRate = m_engine.MaxRate();
  m_oldInterfaces = m_engine.DiscoveryInterfaces();
  m_engine.SetMaxRate(m_settings.maxRate);
  m_engine.SetChangeListener(this);
  m_phase = Phase::Sending;
  SendNext();
}

void PlanRun::OnTimer() {
  m_timer.StopRunTimer();
  switch (m_phase) {
    case Phase::Sending:
      SendNext();
      break;
    case Phase::Settling:
      Discover();
      break;
    case Phase::Checking:
      if (m_repeatsLeft > 0 && m_engine.RequestAgain() && --m_repeatsLeft > 0)
        m_timer.StartRunTimer(kRepeatMs);
      break;
    default:
      break;
  }
}

void PlanRun::SendNext() {
  // Steps of a device that was refused are passed over.
  while (m_next < m_queue.size() && m_refused[m_queue[m_next].device]) ++m_next;
  if (m_next >= m_queue.size()) {
    Settle();
    return;
  }
  const Step step = m_queue[m_next++];
  DeviceOutcome& o = m_outcomes[step.device];
  const PlannedDevice& d = o.device;
  const std::string& password = d.password ? *d.password : m_password;
  DEVICE_PACKET packet =
      step.command == DEVICE_CMD_SET_MAC ? MakeSetMacCommand(d.before.ip, d.mac, password)
      : step.command == DEVICE_CMD_SOFT_RESET || step.command == DEVICE_CMD_FIRMWARE_UPDATE
          ? MakeDeviceCommand(step.command, d.before.mac, password)
          // After a set-MAC, the device answers to its new MAC address.
          : MakeSetAddressCommand(step.command, d.ip, d.mask, d.gateway, d.mac, password);
  const DeviceEngine::SendResult result = m_engine.Send(packet, d.before);
  if (result == DeviceEngine::SendResult::NoSocket) {
    m_socketFailed = true;
    Finish();
    return;
  }
  if (result == DeviceEngine::SendResult::Refused) {
    // Its interface went down or away: it gets nothing more.
    const DeviceEngine::Route route = m_engine.RouteTo(d.before);
    m_refused[step.device] = true;
    o.result = m_sentCount[step.device] > 0 ? Outcome::NotConfirmed : Outcome::Refused;
    o.detail = WithWarnings(
        m_sentCount[step.device] > 0 ? "partly sent, then refused: " + route.why : route.why, d);
  } else {
    ++m_sentCount[step.device];
  }
  m_progress.OnRunSent(m_next, m_queue.size());
  if (m_next >= m_queue.size()) {
    Settle();
    return;
  }
  // The engine paces too; the timer keeps the event loop turning meanwhile.
  m_timer.StartRunTimer(
      m_settings.maxRate == 0 ? 0 : (1000 + m_settings.maxRate - 1) / m_settings.maxRate);
}

ExpectedChange PlanRun::ExpectedOf(std::size_t device) const {
  const PlannedDevice& d = m_outcomes[device].device;
  ExpectedChange c;
  c.toldByAsker = true;
  c.kind = d.kind;
  c.before = d.before;
  if (d.kind == ChangeKind::Mac) {
    std::memcpy(c.mac, d.mac, 6);
    const bool addresses = std::memcmp(d.ip, d.before.ip, 4) != 0 ||
                           std::memcmp(d.mask, d.before.mask, 4) != 0 ||
                           std::memcmp(d.gateway, d.before.gateway, 4) != 0;
    if (!addresses) return c;
    c.alsoAddresses = true;
  }
  std::memcpy(c.ip, d.ip, 4);
  std::memcpy(c.mask, d.mask, 4);
  std::memcpy(c.gateway, d.gateway, 4);
  return c;
}

void PlanRun::Settle() {
  SecureWipe(m_password);
  bool any = false;
  bool longer = false;
  for (std::size_t k = 0; k < m_outcomes.size(); ++k) {
    DeviceOutcome& o = m_outcomes[k];
    if (o.device.password) SecureWipe(*o.device.password);
    o.device.password.reset();
    if (m_sentCount[k] == 0 || m_refused[k]) continue;
    m_engine.ExpectChange(ExpectedOf(k));
    m_pending[k] = true;
    o.detail = WithWarnings("sent, not yet checked", o.device);
    any = true;
    longer = longer || o.device.kind != ChangeKind::Address;
  }
  if (!any) {
    Finish();
    return;
  }
  m_phase = Phase::Settling;
  m_timer.StartRunTimer(longer ? kDeviceSettleMs : kAddressSettleMs);
}

void PlanRun::Discover() {
  // On the interfaces that heard the devices changed.
  std::vector<int> interfaces;
  for (std::size_t k = 0; k < m_outcomes.size(); ++k) {
    if (!m_pending[k]) continue;
    for (const DeviceOrigins::Origin& origin : m_outcomes[k].device.before.heardBy)
      if (origin.index > 0 &&
          std::find(interfaces.begin(), interfaces.end(), origin.index) == interfaces.end())
        interfaces.push_back(origin.index);
  }
  m_engine.SetDiscoveryInterfaces(interfaces);
  m_phase = Phase::Checking;
  ++m_discoveries;
  m_progress.OnRunChecking(m_discoveries, m_settings.retries + 1);
  const bool started = m_engine.Refresh();
  m_repeatsLeft = m_settings.retries;
  if (started && m_repeatsLeft > 0) m_timer.StartRunTimer(kRepeatMs);
  if (!started) {
    m_socketFailed = true;
    for (std::size_t k = 0; k < m_outcomes.size(); ++k)
      if (m_pending[k])
        m_outcomes[k].detail =
            WithWarnings("sent, not checked: no discovery could run", m_outcomes[k].device);
    Finish();
  }
}

void PlanRun::OnChangesChecked(const std::vector<CheckedChange>& checked) {
  if (m_phase != Phase::Settling && m_phase != Phase::Checking) return;
  bool anyNotFound = false;
  for (const CheckedChange& c : checked) {
    for (std::size_t k = 0; k < m_outcomes.size(); ++k) {
      DeviceOutcome& o = m_outcomes[k];
      if (!m_pending[k] || c.change.kind != o.device.kind ||
          std::memcmp(c.change.before.mac, o.device.before.mac, 6) != 0)
        continue;
      switch (c.result) {
        case ChangeResult::Verified:
          o.result = Outcome::Verified;
          o.detail = WithWarnings({}, o.device);
          m_pending[k] = false;
          break;
        case ChangeResult::NotConfirmed:
          o.result = Outcome::NotConfirmed;
          o.detail = WithWarnings(c.detail, o.device);
          m_pending[k] = false;
          break;
        case ChangeResult::NotFound:
          o.result = Outcome::NotFound;
          o.detail = WithWarnings("no answer in " + std::to_string(m_discoveries) +
                                      (m_discoveries == 1 ? " discovery" : " discoveries"),
                                  o.device);
          anyNotFound = true;
          break;
      }
      break;
    }
  }
  if (anyNotFound && m_discoveries <= m_settings.retries) {
    for (std::size_t k = 0; k < m_outcomes.size(); ++k)
      if (m_pending[k]) m_engine.ExpectChange(ExpectedOf(k));
    // The next discovery starts from the host's loop, not from inside this one's end.
    m_phase = Phase::Settling;
    m_timer.StartRunTimer(1);
    return;
  }
  std::fill(m_pending.begin(), m_pending.end(), false);
  Finish();
}

void PlanRun::Stop() {
  if (m_phase == Phase::Done) return;
  for (std::size_t k = 0; k < m_outcomes.size(); ++k) {
    DeviceOutcome& o = m_outcomes[k];
    if (m_pending[k]) {
      o.result = Outcome::NotConfirmed;
      o.detail = WithWarnings("sent, not checked: interrupted", o.device);
    } else if (o.result == Outcome::NotConfirmed && !m_refused[k]) {
      const char* what = m_sentCount[k] == 0 ? "interrupted"
                         : m_sentCount[k] < o.device.commands.size()
                             ? "partly sent: interrupted"
                             : "sent, not checked: interrupted";
      // Nothing went to it: it is known to be as it was.
      if (m_sentCount[k] == 0) o.result = Outcome::NotSent;
      o.detail = WithWarnings(what, o.device);
    }
  }
  std::fill(m_pending.begin(), m_pending.end(), false);
  Finish();
}

void PlanRun::Finish() {
  m_timer.StopRunTimer();
  WipePasswords();
  if (m_phase != Phase::Ready) {
    m_engine.SetMaxRate(m_oldMaxRate);
    m_engine.SetDiscoveryInterfaces(m_oldInterfaces);
  }
  m_engine.SetChangeListener(nullptr);
  m_phase = Phase::Done;
  m_progress.OnRunFinished();
}
