// A plan's run on the engine: datagrams in rounds at the pace asked, each with its device's
// password, out of the interface that heard the device; then discoveries on those interfaces
// that check each device by identity, again for one that did not answer; a run stopped where
// it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/PlanRun.h"
#include "plan_fixture.h"

namespace enginetest {
namespace {

const SimDevice kA{"A", "10.0.0.254", "255.255.255.0", "10.0.0.1", "00-1A-2B-00-00-01", kEth0Index};
const SimDevice kB{"B", "10.0.0.254", "255.255.255.0", "10.0.0.1", "00-1A-2B-00-00-02", kEth0Index};
const SimDevice kC{"C", "10.1.0.9", "255.255.255.0", "10.1.0.1", "00-1A-2B-00-00-03", kEth1Index};

class PlanRunTest : public PlanFixture, public RunTimer, public RunProgress {
 protected:
  void StartRunTimer(unsigned ms) override {
    runDue = timers.now + ms;
    asked.push_back(ms);
  }
  void StopRunTimer() override { runDue.reset(); }
  void OnRunSent(std::size_t sent, std::size_t total) override {
    progress.push_back("sent " + std::to_string(sent) + "/" + std::to_string(total));
  }
  void OnRunChecking(int discovery, int most) override {
    progress.push_back("checking " + std::to_string(discovery) + "/" + std::to_string(most));
  }
  void OnRunFinished() override { progress.push_back("finished"); }

  // Moves time on, firing the engine's timers and the run's in time order; the clock of the
  // services (the engine's pace) keeps step.
  void Advance(std::uint64_t ms) {
    const std::uint64_t end = timers.now + ms;
    for (;;) {
      std::optional<std::uint64_t> next = runDue;
      EngineTimer engineTimer = EngineTimer::Discovery;
      bool isEngine = false;
      for (const auto& [timer, due] : timers.due)
        if (!next || due < *next) {
          next = due;
          engineTimer = timer;
          isEngine = true;
        }
      if (!next || *next > end) break;
      clock.Advance(*next - timers.now);
      timers.now = *next;
      if (isEngine) {
        timers.due.erase(engineTimer);
        engine.OnTimer(engineTimer);
      } else {
        runDue.reset();
        run->OnTimer();
      }
    }
    clock.Advance(end - timers.now);
    timers.now = end;
  }
  // The devices answer whatever discovery is open; replies that repeat are heard again.
  void Answer(const std::vector<SimDevice>& devices) {
    for (const SimDevice& d : devices) Arrive(ReplyOf(d), d.interfaceIndex);
  }
  void Start(const std::string& csv, const std::string& password = "common",
             RunSettings settings = {}, const std::vector<SimDevice>& others = {}) {
    std::vector<SimDevice> devices = {kA, kB, kC};
    devices.insert(devices.end(), others.begin(), others.end());
    Discover(devices);
    timers.Advance(engine, 10000);  // the discovery's window closes
    const PlanCheck check = Check(csv);
    ASSERT_FALSE(check.Refused()) << check.refusals.front();
    network.ClearSent();
    RunTimer& timer = *this;
    RunProgress& told = *this;
    run = std::make_unique<PlanRun>(engine, timer, told, check.devices, settings);
    run->Start(password);
  }
  std::vector<MemoryNetwork::Datagram> Commands() const {
    std::vector<MemoryNetwork::Datagram> out;
    for (const auto& d : network.Sent())
      if (d.bytes[3] != DEVICE_CMD_DISCOVER) out.push_back(d);
    return out;
  }
  std::vector<MemoryNetwork::Datagram> Requests() const {
    std::vector<MemoryNetwork::Datagram> out;
    for (const auto& d : network.Sent())
      if (d.bytes[3] == DEVICE_CMD_DISCOVER) out.push_back(d);
    return out;
  }
  std::vector<std::string> Results() const {
    std::vector<std::string> out;
    for (const DeviceOutcome& o : run->Outcomes())
      out.push_back(o.device.before.name + " " + OutcomeCode(o.result) +
                    (o.detail.empty() ? "" : ": " + o.detail));
    return out;
  }

  std::optional<std::uint64_t> runDue;
  std::vector<unsigned> asked;
  std::vector<std::string> progress;
  std::unique_ptr<PlanRun> run;
};

std::string Bytes(const std::vector<std::uint8_t>& b, std::size_t from, std::size_t to) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(from),
                     b.begin() + static_cast<std::ptrdiff_t>(to));
}

