/*
 * Carries out a checked plan on the devices and judges what each one shows afterwards. The
 * constructor makes one DeviceOutcome per planned device and a queue of (device, command index)
 * steps sorted by sendRank. Start saves and sets the engine's rate and listener, then SendNext
 * sends one datagram per timer tick. When the queue is spent, Settle gives a ChangeEvidence to
 * each device that got datagrams and switches to Checking. Probe then runs a discovery each round
 * and OnReplyHeard feeds replies to the evidence, until every device is decided or MostRounds
 * passes. Conclude and Stop end in Finish, which puts back the engine settings, wipes passwords
 * and reports the outcomes; Done is final.
 */
#include "engine/PlanRun.h"

#include <algorithm>
#include <cstring>

#include "engine/DeviceEngine.h"
#include "protocol/AddressText.h"

namespace {

std::string Joined(const std::vector<std::string>& sentences) {
  std::string text;
  for (const std::string& s : sentences) {
    if (!text.empty()) text += "; ";
    text += s;
  }
  return text;
}

// Warnings follow the detail after "; ", or stand alone when the detail is empty.
std::string WithWarnings(std::string detail, const PlannedDevice& device) {
  const std::string warnings = Joined(device.warnings);
  if (warnings.empty()) return detail;
  return detail.empty() ? warnings : detail + "; " + warnings;
}

// The copy's password is wiped and dropped, so an outcome never carries it. The interface shown is
// the first one that heard the device.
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

// A line that restores a device no listed device answers for.
std::string NotFoundText(const PlannedDevice& device) {
  return "no device answers for " + MACAddressText(device.before.mac) + ": nothing sent to it";
}

}  // namespace

// Set-address datagrams carry the planned IP, mask and gateway whichever command they are.
// Example: commands [SET_MAC, SET_IP] give index 0, SET_MAC named by before.ip, and index 1,
// SET_IP named by the new d.mac.
DEVICE_PACKET DatagramOf(const PlannedDevice& d, std::size_t index, const std::string& password) {
  const BYTE command = d.commands[index];
  // Named by what the device shows once the datagrams before this one took.
  bool newMac = false;
  bool newIp = false;
  for (std::size_t k = 0; k < index; ++k) {
    newMac = newMac || d.commands[k] == DEVICE_CMD_SET_MAC;
    newIp = newIp || d.commands[k] == DEVICE_CMD_SET_IP;
  }
  if (command == DEVICE_CMD_SET_MAC)
    return MakeSetMacCommand(newIp ? d.ip : d.before.ip, d.mac, password);
  const BYTE* mac = newMac ? d.mac : d.before.mac;
  if (command == DEVICE_CMD_SOFT_RESET || command == DEVICE_CMD_FIRMWARE_UPDATE)
    return MakeDeviceCommand(command, mac, password);
  return MakeSetAddressCommand(command, d.ip, d.mask, d.gateway, mac, password);
}

// The fallback serves values outside the listed cases.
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
    case Outcome::Ambiguous:
      return "ambiguous";
    case Outcome::SentUnverifiable:
      return "sent-unverifiable";
    case Outcome::NotSent:
      return "not-sent";
  }
  return "refused";
}

// Nothing is sent: a device that matched and has commands reads as WouldChange.
std::vector<DeviceOutcome> DryRunOutcomes(const PlanCheck& check) {
  std::vector<DeviceOutcome> outcomes;
  for (const PlannedDevice& d : check.devices)
    outcomes.push_back(
        !d.found ? OutcomeOf(d, Outcome::NotFound, NotFoundText(d))
                 : OutcomeOf(d, d.Changes() ? Outcome::WouldChange : Outcome::Unchanged, {}));
  return outcomes;
}

// Every device reads as refused, and a device with no refusal of its own is told that another line
// caused it.
std::vector<DeviceOutcome> RefusedOutcomes(const PlanCheck& check) {
  std::vector<DeviceOutcome> outcomes;
  for (const PlannedDevice& d : check.devices)
    outcomes.push_back(OutcomeOf(
        d, Outcome::Refused,
        d.refusal.empty() ? "nothing sent: another line of the plan is refused" : d.refusal));
  return outcomes;
}

