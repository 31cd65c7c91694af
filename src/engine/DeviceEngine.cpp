/*
 * Runs device discovery on a datagram socket and sends change datagrams, telling the observer of
 * each step. A discovery opens with BeginDiscovery, which hands the queued expected changes to the
 * check. It then sends requests either once per DISCOVERY_STEP_MS step or paced by m_pace, and is
 * driven by Discovery timer ticks until a step stays quiet or the pace is over. EndDiscovery
 * records the lost count, tells the observer and checks the expected changes against the device
 * table, logging each result. Replies pass through AddDeviceRows, which filters them by interface,
 * feeds the listener and the table, and then notifies the observer in a fixed order.
 */
#include "engine/DeviceEngine.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "devices/DeviceHints.h"
#include "platform/system/Resources.h"
#include "platform/system/SecureWipe.h"
#include "protocol/AddressText.h"
#include "res/ResourceIds.h"

namespace {

std::uint64_t NowMs() {
  TimerService* timers = AfxServices().timers;
  // Without a timer service the time reads as 0.
  return timers != nullptr ? timers->NowMs() : 0;
}

// While replies wait to be read, the paced discovery looks again this soon.
constexpr std::uint64_t kBusyLookMs = 20;

}  // namespace

DeviceEngine::DeviceEngine(EngineTimers& timers, DeviceObserver& observer,
                           const EngineSettings& settings)
    : m_timers(timers), m_observer(observer), m_settings(settings) {}

DeviceEngine::~DeviceEngine() {
  Shutdown();
}

bool DeviceEngine::Refresh() {
  // Unlike Rediscover, Refresh always empties the list, closes and reopens the socket and resets
  // the online count.
  EmptyList();
  m_timers.StopTimer(EngineTimer::Discovery);
  m_discovering = false;
  m_pace.reset();
  m_socket.Close();
  m_socket.m_nOnlineCount = 0;
  BeginDiscovery();
  if (!OpenSocket()) return false;
  SendDiscoveryRequest();
  return true;
}

bool DeviceEngine::Rediscover(ListHandling list) {
  if (m_discovering) {
    // The replies already waiting are read before the running discovery ends, so they count for it
    // and its check.
    m_socket.Socket().ReadWaiting(TICK_READS);
    EndDiscovery();
  }
  // With any other ListHandling the listed devices stay.
  if (list == ListHandling::Empty) EmptyList();
  m_timers.StopTimer(EngineTimer::Discovery);
  BeginDiscovery();
  // An open socket is reused here; only Refresh forces a new one.
  if (!EnsureSocket()) return false;
  SendDiscoveryRequest();
  return true;
}

void DeviceEngine::BeginDiscovery() {
  m_socket.Socket().ResetLostCount();
  m_lostReplies = 0;
  m_observer.OnDiscoveryStarted();
  // Changes sent before this discovery are checked when it ends.
  for (const ExpectedChange& change : m_expected) m_check.Expect(change);
  // Cleared so that each change reaches the check only once.
  m_expected.clear();
}

void DeviceEngine::SendDiscoveryRequest() {
  m_discovering = true;
  // Stepped discovery sends one request and then ticks once per step; no pace is kept.
  if (m_timing.end == DiscoveryTiming::End::Steps) {
    m_pace.reset();
    SendRequest();
    m_timers.StartTimer(EngineTimer::Discovery, DISCOVERY_STEP_MS);
    return;
  }
  const std::uint64_t now = NowMs();
  // The pace starts now: a request goes if one is due, and the timer is set for the pace's next
  // look.
  m_pace.emplace(m_timing, now);
  if (m_pace->TakeDueRequest(now)) SendRequest();
  LookAgainAt(m_pace->NextLookMs(now), now);
}

