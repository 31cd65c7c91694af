// lanorix watch on the test doubles: rounds of discovery on the in-memory network, each event
// written as one line as it happens, the loss of each discovery told, and the ends of a watch
// that cannot go on.
#include <gtest/gtest.h>

#include <cerrno>

#include "cli/WatchEventText.h"
#include "cli/WatchRounds.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

const BYTE kIp1[4] = {10, 0, 0, 5};
const BYTE kIp2[4] = {10, 0, 0, 6};
const BYTE kIp3[4] = {10, 0, 0, 7};

// Each test builds a WatchRounds that drives a DeviceEngine over an in-memory network, a manual
// clock and hand-advanced timers. Its output goes into lines and messages, and every status it
// ends with goes into ended.
class Watch : public ::testing::Test {
 protected:
  // One round a second. Round() spends exactly this long, so a test's count of rounds is a count
  // of seconds.
  static constexpr std::uint64_t kIntervalMs = 1000;

  void SetUp() override {
    RegisterStringTable();
    // Two interfaces, indexes 2 and 3, so that a reply can be injected on either. Round() uses 2
    // unless told otherwise.
    network.SetInterfaces({MemoryNetwork::Interface(2, "eth0", 0x0A000064u, 24),
                           MemoryNetwork::Interface(3, "eth1", 0x0A010064u, 24)});
    // The engine is declared after rounds and is built with rounds, so rounds cannot be given it
    // at its own construction; the link is made here.
    rounds.SetEngine(engine);
    // Records each end. The tests use this to check that a watch ends once and with the right
    // status.
    rounds.onEnded = [this](int status) { ended.push_back(status); };
  }

  // This is called from rounds' member initializer, before lines, messages and failWrites exist.
  // The lambdas only capture this and touch those members when they run, which is after the
  // fixture is built.
  cli::WatchRounds::Output MakeOutput() {
    cli::WatchRounds::Output output;
    output.line = [this](const std::string& line) {
      // A write that fails sets ENOSPC in errno and reports false. The watch turns that into "No
      // space left on device" and status 74.
      if (failWrites) {
        errno = ENOSPC;
        return false;
      }
      lines.push_back(line);
      return true;
    };
    output.message = [this](const std::string& text) { messages.push_back(text); };
    // A fixed time for every line. Events() drops the time field, and the WatchEventText test
    // shows how it prints.
    output.clock = [] { return std::time_t{1700000000}; };
    return output;
  }