// Devices with commands start as NotConfirmed "not sent", and SendNext, Settle, Judge or Stop
// replace that as the run goes.
PlanRun::PlanRun(DeviceEngine& engine, RunTimer& timer, RunProgress& progress,
                 std::vector<PlannedDevice> devices, RunSettings settings)
    : m_engine(engine), m_timer(timer), m_progress(progress), m_settings(settings) {
  for (PlannedDevice& d : devices) {
    DeviceOutcome o = !d.found
                          ? OutcomeOf(d, Outcome::NotFound, NotFoundText(d))
                          : OutcomeOf(d, d.Changes() ? Outcome::NotConfirmed : Outcome::Unchanged,
                                      d.Changes() ? "not sent" : "");
    // OutcomeOf wiped its copy of the password, so the plan's password is moved back in for
    // DatagramOf.
    o.device.password = std::move(d.password);  // kept until its datagrams are made
    m_outcomes.push_back(std::move(o));
  }
  // Device after device in the checked order (SendOrder.h), each one's datagrams back to back.
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < m_outcomes.size(); ++k)
    if (m_outcomes[k].device.Changes()) order.push_back(k);
  // A stable sort keeps plan order among equal ranks, for example when every rank is 0.
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return m_outcomes[a].device.sendRank < m_outcomes[b].device.sendRank;
  });
  for (std::size_t k : order)
    for (std::size_t step = 0; step < m_outcomes[k].device.commands.size(); ++step)
      m_queue.push_back(Step{k, step});
  // These are indexed like m_outcomes.
  m_sentCount.assign(m_outcomes.size(), 0);
  m_refused.assign(m_outcomes.size(), false);
  m_pending.assign(m_outcomes.size(), false);
}

// A run still sending or checking puts the engine back here without telling the progress.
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
  // A moved-from std::string may keep its bytes, for a short string held inline.
  SecureWipe(password);  // a short string's move copies its bytes
  // Saved before being changed, so that Finish or the destructor can put them back.
  m_oldMaxRate = m_engine.MaxRate();
  m_oldInterfaces = m_engine.DiscoveryInterfaces();
  m_engine.SetMaxRate(m_settings.maxRate);
  ChangeListener& listener = *this;
  m_engine.SetChangeListener(&listener);
  m_phase = Phase::Sending;
  SendNext();
}

void PlanRun::RequestStop() {
  m_stopRequested = true;
}

// Each tick stops the timer, and SendNext or Probe starts it again when more is to come.
void PlanRun::OnTimer() {
  m_timer.StopRunTimer();
  if (m_stopRequested) {
    Stop();
    return;
  }
  switch (m_phase) {
    case Phase::Sending:
      SendNext();
      break;
    case Phase::Checking:
      Probe();
      break;
    default:
      break;
  }
}

void PlanRun::SendNext() {
  if (m_stopRequested) {
    Stop();
    return;
  }
  // Steps of a device that was refused are passed over.
  while (m_next < m_queue.size() && m_refused[m_queue[m_next].device]) ++m_next;
  if (m_next >= m_queue.size()) {
    Settle();
    return;
  }
  const Step step = m_queue[m_next];
  DeviceOutcome& o = m_outcomes[step.device];
  // Before a device's first datagram, touched is set and the progress is asked. A false answer
  // clears touched again and stops the run before anything goes to that device.
  if (step.index == 0) {
    // The way back covers it before anything goes to it.
    o.touched = true;
    if (!m_progress.OnRunOutcomesChanged()) {
      o.touched = false;
      Stop();
      return;
    }
  }
  ++m_next;
  const PlannedDevice& d = o.device;
  const std::string& password = d.password ? *d.password : m_password;
  DEVICE_PACKET packet = DatagramOf(d, step.index, password);
  const DeviceEngine::SendResult result = m_engine.Send(packet, d.before);
  // Without a socket the run ends at once, and every device keeps the outcome it has so far.
  if (result == DeviceEngine::SendResult::NoSocket) {
    m_socketFailed = true;
    Finish();
    return;
  }
  if (result == DeviceEngine::SendResult::Refused) {
    // Its interface went down or away: it gets nothing more.
    const DeviceEngine::Route route = m_engine.RouteTo(d.before);
    m_refused[step.device] = true;
    // Refused when nothing had gone to it yet, otherwise NotConfirmed, since the earlier datagrams
    // may have taken.
    o.result = m_sentCount[step.device] > 0 ? Outcome::NotConfirmed : Outcome::Refused;
    o.detail = WithWarnings(
        m_sentCount[step.device] > 0 ? "partly sent, then refused: " + route.why : route.why, d);
  } else {
    ++m_sentCount[step.device];
  }
  // m_next counts skipped steps too, so the count reaches the queue size.
  m_progress.OnRunSent(m_next, m_queue.size());
  if (m_next >= m_queue.size()) {
    Settle();
    return;
  }
  // The engine paces too; the timer keeps the event loop turning meanwhile.
  m_timer.StartRunTimer(
      m_settings.maxRate == 0 ? 0 : (1000 + m_settings.maxRate - 1) / m_settings.maxRate);
}