void DeviceEngine::LookAgainAt(std::uint64_t dueMs, std::uint64_t nowMs) {
  // With the look due at 1050 and now 1000, the timer is set to 50 ms. A time already passed gives
  // 1 ms. Any wait is capped at DISCOVERY_STEP_MS.
  const std::uint64_t ms = dueMs > nowMs ? dueMs - nowMs : 1;
  m_timers.StartTimer(EngineTimer::Discovery,
                      static_cast<UINT>(std::min<std::uint64_t>(ms, DISCOVERY_STEP_MS)));
}

bool DeviceEngine::FinishDiscovery() {
  // Returns false only when no discovery was running.
  if (!m_discovering) return false;
  m_socket.Socket().ReadWaiting(TICK_READS);
  // Reading may have ended it (an observer that started another).
  if (!m_discovering) return true;
  m_socket.Close();
  EndDiscovery();
  return true;
}

std::int64_t DeviceEngine::DiscoveryLeftMs() const {
  if (!m_discovering || !m_pace) return -1;
  const std::uint64_t now = NowMs();
  const std::uint64_t end = m_pace->EndMs();
  // -1 for no discovery or a stepped one; 0 once the paced end has passed.
  return end > now ? static_cast<std::int64_t>(end - now) : 0;
}

bool DeviceEngine::RequestAgain() {
  if (!m_discovering || !m_socket.IsOpen()) return false;
  SendRequest();
  return true;
}

void DeviceEngine::SendRequest() {
  // Counts one request per chosen interface when sending on each of them; three interfaces add 3.
  // Otherwise one broadcast adds 1.
  m_requestsSent += m_discoveryInterfaces.empty() || !m_settings.EveryInterface()
                        ? 1
                        : m_discoveryInterfaces.size();
  BYTE request[DEVICE_PACKET_SIZE] = {};
  MakeDiscoveryRequest().Write(request);
  // A single broadcast is sent when no interfaces are chosen or the settings do not ask for every
  // interface.
  if (m_discoveryInterfaces.empty() || !m_settings.EveryInterface()) {
    m_socket.Socket().SendTo(request, sizeof request, m_settings.broadcastAddress,
                             m_settings.devicePort);
  } else {
    for (int index : m_discoveryInterfaces)
      m_socket.Socket().SendOnInterface(request, sizeof request, m_settings.broadcastAddress,
                                        m_settings.devicePort, index);
  }
}

void DeviceEngine::OnTimer(EngineTimer timer) {
  if (timer == EngineTimer::Discovery) {
    DiscoveryTick();
  } else if (timer == EngineTimer::Rescan) {
    Refresh();
    // The rescan timer is stopped after its one firing; only the Discovery timer keeps running.
    m_timers.StopTimer(EngineTimer::Rescan);
  }
}

void DeviceEngine::DiscoveryTick() {
  if (m_pace) {
    PacedTick();
    return;
  }
  DatagramSocket& socket = m_socket.Socket();
  // Replies that arrived in this step count for it even when the thread has not reached them
  // yet: those taken in are read now, any still on their way keep the window open.
  if (!m_socket.m_bReplySeen) socket.ReadWaiting(TICK_READS);
  // A reply in this step, or one still waiting, keeps the window open for one more step. The flag
  // is cleared so the next step must see its own reply. A quiet step ends the discovery.
  if (m_socket.m_bReplySeen || socket.HasWaiting()) {
    m_socket.m_bReplySeen = 0;
    m_timers.StartTimer(EngineTimer::Discovery, DISCOVERY_STEP_MS);
    return;
  }
  m_socket.Close();
  EndDiscovery();
}

void DeviceEngine::PacedTick() {
  DatagramSocket& socket = m_socket.Socket();
  socket.ReadWaiting(TICK_READS);
  // Reading may have ended the discovery through the observer, so both are checked again before
  // the pace is used.
  if (!m_discovering || !m_pace) return;
  const std::uint64_t now = NowMs();
  if (m_pace->TakeDueRequest(now)) SendRequest();
  // Replies still on their way keep a quiet end waiting: a long burst is heard whole.
  const bool waiting = !m_pace->Fixed() && socket.HasWaiting();
  // A fixed pace ends when its time is over, even with replies waiting.
  if (m_pace->Over(now) && !waiting) {
    m_socket.Close();
    EndDiscovery();
    return;
  }
  // While replies wait, the next look comes kBusyLookMs (20 ms) later; otherwise it comes when the
  // pace wants it.
  LookAgainAt(waiting ? now + kBusyLookMs : m_pace->NextLookMs(now), now);
}

