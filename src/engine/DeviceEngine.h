// The device engine: finds the devices on the local segments and sends them commands, without
// windows. The device list view and the command line are its two clients: each runs its
// timers (EngineTimers) and hears what happens through a DeviceObserver.
//
// A discovery empties the list, makes the one socket anew and sends its request (once on
// every interface, for the limited broadcast address). Each reply that is not a repeat lists
// its device. How long the window stays open is the client's choice (DiscoveryTiming): the
// window's keeps it open for another 5000 ms step after each new device and closes the socket
// after a step without one; the command line's repeats the request early on and ends once the
// replies stop bringing new devices, or after a fixed time. A command goes out only where its
// device was heard, on the same socket, which is made again when the window's end had closed it:
// replies that wait in it are never thrown away by a command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/CListSocket.h"
#include "engine/ChangeCheck.h"
#include "engine/ChangeListener.h"
#include "engine/CommandLog.h"
#include "engine/DeviceObserver.h"
#include "engine/DeviceTable.h"
#include "engine/DeviceTarget.h"
#include "engine/DiscoveryTiming.h"
#include "engine/EngineSettings.h"
#include "engine/EngineTimers.h"

class DeviceEngine final : private DeviceReplyTarget {
 public:
  static constexpr UINT DISCOVERY_STEP_MS = 5000;
  // At a tick, at most this many reads of the replies already taken in before the window
  // decides.
  static constexpr int TICK_READS = 4096;

  // timers, observer and settings (not owned) outlive the engine.
  DeviceEngine(EngineTimers& timers, DeviceObserver& observer,
               const EngineSettings& settings = EngineSettings::Process());
  ~DeviceEngine();
  DeviceEngine(const DeviceEngine&) = delete;
  DeviceEngine& operator=(const DeviceEngine&) = delete;

  // Discovery. Refresh: false when the local port cannot be bound (the observer heard the port
  // message); then no request is sent and no timer runs.
  bool Refresh();
  // The host's timer expired.
  void OnTimer(EngineTimer timer);
  // Sends the discovery request once more while the discovery window is open (a request or
  // replies lost on the way get another chance); replies already listed are not listed again.
  // False when no discovery is open.
  bool RequestAgain();
  // A discovery after ms (a command sent something); the list is emptied when it starts.
  void StartRescan(UINT ms);
  // Empties the list now.
  void EmptyList();
  // Watching: ends the running discovery, if one runs (the replies taken in already are read
  // first, then the observer hears it ended, with its loss), and starts the next on the same
  // socket: it stays open between them, so that no reply waiting in it is thrown away. The list
  // is kept (the window's rows stay; a repeat of a listed reply is heard again) or emptied
  // (each round of the command line's watch lists anew). False when the socket cannot be made
  // (the observer heard the port message).
  enum class ListHandling { Keep, Empty };
  bool Rediscover(ListHandling list);
  // A discovery window is open: started and not ended yet.
  bool Discovering() const { return m_discovering; }
  // How the discoveries that start from now on send their requests and end (the window's 5000 ms
  // steps unless told otherwise); a running one keeps its own.
  void SetDiscoveryTiming(const DiscoveryTiming& timing) { m_timing = timing; }
  const DiscoveryTiming& Timing() const { return m_timing; }
  // Ends the running discovery now, as its window's end would: the replies taken in are read,
  // the socket closes, the observer hears it ended and the changes sent before it are checked.
  // For a client that has what it looked for; call it from the event loop, not from inside an
  // observer's call. False when no discovery runs.
  bool FinishDiscovery();
  // Discovery datagrams sent since the program started (each interface's copy counted).
  std::uint64_t RequestsSent() const { return m_requestsSent; }
  // Milliseconds until the running discovery ends if nothing new is heard; -1 when that is not
  // known (none runs, or the window's steps).
  std::int64_t DiscoveryLeftMs() const;
  // The socket closes for good (the client goes); timers are the host's to stop.
  void Shutdown();
  bool SocketOpen() const { return m_socket.IsOpen(); }
  CListSocket& Socket() { return m_socket; }
  const CListSocket& Socket() const { return m_socket; }
  // Replies the last discovery lost, known when its window closed; 0 again at Refresh.
  std::uint64_t LostReplies() const { return m_lostReplies; }

  // The devices listed since the last emptying.
  const DeviceTable& Devices() const { return m_devices; }
  // Lists the device of one reply as if it had arrived on the socket, without counting it.
  // False when it repeats a listed reply.
  bool ListReply(const BYTE reply[DEVICE_PACKET_SIZE], const DatagramInfo& where);
  // The client's list lost a device's row, or every row.
  void ForgetDevice(const CDeviceRecord* device);
  void ForgetDevices(bool clientStillShowsSome = false);
  // The records of devices forgotten one by one go (DeviceTable::ReleaseForgotten); not while
  // the observer is being told of devices.
  void ReleaseForgotten() { m_devices.ReleaseForgotten(); }