void PlanRun::Settle() {
  // Nothing more is sent, so every password is wiped before the check.
  SecureWipe(m_password);
  m_evidence.clear();
  m_evidence.resize(m_outcomes.size());
  bool any = false;
  for (std::size_t k = 0; k < m_outcomes.size(); ++k) {
    DeviceOutcome& o = m_outcomes[k];
    if (o.device.password) SecureWipe(*o.device.password);
    o.device.password.reset();
    // Only devices that got at least one datagram and were not refused are checked.
    if (m_sentCount[k] == 0 || m_refused[k]) continue;
    m_evidence[k] = std::make_unique<ChangeEvidence>(o.device);
    m_pending[k] = true;
    o.detail = WithWarnings("sent, not yet checked", o.device);
    any = true;
    // A reset, MAC change or firmware update widens the window in MostRounds, and a reset also
    // doubles the discovery request in Probe.
    m_resets = m_resets || o.device.kind == ChangeKind::Reset;
    m_longer = m_longer || o.device.kind != ChangeKind::Address;
  }
  if (!any) {
    Finish();
    return;
  }
  // On the interfaces that heard the devices changed.
  std::vector<int> interfaces;
  for (std::size_t k = 0; k < m_outcomes.size(); ++k) {
    if (!m_pending[k]) continue;
    // Only positive interface indices are kept, each once.
    for (const DeviceOrigins::Origin& origin : m_outcomes[k].device.before.heardBy)
      if (origin.index > 0 &&
          std::find(interfaces.begin(), interfaces.end(), origin.index) == interfaces.end())
        interfaces.push_back(origin.index);
  }
  m_engine.SetDiscoveryInterfaces(interfaces);
  m_phase = Phase::Checking;
  m_rounds = 0;
  // The total shown is retries + 1.
  m_progress.OnRunChecking(1, m_settings.retries + 1);
  // The first request goes at once: a reset's silence must be seen from its start.
  Probe();
}

int PlanRun::MostRounds() const {
  // The window is the settle time plus retries + 1 check steps; dividing by kProbeMs truncates to
  // whole rounds.
  const unsigned settle = m_longer ? kDeviceSettleMs : kAddressSettleMs;
  const unsigned window = settle + static_cast<unsigned>(m_settings.retries + 1) * kCheckStepMs;
  return static_cast<int>(window / kProbeMs);
}

void PlanRun::Probe() {
  // The first call starts discovery at once, and each later call first closes the previous round
  // on every pending evidence.
  if (m_rounds > 0) {
    bool allDecided = true;
    for (std::size_t k = 0; k < m_outcomes.size(); ++k) {
      if (!m_pending[k]) continue;
      m_evidence[k]->EndRound();
      allDecided = allDecided && m_evidence[k]->Decided();
    }
    // The check ends when it has its answer, or at its bound for those still missing.
    if (allDecided || m_rounds >= MostRounds()) {
      Conclude();
      return;
    }
  }
  ++m_rounds;
  // Each round a discovery of its own on the one socket, which stays open between them: a
  // window that closed for want of new replies loses none that arrive meanwhile.
  const bool started = m_engine.Rediscover(DeviceEngine::ListHandling::Keep);
  // A reset's silence must not be a lost request: the request goes twice.
  if (started && m_resets) m_engine.RequestAgain();
  // With no discovery, every pending device keeps its earlier result with a "not checked" detail.
  if (!started) {
    m_socketFailed = true;
    for (std::size_t k = 0; k < m_outcomes.size(); ++k)
      if (m_pending[k])
        m_outcomes[k].detail =
            WithWarnings("sent, not checked: no discovery could run", m_outcomes[k].device);
    std::fill(m_pending.begin(), m_pending.end(), false);
    Finish();
    return;
  }
  m_timer.StartRunTimer(kProbeMs);
}