TEST_F(PlanRunTest, EachDevicesDatagramsGoBackToBackAtThePaceEachWithItsPassword) {
  Start(
      "mac,ip,mask,password\n"
      "00-1A-2B-00-00-01,10.0.0.10,255.255.0.0,\n"
      "00-1A-2B-00-00-02,10.0.0.11,,own\n");
  Advance(1000);
  const auto sent = Commands();
  ASSERT_EQ(sent.size(), 3u);
  // A's two, then B's: an interruption leaves each device finished or untouched.
  const std::string order = {static_cast<char>(sent[0].bytes[3]),
                             static_cast<char>(sent[1].bytes[3]),
                             static_cast<char>(sent[2].bytes[3])};
  EXPECT_EQ(order, ":;:");
  EXPECT_EQ(sent[0].bytes[17], 0x01);
  EXPECT_EQ(sent[1].bytes[17], 0x01);
  EXPECT_EQ(sent[2].bytes[17], 0x02);
  // Every set-address datagram carries all three values the device is to have.
  EXPECT_EQ(Bytes(sent[0].bytes, 4, 12), Bytes({10, 0, 0, 10, 255, 255, 0, 0}, 0, 8));
  EXPECT_EQ(Bytes(sent[1].bytes, 35, 39), Bytes({10, 0, 0, 1}, 0, 4));
  EXPECT_EQ(Bytes(sent[0].bytes, 42, 52), std::string("common\0\0\0\0", 10));
  EXPECT_EQ(Bytes(sent[2].bytes, 42, 52), std::string("own\0\0\0\0\0\0\0", 10));
  for (const auto& d : sent) EXPECT_EQ(d.interfaceIndex, kEth0);
  // The default pace: a tenth of a second between two, kept by the timer, not by sleeping.
  EXPECT_EQ(std::vector<unsigned>(asked.begin(), asked.begin() + 2),
            (std::vector<unsigned>{100, 100}));
  EXPECT_EQ(clock.SleptMs(), 0u);
  EXPECT_EQ(std::vector<std::string>(progress.begin(), progress.begin() + 3),
            (std::vector<std::string>{"sent 1/3", "sent 2/3", "sent 3/3"}));
}

TEST_F(PlanRunTest, EachDeviceIsCheckedByIdentityInRequestsOnItsInterface) {
  Start("mac,ip\n00-1A-2B-00-00-01,10.0.0.10\n00-1A-2B-00-00-02,10.0.0.11\n");
  Advance(100);  // both sent; the first request goes at once
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].interfaceIndex, kEth0) << "only where the devices were heard";
  // A took its address; B kept the factory one (a wrong password); C is not asked about.
  SimDevice a = kA;
  a.ip = "10.0.0.10";
  Answer({a, kB, kC});
  Advance(20000);
  EXPECT_TRUE(run->Finished());
  EXPECT_EQ(Results(), (std::vector<std::string>{
                           "A verified",
                           "B not-confirmed: shows B 10.0.0.254 255.255.255.0 gw 10.0.0.1, "
                           "00-1A-2B-00-00-02, 1.20"}));
  EXPECT_EQ(progress.back(), "finished");
  EXPECT_EQ(std::count(progress.begin(), progress.end(), "checking 1/3"), 1);
  // B was looked for until the bound, a request every round.
  EXPECT_EQ(Requests().size(), (kAddressSettleMs + 3 * kCheckStepMs) / kProbeMs);
  EXPECT_TRUE(engine.DiscoveryInterfaces().empty()) << "the next discovery is everywhere again";
  EXPECT_EQ(engine.MaxRate(), 0u) << "the engine's pace as it was";
}

TEST_F(PlanRunTest, TheCheckEndsWhenEveryDeviceWasSeenChanged) {
  Start("mac,ip\n00-1A-2B-00-00-01,10.0.0.10\n00-1A-2B-00-00-02,10.0.0.11\n", "pw",
        RunSettings{kDefaultMaxRate, 1});
  Advance(100);
  SimDevice a = kA;
  a.ip = "10.0.0.10";
  Answer({a});  // B is still restarting
  Advance(3000);
  EXPECT_FALSE(run->Finished());
  SimDevice b = kB;
  b.ip = "10.0.0.11";
  Answer({a, b});
  Advance(kProbeMs);
  ASSERT_TRUE(run->Finished()) << "no longer than its answer takes";
  EXPECT_EQ(Results(), (std::vector<std::string>{"A verified", "B verified"}));

  // A silent device is looked for until the bound, then not-found.
  progress.clear();
  Start("mac,ip\n00-1A-2B-00-00-01,10.0.0.12\n", "pw", RunSettings{kDefaultMaxRate, 1});
  for (int i = 0; i < 4; ++i) Advance(10000);
  ASSERT_TRUE(run->Finished());
  EXPECT_EQ(Results(),
            (std::vector<std::string>{"A not-found: no answer in 24 requests since the send"}));
  EXPECT_EQ(progress, (std::vector<std::string>{"sent 1/1", "checking 1/2", "finished"}));
}