void DeviceEngine::EndDiscovery() {
  m_timers.StopTimer(EngineTimer::Discovery);
  m_discovering = false;
  m_pace.reset();
  // The lost count is taken before the observer hears that the discovery ended.
  m_lostReplies = m_socket.Socket().LostCount();
  m_observer.OnDiscoveryEnded(m_lostReplies);
  // Results go to the log first, then the observer, then the listener, and only when changes were
  // pending.
  if (m_check.Pending()) {
    const std::vector<CheckedChange> checked = m_check.Check(m_devices);
    for (const CheckedChange& c : checked)
      if (m_log != nullptr) Log(m_log->Checked(c));
    m_observer.OnChangesChecked(checked);
    if (m_listener != nullptr) m_listener->OnChangesChecked(checked);
  }
}

void DeviceEngine::ExpectChange(const ExpectedChange& change) {
  m_expected.push_back(change);
}

void DeviceEngine::Log(bool written) {
  if (written) {
    // A successful write clears the failing state. The observer hears of a failure only on the
    // first one after a success.
    m_logFailing = false;
    return;
  }
  if (!m_logFailing) m_observer.OnCommandLogFailed(m_log->Error());
  m_logFailing = true;
}

void DeviceEngine::StartRescan(UINT ms) {
  m_timers.StartTimer(EngineTimer::Rescan, ms);
}

void DeviceEngine::EmptyList() {
  // ForgetDevices gets the negation of OnListEmptied's answer as clientStillShowsSome.
  ForgetDevices(!m_observer.OnListEmptied());
}

void DeviceEngine::Shutdown() {
  m_discovering = false;
  m_pace.reset();
  m_socket.Close();
}

void DeviceEngine::ForgetDevice(const CDeviceRecord* device) {
  if (m_devices.Forget(device)) m_observer.OnHintsChanged();
}

void DeviceEngine::ForgetDevices(bool clientStillShowsSome) {
  // The count lets AddDeviceRows notice that an observer emptied the list while it was being
  // notified.
  ++m_emptyings;
  m_devices.Clear(clientStillShowsSome);
}

// With the request sent on chosen interfaces only, a reply heard on another is not ours.
bool DeviceEngine::FromDiscoveryInterface(const DatagramInfo& where) const {
  return m_discoveryInterfaces.empty() || !m_settings.EveryInterface() ||
         std::find(m_discoveryInterfaces.begin(), m_discoveryInterfaces.end(),
                   where.interfaceIndex) != m_discoveryInterfaces.end();
}

int DeviceEngine::AddDeviceRows(const DeviceReply* replies, int count) {
  std::vector<CDeviceRecord*> appeared;
  appeared.reserve(static_cast<std::size_t>(count));
  std::vector<std::pair<const CDeviceRecord*, bool>> again;
  bool othersChanged = false;
  for (int i = 0; i < count; ++i) {
    // A reply from an interface the request did not go out on is dropped before the listener hears
    // it.
    if (!FromDiscoveryInterface(replies[i].where)) continue;
    if (m_listener != nullptr) m_listener->OnReplyHeard(replies[i].bytes);
    const DeviceTable::Heard heard = m_devices.Add(replies[i].bytes, replies[i].where);
    // A null device means the table listed nothing for this reply.
    if (heard.device == nullptr) continue;
    if (heard.isNew) {
      appeared.push_back(heard.device);
      othersChanged = othersChanged || heard.othersChanged;
    } else {
      // A repeat is kept with whether its hints changed, to be told after the new devices.
      again.emplace_back(heard.device, heard.hintsChanged);
    }
  }
  // The new devices together, then the repeats, then once that other devices' hints changed:
  // the observer hears of a device again only after it appeared. An observer that empties the
  // list meanwhile takes the devices with it: nothing more is said of them.
  if (!appeared.empty() && m_pace && m_discovering) m_pace->NewDevice(NowMs());
  const std::uint64_t emptyings = m_emptyings;
  if (!appeared.empty()) m_observer.OnDevicesAppeared(appeared);
  for (const auto& [device, hintsChanged] : again) {
    if (m_emptyings != emptyings) break;
    m_observer.OnDeviceHeardAgain(*device, hintsChanged);
  }
  if (othersChanged && m_emptyings == emptyings) m_observer.OnHintsChanged();
  // Only new devices are counted, so ListReply is true only when its one reply added a device.
  return static_cast<int>(appeared.size());
}

