// What the agent publishes and the inventory reads back: topic names and their parts, the
// broker's address, the device and agent messages, the records of scan --broker, and the
// bounded backlog of events kept while the broker is away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "agent/BrokerSettings.h"
#include "agent/EventBacklog.h"
#include "agent/Messages.h"
#include "agent/Topics.h"

namespace agent {
namespace {

// Each accepted name gives an empty problem text. The refused ones are empty, contain a slash, are
// an MQTT wildcard, contain a blank, start with a dollar sign, are 65 characters long, or contain
// a non-ASCII letter, and each must give a non-empty problem.
TEST(AgentTopics, SegmentNamesAreOneTopicLevelWithoutWildcards) {
  for (const char* good : {"line1", "Plant-2.hall_A", "x"})
    EXPECT_EQ(SegmentNameProblem(good), "") << good;
  for (const std::string& bad :
       std::vector<std::string>{"", "a/b", "+", "#", "a b", "$SYS", std::string(65, 'a'), "ü"})
    EXPECT_NE(SegmentNameProblem(bad), "") << bad;
}

TEST(AgentTopics, MacLevelsAndTopicsTakenApart) {
  // Colon-separated and bare hexadecimal forms both become uppercase pairs joined by hyphens; text
  // that is no MAC gives an empty level.
  EXPECT_EQ(MacLevel("00:1a:2b:3c:4d:5e"), "00-1A-2B-3C-4D-5E");
  EXPECT_EQ(MacLevel("001A2B3C4D5E"), "00-1A-2B-3C-4D-5E");
  EXPECT_EQ(MacLevel("not a mac"), "");
  EXPECT_EQ(DeviceTopic("line1", "00-1A-2B-3C-4D-5E"),
            "lanorix/v1/line1/devices/00-1A-2B-3C-4D-5E");

  struct Case {
    const char* topic;
    bool ok;
    const char* segment;
    const char* kind;
    const char* mac;
  };
  // Only lanorix/v1/<segment>/ followed by events, agent, or devices/<MAC level> splits. A
  // colon-form MAC, an extra level, a blank in the segment, another version, a missing kind and an
  // unknown kind are all refused.
  const Case cases[] = {
      {"lanorix/v1/line1/devices/00-1A-2B-3C-4D-5E", true, "line1", "devices", "00-1A-2B-3C-4D-5E"},
      {"lanorix/v1/line1/events", true, "line1", "events", ""},
      {"lanorix/v1/line1/agent", true, "line1", "agent", ""},
      {"lanorix/v1/line1/devices/00:1a:2b:3c:4d:5e", false, "", "", ""},  // not the topic's form
      {"lanorix/v1/line1/devices/00-1A-2B-3C-4D-5E/x", false, "", "", ""},
      {"lanorix/v1/li ne/events", false, "", "", ""},
      {"lanorix/v2/line1/events", false, "", "", ""},
      {"lanorix/v1/line1", false, "", "", ""},
      {"lanorix/v1/line1/other", false, "", "", ""},
  };
  for (const Case& c : cases) {
    TopicParts parts;
    ASSERT_EQ(SplitTopic(c.topic, parts), c.ok) << c.topic;
    // Parts are compared only for accepted topics, since a refused split need not fill them.
    if (!c.ok) continue;
    EXPECT_EQ(parts.segment, c.segment);
    EXPECT_EQ(parts.kind, c.kind);
    EXPECT_EQ(parts.mac, c.mac);
  }
  // The star matches a run of characters; the question mark stands for just one, so line? cannot
  // cover the two characters 12.
  EXPECT_TRUE(SegmentMatches("line*", "line12"));
  EXPECT_FALSE(SegmentMatches("line?", "line12"));
}

TEST(AgentBrokerUrl, AddressesReadAndRefused) {
  struct Case {
    const char* text;
    bool ok;
    bool tls;
    const char* host;
    int port;
  };
  // The default port is 1883 for mqtt and 8883 for mqtts, brackets around an IPv6 host are
  // stripped, and a trailing slash is allowed. Another scheme, no host, an empty, zero,
  // out-of-range or non-numeric port, user info and an unclosed bracket are refused.
  const Case cases[] = {
      {"mqtt://broker.example", true, false, "broker.example", 1883},
      {"mqtts://broker.example", true, true, "broker.example", 8883},
      {"mqtt://10.0.0.1:1884/", true, false, "10.0.0.1", 1884},
      {"mqtts://[::1]:8884", true, true, "::1", 8884},
      {"mqtt://[::1]", true, false, "::1", 1883},
      {"http://broker", false, false, "", 0},
      {"mqtt://", false, false, "", 0},
      {"mqtt://broker:", false, false, "", 0},
      {"mqtt://broker:0", false, false, "", 0},
      {"mqtt://broker:65536", false, false, "", 0},
      {"mqtt://broker:12x", false, false, "", 0},
      {"mqtt://user@broker", false, false, "", 0},
      {"mqtt://[::1", false, false, "", 0},
  };
  for (const Case& c : cases) {
    BrokerUrl url;
    std::string error;
    ASSERT_EQ(ParseBrokerUrl(c.text, url, error), c.ok) << c.text;
    if (!c.ok) {
      // Every refusal must come with a reason.
      EXPECT_NE(error, "") << c.text;
      continue;
    }
    EXPECT_EQ(url.tls, c.tls) << c.text;
    EXPECT_EQ(url.host, c.host) << c.text;
    EXPECT_EQ(url.port, c.port) << c.text;
  }
}

// The device name holds a quote and a line feed, so the writers' escaping is exercised; firstSeen
// and lastSeen are Unix seconds 100 apart.
SegmentDevice Sample() {
  SegmentDevice device;
  device.facts.name = "Pump \"3\"\n";
  device.facts.ip = "10.0.0.5";
  device.facts.mask = "255.255.255.0";
  device.facts.gateway = "10.0.0.1";
  device.facts.mac = "00-1A-2B-3C-4D-5E";
  device.facts.version = "1.20";
  device.facts.model = 31;
  device.facts.interfaceName = "eth0";
  device.facts.localAddress = "10.0.0.100";
  device.facts.warnings = {"duplicate-ip"};
  device.segment = "line1";
  device.firstSeen = 1700000000;
  device.lastSeen = 1700000100;
  return device;
}

TEST(AgentMessages, ADeviceReadsBackAsItWasWritten) {
  const SegmentDevice device = Sample();
  const std::string message = DeviceMessage(device);
  // The name's line feed must be escaped, so the whole message stays on one line.
  EXPECT_EQ(message.find('\n'), std::string::npos) << "one line: " << message;
  // 1700000000 seconds after the epoch is 2023-11-14T22:13:20Z, so times go out as UTC text rather
  // than raw seconds.
  EXPECT_NE(message.find("\"first_seen\": \"2023-11-14T22:13:20Z\""), std::string::npos) << message;
  SegmentDevice read;
  std::string error;
  ASSERT_TRUE(ReadDeviceMessage(message, read, error)) << error;
  EXPECT_EQ(read.facts.name, device.facts.name);
  EXPECT_EQ(read.facts.model, 31);
  EXPECT_EQ(read.facts.localAddress, "10.0.0.100");
  EXPECT_EQ(read.facts.warnings, device.facts.warnings);
  EXPECT_EQ(read.segment, "line1");
  EXPECT_EQ(read.firstSeen, device.firstSeen);
  EXPECT_EQ(read.lastSeen, device.lastSeen);
}

TEST(AgentMessages, MalformedMessagesAreRefusedWithAReason) {
  const std::string good = DeviceMessage(Sample());
  // Renames the first quoted occurrence of the key to x<key>; key.size() + 2 covers the key and
  // its two quotes. The text stays valid JSON but lacks that field.
  auto without = [&good](const std::string& key) {
    std::string text = good;
    const std::size_t at = text.find("\"" + key + "\"");
    text.replace(at, key.size() + 2, "\"x" + key + "\"");
    return text;
  };
  // Refused: text that is not JSON, an array, an unterminated string, empty text, each required
  // field renamed away, and a message cut in half.
  for (const std::string& bad :
       {std::string("not json"), std::string("[]"), std::string("{\"name\": \"half"),
        std::string(""), without("mac"), without("segment"), without("last_seen"),
        good.substr(0, good.size() / 2)}) {
    SegmentDevice read;
    std::string error;
    EXPECT_FALSE(ReadDeviceMessage(bad, read, error)) << bad;
    EXPECT_NE(error, "") << bad;
  }
  std::string badMac = good;
  // 17 is the length of the MAC level, so the replacement leaves valid JSON whose MAC cannot be
  // read.
  badMac.replace(badMac.find("00-1A-2B-3C-4D-5E"), 17, "nothing at all");
  SegmentDevice read;
  std::string error;
  EXPECT_FALSE(ReadDeviceMessage(badMac, read, error));

  AgentStatus status;
  // OnlineMessage's segment and since time go in; this test checks only the state and the since
  // time read back.
  ASSERT_TRUE(ReadAgentMessage(OnlineMessage("line1", 1700000000, 3), status, error)) << error;
  EXPECT_TRUE(status.online);
  EXPECT_EQ(status.since, 1700000000);
  ASSERT_TRUE(ReadAgentMessage(OfflineMessage(), status, error));
  EXPECT_FALSE(status.online);
  // An unknown state and a bare word that is not JSON are both refused.
  EXPECT_FALSE(ReadAgentMessage("{\"state\":\"sleepy\"}", status, error));
  EXPECT_FALSE(ReadAgentMessage("offline", status, error));
}

TEST(AgentMessages, RecordsOfTheInventoryCarryTheSegment) {
  const SegmentDevice device = Sample();
  const std::string tsv = DeviceRecord(device, ExportFormat::Tsv);
  EXPECT_EQ(tsv.back(), '\n');
  // The name's line feed must not split the record, so the only line feed is the record's own
  // final one.
  EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), 1) << "a name's line feed stays inside";
  // The segment is the last tab-separated field.
  EXPECT_EQ(tsv.substr(tsv.rfind('\t')), "\tline1\n");
  const std::string csv = DeviceRecord(device, ExportFormat::Csv);
  // CSV records end with CR LF. The last 8 characters are the comma, line1, CR and LF.
  EXPECT_EQ(csv.substr(csv.size() - 8), ",line1\r\n");
  EXPECT_EQ(csv.front(), '"') << "the name with a quote and line feed is quoted";
  // CsvHeading appends Interface, Warnings and Segment to the columns it is given.
  EXPECT_EQ(CsvHeading({"N", "I", "M", "G", "MAC", "V"}),
            "N,I,M,G,MAC,V,Interface,Warnings,Segment\r\n");
  const std::string json = DeviceRecord(device, ExportFormat::Json);
  EXPECT_EQ(json.front(), '{');
  // 21 characters: the separator, the quoted segment key, the quoted value and the closing brace.
  EXPECT_EQ(json.substr(json.size() - 21), ", \"segment\": \"line1\"}");
}

TEST(AgentBacklog, KeepsTheNewestAndCountsWhatItDropped) {
  // With capacity 3, keeping e1 to e5 drops the two oldest, so e3, e4 and e5 remain and two drops
  // are counted.
  EventBacklog backlog(3);
  for (int i = 1; i <= 5; ++i) backlog.Keep("e" + std::to_string(i));
  // TakeDropped reports the drops since its last call and resets to zero, while DroppedInAll keeps
  // the running total even after Take empties the backlog.
  EXPECT_EQ(backlog.TakeDropped(), 2u);
  EXPECT_EQ(backlog.TakeDropped(), 0u) << "told once";
  const auto kept = backlog.Take();
  EXPECT_EQ(std::vector<std::string>(kept.begin(), kept.end()),
            (std::vector<std::string>{"e3", "e4", "e5"}));
  EXPECT_EQ(backlog.Size(), 0u);
  EXPECT_EQ(backlog.DroppedInAll(), 2u);

  // Capacity zero keeps nothing; each Keep counts as a drop.
  EventBacklog none(0);
  none.Keep("e");
  EXPECT_EQ(none.Size(), 0u);
  EXPECT_EQ(none.TakeDropped(), 1u);
}

}  // namespace
}  // namespace agent