  // Commands.
  // The interfaces that heard a listed device, in the order they first heard it.
  std::vector<DeviceOrigins::Origin> HeardBy(const CDeviceRecord* device) const;
  DeviceTarget TargetOf(const CDeviceRecord& device) const;
  struct Route {
    int interfaceIndex = -1;  // out of this interface; 0: where the broadcast address reaches
    std::string why;          // when -1: the message that says why it cannot be reached
  };
  Route RouteTo(const DeviceTarget& target) const;
  // Makes the socket again when the end of the discovery window closed it. False when it
  // cannot be made (the observer heard the port message).
  bool EnsureSocket();
  enum class SendResult { Sent, Refused, NoSocket, Failed };
  // Sends one command datagram to its target, out of the interface that heard it, at most
  // maxRate a second. The packet (password included) is wiped either way. Sent and Failed (the
  // system did not take it) reach the observer's OnCommandSent, Refused its OnCommandRefused,
  // NoSocket its OnPortUnavailable.
  SendResult Send(DEVICE_PACKET& packet, const DeviceTarget& target);
  // A command the client refused for the device before anything was made (it told the user
  // why itself): written to the command log like a refused send, the observer not told.
  void LogRefused(const DeviceTarget& target, BYTE command, const std::string& why);
  // Command datagrams a second at most; 0: no limit.
  void SetMaxRate(unsigned perSecond) { m_maxRate = perSecond; }
  unsigned MaxRate() const { return m_maxRate; }

  // Changes. What a device should show once its change took; checked at the end of the next
  // discovery that starts after this call (the re-scan), and told to the observer then.
  void ExpectChange(const ExpectedChange& change);
  bool ChangesPending() const { return !m_expected.empty() || m_check.Pending(); }
  // Where sent, refused and checked commands are written (not owned; null: nowhere).
  void SetCommandLog(CommandLog* log) { m_log = log; }
  CommandLog* GetCommandLog() const { return m_log; }
  // Also told of checked changes, after the observer: a run that waits for its own changes
  // (not owned; null: none).
  void SetChangeListener(ChangeListener* listener) { m_listener = listener; }

  // The discoveries that start from now on send their request only out of these interfaces
  // (by index) and list only replies heard there; empty: every interface, as before. Only for
  // the limited broadcast address, which reaches every interface.
  void SetDiscoveryInterfaces(std::vector<int> interfaceIndexes) {
    m_discoveryInterfaces = std::move(interfaceIndexes);
  }
  const std::vector<int>& DiscoveryInterfaces() const { return m_discoveryInterfaces; }

  const EngineSettings& Settings() const { return m_settings; }
  // String 40100 with the local port in place of its line break.
  std::string PortMessage() const { return PortMessage(m_settings.localPort); }
  static std::string PortMessage(std::uint16_t localPort);
  // String 40101 with the number of lost replies in place of its "%1".
  static std::string LostRepliesMessage(std::uint64_t lost);

 private:
  int AddDeviceRows(const DeviceReply* replies, int count) override;
  bool FromDiscoveryInterface(const DatagramInfo& where) const;
  void ShowOnlineCount(std::int32_t count) override;
  void DiscoveryTick();
  void PacedTick();
  void LookAgainAt(std::uint64_t dueMs, std::uint64_t nowMs);
  // The discovery window closes: the loss is told and changes sent before it are checked.
  void EndDiscovery();
  // The loss is counted and the changes sent are expected from here on.
  void BeginDiscovery();
  void SendDiscoveryRequest();
  bool OpenSocket();
  void SendRequest();
  void Pace();
  void Log(bool written);

  EngineTimers& m_timers;
  DeviceObserver& m_observer;
  const EngineSettings& m_settings;  // read at each use: the command line may set it late
  DeviceTable m_devices;
  std::uint64_t m_emptyings = 0;  // times the devices were forgotten
  CListSocket m_socket{*this};
  std::uint64_t m_lostReplies = 0;
  unsigned m_maxRate = 0;
  std::uint64_t m_lastSendMs = 0;
  bool m_sentBefore = false;
  std::vector<ExpectedChange> m_expected;  // until the next discovery starts
  ChangeCheck m_check;                     // checked when the running discovery ends
  CommandLog* m_log = nullptr;
  bool m_logFailing = false;
  ChangeListener* m_listener = nullptr;
  std::vector<int> m_discoveryInterfaces;  // empty: every interface
  bool m_discovering = false;              // a discovery window is open
  DiscoveryTiming m_timing;
  std::optional<DiscoveryPace> m_pace;  // the running discovery's, unless it runs in steps
  std::uint64_t m_requestsSent = 0;
};