bool DeviceEngine::ListReply(const BYTE reply[DEVICE_PACKET_SIZE], const DatagramInfo& where) {
  DeviceReply one;
  std::memcpy(one.bytes, reply, sizeof one.bytes);
  one.where = where;
  return AddDeviceRows(&one, 1) == 1;
}

void DeviceEngine::ShowOnlineCount(std::int32_t count) {
  m_observer.OnOnlineCount(count);
}

bool DeviceEngine::OpenSocket() {
  if (m_socket.Create(m_settings.localPort)) return true;
  m_observer.OnPortUnavailable(PortMessage());
  return false;
}

bool DeviceEngine::EnsureSocket() {
  return m_socket.IsOpen() || OpenSocket();
}

std::vector<DeviceOrigins::Origin> DeviceEngine::HeardBy(const CDeviceRecord* device) const {
  std::vector<DeviceOrigins::Origin> heardBy;
  if (device == nullptr) return heardBy;
  for (const DeviceOrigins::Origin* origin : m_devices.Origins().Members(device->HeardOn()))
    heardBy.push_back(*origin);
  return heardBy;
}

DeviceTarget DeviceEngine::TargetOf(const CDeviceRecord& device) const {
  DeviceTarget target;
  target.name = std::string(device.FieldView(CDeviceRecord::NAME));
  const std::string ip(device.FieldView(CDeviceRecord::IP_ADDRESS));
  const std::string mac(device.FieldView(CDeviceRecord::MAC_ADDRESS));
  // The label reads "name (ip, mac)" and fills the refusal messages.
  target.label = target.name + " (" + ip + ", " + mac + ")";
  ReadIPAddressText(ip, target.ip);
  ReadIPAddressText(device.FieldView(CDeviceRecord::SUBNET_MASK), target.mask);
  ReadIPAddressText(device.FieldView(CDeviceRecord::GATEWAY), target.gateway);
  ReadMACAddressText(mac, target.mac);
  target.version = std::string(device.FieldView(CDeviceRecord::VERSION));
  target.model = device.Model();
  target.heardBy = HeardBy(&device);
  return target;
}

DeviceEngine::Route DeviceEngine::RouteTo(const DeviceTarget& target) const {
  // Index 0 means a plain broadcast: Send uses SendTo for any index not above 0.
  if (!m_settings.EveryInterface()) return Route{0, {}};
  if (target.heardBy.empty())
    return Route{-1, FillPlaceholders(AfxLoadString(IDS_UNREACHABLE_UNKNOWN), {target.label})};
  const std::vector<NetworkInterface> interfaces = ListNetworkInterfaces();
  Route refused;
  for (const DeviceOrigins::Origin& origin : target.heardBy) {
    bool listed = false;
    for (const NetworkInterface& i : interfaces) {
      if (i.index != origin.index) continue;
      // The first origin whose interface is listed and up is used.
      if (i.up) return Route{origin.index, {}};
      listed = true;
    }
    // Why the first interface that heard it cannot be used.
    if (refused.why.empty())
      refused.why =
          FillPlaceholders(AfxLoadString(listed ? IDS_UNREACHABLE_DOWN : IDS_UNREACHABLE_GONE),
                           {target.label, OriginText(origin)});
  }
  return refused;
}