  // A round starts; the replies arrive 10 ms later; time runs on to the next round.
  void Round(const std::vector<std::vector<std::uint8_t>>& replies, int interfaceIndex = 2) {
    // Starts a round, which sends the engine's discovery request.
    rounds.Round();
    Pass(10);
    for (const auto& reply : replies) {
      DatagramInfo where;
      where.interfaceIndex = interfaceIndex;
      // Each reply arrives on settings.localPort through the chosen interface, in the order given.
      // Deliver() then hands all of them to the engine at once.
      network.Inject(settings.localPort, reply, where);
    }
    network.Deliver();
    // Runs out the rest of the second, so the next Round() starts exactly kIntervalMs after this
    // one.
    Pass(kIntervalMs - 10);
  }
  void Pass(std::uint64_t ms) {
    // The clock and the timers move together, so a timer that fires reads the same time as the
    // clock.
    clock.Advance(ms);
    timers.Advance(engine, ms);
  }
  // The event and the device's address of each line written since the last call.
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
      // A TSV line reads event, time, mac, name, ip, and so on. tab1 ends the event.
      const std::size_t tab1 = line.find('\t');
      // tab3 is the third tab, the one after the MAC.
      const std::size_t tab3 = line.find('\t', line.find('\t', tab1 + 1) + 1);
      std::string ip = line.substr(line.find('\t', tab3 + 1) + 1);
      ip = ip.substr(0, ip.find('\t'));
      out.push_back(line.substr(0, tab1) + " " + ip);
    }
    // Clearing means each call reports only the lines written since the previous call.
    lines.clear();
    return out;
  }

  MemoryNetwork network;
  ManualClock clock;
  // Puts the manual clock and the in-memory network in place for the engine; the other six slots
  // are left null.
  ScopedServices services{{&clock, &network, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
  EngineSettings settings;
  HandTimers timers;
  // Writes TSV. A device that stays silent for three rounds is told gone in the next round.
  cli::WatchRounds rounds{ExportFormat::Tsv, 3 * kIntervalMs, MakeOutput()};
  // Built after rounds and settings, which it receives, because members are constructed in
  // declaration order.
  DeviceEngine engine{timers, rounds, settings};
  std::vector<std::string> lines;
  std::vector<std::string> messages;
  std::vector<int> ended;
  bool failWrites = false;
};

TEST_F(Watch, TheFirstRoundListsEveryDeviceThenOnlyWhatChanges) {
  const auto a = Reply("A", kIp1, 1);
  const auto b = Reply("B", kIp2, 2);
  // The first round reports each device as it is first heard, in the order its reply arrived.
  Round({a, b});
  EXPECT_EQ(Events(), (std::vector<std::string>{"appeared 10.0.0.5", "appeared 10.0.0.6"}));
  ASSERT_EQ(network.Sent().size(), 1u);
  // The same devices in another order produce no events: reply order does not count as a change.
  Round({b, a});
  EXPECT_EQ(Events(), std::vector<std::string>{});
  // A round with no events still sends its one discovery request.
  EXPECT_EQ(network.Sent().size(), 2u) << "one request a round";

  // B takes another address, C appears, A falls silent.
  Round({Reply("B", kIp3, 2), Reply("C", kIp1, 3)});
  // The third argument of Reply sets the last byte of the MAC. B keeps its MAC at a new address
  // and is told changed. C has a new MAC and is told appeared, even though it now has A's old
  // address.
  EXPECT_EQ(Events(), (std::vector<std::string>{"changed 10.0.0.7", "appeared 10.0.0.5"}));
  Round({Reply("B", kIp3, 2), Reply("C", kIp1, 3)});
  Round({Reply("B", kIp3, 2), Reply("C", kIp1, 3)});
  EXPECT_EQ(Events(), std::vector<std::string>{}) << "A was heard less than 3 s ago";
  Round({Reply("B", kIp3, 2), Reply("C", kIp1, 3)});
  // A's last reply came in the second round. After the third round of silence A is told gone.
  EXPECT_EQ(Events(), (std::vector<std::string>{"gone 10.0.0.5"}));
  // A gone device is dropped from the state, so if it answered again it would be told appeared.
  EXPECT_EQ(rounds.State().Size(), 2u) << "A is forgotten";
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(ended.empty());
  // The engine holds one round's records, not every round's.
  EXPECT_EQ(engine.Devices().RecordCount(), 2u);
}

TEST_F(Watch, ADeviceHeardOnTwoInterfacesIsOneDevice) {
  // Round() is not used here because it injects every reply on a single interface.
  rounds.Round();
  Pass(10);
  for (int interfaceIndex : {2, 3}) {
    DatagramInfo where;
    where.interfaceIndex = interfaceIndex;
    network.Inject(settings.localPort, Reply("A", kIp1, 1), where);
  }
  network.Deliver();
  EXPECT_EQ(Events(), (std::vector<std::string>{"appeared 10.0.0.5"}));
}

TEST_F(Watch, DevicesSharingAMacAreToldOnceOnStandardError) {
  // A and B share a MAC, so only the first one heard is listed. Repeating the round shows the
  // warning is given only once.
  Round({Reply("A", kIp1, 1), Reply("B", kIp2, 1)});
  Round({Reply("A", kIp1, 1), Reply("B", kIp2, 1)});
  EXPECT_EQ(Events(), (std::vector<std::string>{"appeared 10.0.0.5"}));
  EXPECT_EQ(messages, (std::vector<std::string>{"more than one device answers with MAC "
                                                "00-1A-2B-3C-4D-01: they are told as one device"}));
}

TEST_F(Watch, EachDiscoverysLossIsToldOnItsOwnLine) {
  Round({Reply("A", kIp1, 1)});
  rounds.Round();
  // The drop succeeds only while the round's discovery holds the port.
  ASSERT_TRUE(network.Drop(settings.localPort, 17));
  EXPECT_EQ(messages, std::vector<std::string>{}) << "told when its discovery ends";
  // The loss count is reported only when this next call is made, not at the moment of the drop.
  rounds.Round();
  EXPECT_EQ(messages, (std::vector<std::string>{"Replies lost: 17 (the receive buffer was full)"}));
}

TEST_F(Watch, APortThatCannotBeBoundEndsTheWatchWithStatusOne) {
  network.SetPortTaken(settings.localPort);
  rounds.Round();
  // The bind fails during the first round, so nothing is ever sent.
  EXPECT_EQ(messages, (std::vector<std::string>{"Socket port '4000' Open fail ！"}));
  EXPECT_EQ(ended, (std::vector<int>{1}));
  // Ended() returns the same status that onEnded received.
  EXPECT_EQ(rounds.Ended(), 1);
  // After the watch has ended, Round() does nothing: onEnded is not called again and nothing is
  // sent.
  rounds.Round();
  EXPECT_EQ(ended.size(), 1u) << "ended once, and no more rounds";
  EXPECT_TRUE(network.Sent().empty());
}

TEST_F(Watch, AnEventThatCannotBeWrittenEndsTheWatchWithStatus74) {
  failWrites = true;
  // Both events fail to write, yet only one message and one end are given.
  Round({Reply("A", kIp1, 1), Reply("B", kIp2, 2)});
  EXPECT_EQ(messages,
            (std::vector<std::string>{"the events could not be written: No space left on device"}));
  EXPECT_EQ(ended, (std::vector<int>{74}));
}

// Every format writes the same facts; names off the wire cannot break a line or a document.
TEST(WatchEventText, LinesOfEachFormat) {
  WatchEvent changed;
  changed.kind = WatchEvent::Kind::Changed;
  // A name taken from the wire holding a quote, a tab, a newline, the byte 0x01 and the byte 0xFF.
  // This checks that each format keeps its lines and documents whole.
  changed.device = {"00-1A-2B-3C-4D-01",
                    "Q\"\t\n\x01\xFF",
                    "10.0.0.9",
                    "255.255.255.0",
                    "10.0.0.1",
                    "1.20",
                    "eth0",
                    {"outside-subnet", "link-local"}};
  // The earlier state differs only in its IP and its warnings. In JSON, the "before" object
  // repeats every field except mac, event and time.
  changed.before = changed.device;
  changed.before.ip = "10.0.0.5";
  changed.before.warnings.clear();
  EXPECT_EQ(cli::WatchEventLine(changed, 1700000000, ExportFormat::Json),
            "{\"format_version\": 1, \"event\": \"changed\", \"time\": \"2023-11-14T22:13:20Z\", "
            "\"mac\": \"00-1A-2B-3C-4D-01\", \"name\": \"Q\\\"\\u0009\\u000a\\u0001\xEF\xBF\xBD\", "
            "\"ip\": \"10.0.0.9\", \"mask\": \"255.255.255.0\", \"gateway\": \"10.0.0.1\", "
            "\"version\": \"1.20\", \"interface\": \"eth0\", \"warnings\": [\"outside-subnet\", "
            "\"link-local\"], \"before\": {\"name\": \"Q\\\"\\u0009\\u000a\\u0001\xEF\xBF\xBD\", "
            "\"ip\": \"10.0.0.5\", \"mask\": \"255.255.255.0\", \"gateway\": \"10.0.0.1\", "
            "\"version\": \"1.20\", \"interface\": \"eth0\", \"warnings\": []}}\n");
  // U+FFFD in UTF-8. In TSV each of tab, newline, 0x01 and 0xFF is replaced by one of these, which
  // gives four in a row, while the quote is kept.
  const std::string r = "\xEF\xBF\xBD";
  // In TSV the "before" fields follow the device's own. Warnings are joined by spaces, and an
  // empty warnings field still ends with a tab.
  EXPECT_EQ(cli::WatchEventLine(changed, 1700000000, ExportFormat::Tsv),
            "changed\t2023-11-14T22:13:20Z\t00-1A-2B-3C-4D-01\tQ\"" + r + r + r + r +
                "\t10.0.0.9\t255.255.255.0\t10.0.0.1\t1.20\teth0\toutside-subnet link-local\tQ\"" +
                r + r + r + r + "\t10.0.0.5\t255.255.255.0\t10.0.0.1\t1.20\teth0\t\n");
  WatchEvent gone;
  gone.kind = WatchEvent::Kind::Gone;
  gone.device = changed.before;
  gone.device.name = "Lab";
  // Time 0 prints as the epoch. A gone event has no "before" block, in either format.
  EXPECT_EQ(cli::WatchEventLine(gone, 0, ExportFormat::Tsv),
            "gone\t1970-01-01T00:00:00Z\t00-1A-2B-3C-4D-01\tLab\t10.0.0.5\t255.255.255.0\t10.0.0.1"
            "\t1.20\teth0\t\n");
  EXPECT_EQ(cli::WatchEventLine(gone, 0, ExportFormat::Json),
            "{\"format_version\": 1, \"event\": \"gone\", \"time\": \"1970-01-01T00:00:00Z\", "
            "\"mac\": \"00-1A-2B-3C-4D-01\", \"name\": \"Lab\", \"ip\": \"10.0.0.5\", "
            "\"mask\": \"255.255.255.0\", \"gateway\": \"10.0.0.1\", \"version\": \"1.20\", "
            "\"interface\": \"eth0\", \"warnings\": []}\n");
}

}  // namespace
}  // namespace enginetest