void PlanRun::OnReplyHeard(const BYTE reply[DEVICE_PACKET_SIZE]) {
  // Replies outside Checking are ignored. Each reply is offered to every pending evidence.
  if (m_phase != Phase::Checking) return;
  const DEVICE_PACKET packet = DEVICE_PACKET::Read(reply, DEVICE_PACKET_SIZE);
  for (std::size_t k = 0; k < m_outcomes.size(); ++k)
    if (m_pending[k]) m_evidence[k]->Heard(packet);
}

void PlanRun::OnChangesChecked(const std::vector<CheckedChange>& checked) {
  (void)checked;
}

// Pending and NotConfirmed both become NotConfirmed.
Outcome PlanRun::OutcomeOfVerdict(Verdict verdict) {
  switch (verdict) {
    case Verdict::Verified:
      return Outcome::Verified;
    case Verdict::NotFound:
      return Outcome::NotFound;
    case Verdict::Ambiguous:
      return Outcome::Ambiguous;
    case Verdict::SentUnverifiable:
      return Outcome::SentUnverifiable;
    case Verdict::NotConfirmed:
    case Verdict::Pending:
      break;
  }
  return Outcome::NotConfirmed;
}

// Also copies what the device was last seen showing into o.now, and takes the device off the
// pending list.
void PlanRun::Judge(std::size_t k) {
  DeviceOutcome& o = m_outcomes[k];
  const ChangeEvidence& e = *m_evidence[k];
  o.result = OutcomeOfVerdict(e.Final());
  o.detail = WithWarnings(e.Detail(), o.device);
  if (e.Seen()) {
    o.seen = true;
    const DEVICE_PACKET& p = e.Shown();
    std::memcpy(o.now.ip, p.ip, 4);
    std::memcpy(o.now.mask, p.mask, 4);
    std::memcpy(o.now.gateway, p.gateway, 4);
    std::memcpy(o.now.mac, p.mac, 6);
    o.now.name = std::string(p.Name());
    o.now.model = p.model;
  }
  m_pending[k] = false;
}

void PlanRun::Conclude() {
  for (std::size_t k = 0; k < m_outcomes.size(); ++k)
    if (m_pending[k]) Judge(k);
  Finish();
}

void PlanRun::Stop() {
  // A second call does nothing once Done.
  if (m_phase == Phase::Done) return;
  for (std::size_t k = 0; k < m_outcomes.size(); ++k) {
    DeviceOutcome& o = m_outcomes[k];
    if (m_pending[k]) {
      // What the replies so far proved stands; the rest was not checked.
      if (m_evidence[k]->Decided()) {
        Judge(k);
      } else {
        o.result = Outcome::NotConfirmed;
        o.detail = WithWarnings("sent, not checked: interrupted", o.device);
      }
    } else if (o.result == Outcome::NotConfirmed && !m_refused[k]) {
      if (m_sentCount[k] == 0) {
        o.result = Outcome::NotSent;
        // Nothing went to it: it is known to be as it was.
        o.detail = WithWarnings("interrupted", o.device);
      } else {
        // Fewer datagrams sent than commands means the stop came partway through the device's
        // sequence.
        o.detail = WithWarnings(m_sentCount[k] < o.device.commands.size()
                                    ? "partly sent: interrupted"
                                    : "sent, not checked: interrupted",
                                o.device);
      }
    }
  }
  std::fill(m_pending.begin(), m_pending.end(), false);
  Finish();
}

void PlanRun::Finish() {
  m_timer.StopRunTimer();
  WipePasswords();
  // The engine's rate and interfaces are put back only when Start changed them.
  if (m_phase != Phase::Ready) {
    m_engine.SetMaxRate(m_oldMaxRate);
    m_engine.SetDiscoveryInterfaces(m_oldInterfaces);
  }
  m_engine.SetChangeListener(nullptr);
  m_phase = Phase::Done;
  if (CommandLog* log = m_engine.GetCommandLog())
    for (const DeviceOutcome& o : m_outcomes)
      if (o.device.Changes() || !o.device.found) log->Outcome(o);
  m_progress.OnRunOutcomesChanged();
  m_progress.OnRunFinished();
}