void DeviceEngine::LogRefused(const DeviceTarget& target, BYTE command, const std::string& why) {
  if (m_log == nullptr) return;
  CommandReport report;
  report.target = target;
  report.datagram.command = command;
  report.why = why;
  Log(m_log->Refused(report));
}

DeviceEngine::SendResult DeviceEngine::Send(DEVICE_PACKET& packet, const DeviceTarget& target) {
  CommandReport report;
  report.target = target;
  const Route route = RouteTo(target);
  if (route.interfaceIndex < 0) {
    // The packet is wiped even when refused, and the report holds only the wiped copy.
    SecureWipe(&packet, sizeof packet);
    report.datagram = packet;
    report.why = route.why;
    if (m_log != nullptr) Log(m_log->Refused(report));
    m_observer.OnCommandRefused(report);
    return SendResult::Refused;
  }
  if (!EnsureSocket()) {
    SecureWipe(&packet, sizeof packet);
    return SendResult::NoSocket;
  }
  BYTE datagram[DEVICE_PACKET_SIZE] = {};
  // The packet is written to bytes and wiped. The report is read back from those bytes with its
  // password wiped, so the log sees the datagram as sent but without a password.
  packet.Write(datagram);
  SecureWipe(&packet, sizeof packet);
  report.datagram = DEVICE_PACKET::Read(datagram, sizeof datagram);
  SecureWipe(report.datagram.password, sizeof report.datagram.password);
  report.interfaceIndex = route.interfaceIndex;
  for (const DeviceOrigins::Origin& origin : target.heardBy)
    if (origin.index == route.interfaceIndex) report.interfaceName = origin.name;

  Pace();
  DatagramSocket& socket = m_socket.Socket();
  // errno is cleared so that a failure that sets no reason leaves why empty.
  errno = 0;
  const int sent =
      route.interfaceIndex > 0
          ? socket.SendOnInterface(datagram, sizeof datagram, m_settings.broadcastAddress,
                                   m_settings.devicePort, route.interfaceIndex)
          : socket.SendTo(datagram, sizeof datagram, m_settings.broadcastAddress,
                          m_settings.devicePort);
  // The system's reason, when it gave one, for the message and the log.
  const int error = errno;
  SecureWipe(datagram, sizeof datagram);
  // Only a send of the full packet size counts as sent.
  report.sent = sent == static_cast<int>(DEVICE_PACKET_SIZE);
  if (!report.sent && error != 0) report.why = std::strerror(error);
  if (m_log != nullptr) Log(m_log->Sent(report));
  m_observer.OnCommandSent(report);
  return report.sent ? SendResult::Sent : SendResult::Failed;
}

void DeviceEngine::Pace() {
  TimerService* timers = AfxServices().timers;
  if (m_maxRate == 0 || timers == nullptr) return;
  // The gap is 1000/m_maxRate rounded up: a rate of 3 gives 334 ms. The first send never waits;
  // later ones sleep until the gap since the previous send has passed.
  const std::uint64_t gap = (1000 + m_maxRate - 1) / m_maxRate;
  const std::uint64_t now = timers->NowMs();
  if (m_sentBefore && now < m_lastSendMs + gap)
    timers->Sleep(static_cast<UINT>(m_lastSendMs + gap - now));
  // The time is read again after any sleep, so the next gap is measured from the actual send.
  m_lastSendMs = timers->NowMs();
  m_sentBefore = true;
}

std::string DeviceEngine::PortMessage(std::uint16_t localPort) {
  std::string text = AfxLoadString(IDS_PORT_OPEN_FAIL);
  // The first newline in the loaded text is replaced by the port number.
  if (auto nl = text.find('\n'); nl != std::string::npos)
    text.replace(nl, 1, std::to_string(localPort));
  return text;
}

std::string DeviceEngine::LostRepliesMessage(std::uint64_t lost) {
  return FillPlaceholders(AfxLoadString(IDS_REPLIES_LOST), {std::to_string(lost)});
}