TEST_F(PlanRunTest, ANewMacGoesFirstByTheOldAddressThenTheAddressesByTheNewMac) {
  Start("mac,ip,new_mac\n00-1A-2B-00-00-03,10.1.0.10,02-00-00-00-00-03\n");
  Advance(100);
  const auto sent = Commands();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].bytes[3], DEVICE_CMD_SET_MAC);
  EXPECT_EQ(Bytes(sent[0].bytes, 4, 8), Bytes({10, 1, 0, 9}, 0, 4));
  EXPECT_EQ(Bytes(sent[0].bytes, 12, 18), Bytes({2, 0, 0, 0, 0, 3}, 0, 6));
  EXPECT_EQ(sent[1].bytes[3], DEVICE_CMD_SET_IP);
  EXPECT_EQ(Bytes(sent[1].bytes, 12, 18), Bytes({2, 0, 0, 0, 0, 3}, 0, 6));
  EXPECT_EQ(sent[1].interfaceIndex, kEth1);
  Advance(kDeviceSettleMs);
  // It took the MAC address but not the new IP address.
  SimDevice c = kC;
  c.mac = "02-00-00-00-00-03";
  Answer({c});
  Advance(20000);
  ASSERT_TRUE(run->Finished());
  EXPECT_EQ(Results(), (std::vector<std::string>{
                           "C not-confirmed: shows C 10.1.0.9 255.255.255.0 gw 10.1.0.1, "
                           "02-00-00-00-00-03, 1.20"}));
}

TEST_F(PlanRunTest, ADeviceWhoseInterfaceWentDownIsRefusedAndTheOthersGoOn) {
  Start("mac,ip\n00-1A-2B-00-00-01,10.0.0.10\n00-1A-2B-00-00-03,10.1.0.10\n");
  network.SetInterfaces({Interface(kEth0, "eth0", 0x0A000064u, 24),
                         Interface(kEth1, "eth1", 0x0A010064u, 24, false)});
  Advance(100 + kAddressSettleMs);
  SimDevice a = kA;
  a.ip = "10.0.0.10";
  Answer({a});
  Advance(20000);
  ASSERT_TRUE(run->Finished());
  const std::vector<std::string> results = Results();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0], "A verified");
  EXPECT_EQ(results[1].rfind("C refused: C (10.1.0.9, 00-1A-2B-00-00-03) could not be reached: "
                             "the network interface eth1",
                             0),
            0u)
      << results[1];
  EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(PlanRunTest, AModelWhoseGatewayIsNotListedIsVerifiedOnlyByTheGatewayItAnswers) {
  SimDevice odd = kA;
  odd.model = 7;
  odd.mac = "00-1A-2B-00-00-07";
  for (const char* gateway : {"10.0.0.1", "10.0.0.9"}) {
    Start("mac,ip,gateway\n00-1A-2B-00-00-07,10.0.0.10,10.0.0.9\n", "pw", {}, {odd});
    Advance(100);
    SimDevice now = odd;
    now.ip = "10.0.0.10";
    now.gateway = gateway;
    Answer({now});
    Advance(20000);
    ASSERT_TRUE(run->Finished());
    EXPECT_EQ(Results().front().substr(0, 22),
              std::string(gateway) == "10.0.0.9" ? "Unknown verified" : "Unknown not-confirmed:");
  }
}

TEST_F(PlanRunTest, AStoppedRunSaysWhatWasSentAndWhatNot) {
  Start("mac,ip\n00-1A-2B-00-00-01,10.0.0.10\n00-1A-2B-00-00-02,10.0.0.11\n");
  run->Stop();
  EXPECT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Results(), (std::vector<std::string>{"A not-confirmed: sent, not checked: interrupted",
                                                 "B not-sent: interrupted"}));
  Advance(10000);
  EXPECT_EQ(Commands().size(), 1u) << "nothing more after a stop";
}

}  // namespace
}  // namespace enginetest
