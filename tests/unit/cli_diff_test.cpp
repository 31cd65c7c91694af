// diff's baseline: what scan --format json writes reads back as the same devices, anything else
// is refused with its line; and the differences between a baseline and a discovery.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/BaselineReader.h"
#include "cli/DiffCommand.h"
#include "export/ExportFormats.h"

namespace {

// Only name, IP and MAC vary between devices. Every other field gets the same fixed value, so a
// mismatch after the round trip points at those three fields or at how the writer escapes text.
DeviceFacts Facts(const char* name, const char* ip, const char* mac) {
  DeviceFacts f;
  f.name = name;
  f.ip = ip;
  f.mask = "255.255.255.0";
  f.gateway = "10.77.1.1";
  f.mac = mac;
  f.version = "1.20";
  f.model = 31;
  f.interfaceName = "h1";
  f.localAddress = "10.77.1.1/24";
  return f;
}

TEST(Baseline, WhatScanWritesReadsBackAsTheSameDevices) {
  // The second name packs a quote, a comma, CR, LF, a tab, a backslash, a control byte, a byte
  // that is not UTF-8 and multibyte characters. This makes the writer escape each kind and the
  // reader undo it. The third device has an empty name.
  std::vector<DeviceFacts> facts = {Facts("Lab-1", "10.77.1.10", "00-1A-2B-01-00-01"),
                                    Facts("\"Q,1\n\r\t\\\x01\xFF"
                                          "A \xE2\x80\xA8 \xE6\xB8\xAC",
                                          "10.77.1.20", "00-1A-2B-01-00-02"),
                                    Facts("", "169.254.7.7", "00-1A-2B-01-00-03")};
  // The third device alone carries warnings and an empty interface, so a list of warnings and an
  // empty string must both read back as written.
  facts[2].warnings = {"outside-subnet", "link-local"};
  facts[2].interfaceName.clear();
  facts[2].localAddress.clear();
  std::vector<WatchedDevice> read;
  cli::BaselineError error;
  // On failure ReadBaseline fills error.line and error.what. Streaming them into the assertion
  // shows where the reading stopped.
  ASSERT_TRUE(cli::ReadBaseline(WriteJson(facts), read, error)) << error.line << ": " << error.what;
  // Devices must come back one for one and in the written order, because index k pairs each
  // written device with its read one.
  ASSERT_EQ(read.size(), facts.size());
  for (std::size_t k = 0; k < facts.size(); ++k) {
    const DeviceFacts& f = facts[k];
    const WatchedDevice& d = read[k];
    // The writer shows a byte that is not UTF-8 as U+FFFD, as the list does.
    const std::string name = k == 1 ? "\"Q,1\n\r\t\\\x01\xEF\xBF\xBD"
                                      "A \xE2\x80\xA8 \xE6\xB8\xAC"
                                    : f.name;
    EXPECT_EQ(d.name, name);
    // Comparing the six fields as two vectors reports every differing field in one failure
    // message.
    EXPECT_EQ(
        (std::vector<std::string>{d.ip, d.mask, d.gateway, d.mac, d.version, d.interfaceName}),
        (std::vector<std::string>{f.ip, f.mask, f.gateway, f.mac, f.version, f.interfaceName}));
    EXPECT_EQ(d.warnings, f.warnings);
  }
  // An empty list written by WriteJson is accepted with no devices, unlike the "Empty" case below,
  // which holds no list at all. The read vector still holds the three earlier devices, so it being
  // empty afterwards shows ReadBaseline replaces its contents rather than appending.
  EXPECT_TRUE(cli::ReadBaseline(WriteJson({}), read, error)) << "no device at all";
  EXPECT_TRUE(read.empty());
}

// Each case is one input that must be refused. line is the 1-based line where reading stopped;
// what only needs to match the start of the message.
struct Refused {
  const char* name;
  std::string text;
  int line;
  std::string what;  // the start of the message
};

// Makes gtest print only the case name, not the whole struct, when a case fails.
void PrintTo(const Refused& c, std::ostream* os) {
  *os << c.name;
}

// A device object with the six keys kGood holds but no closing brace, so cases can append "}" or
// further keys. MissingKey shows that a device without "ip" is refused.
const std::string kGood =
    R"({"name": "A", "ip": "10.0.0.1", "mask": "255.0.0.0", "gateway": "10.0.0.254", )"
    R"("mac": "00-1A-2B-00-00-01", "version": "1.20")";

const Refused kRefused[] = {
    {"Empty", "", 1, "no device list"},
    {"BlanksOnly", "\n\n  ", 3, "no device list"},
    {"NotAList", "{\"a\": 1}", 1, "not a device list"},
    {"NotJson", "devices.csv\n", 1, "not a device list"},
    {"Unclosed", "[\n" + kGood + "}\n", 3, "the list ends without ]"},
    {"TextAfter", "[]\n]", 2, "text after the end of the list"},
    {"TrailingComma", "[\n" + kGood + "},\n]", 3, "expected a device"},
    {"MissingKey", "[\n{\"name\": \"A\",\n \"mac\": \"00-1A-2B-00-00-01\"}]", 2,
     "a device without \"ip\""},
    {"NumberForAText", "[\n" + kGood + ",\n\"interface\": 3}]", 3,
     "\"interface\" must be a string"},
    {"KeyTwice", "[" + kGood + ",\n\n\"ip\": \"10.0.0.2\"}]", 3, "the key \"ip\" twice"},
    {"UnknownKeyTwice", "[" + kGood + ", \"x\": 1,\n\"x\": 2}]", 2, "the key \"x\" twice"},
    {"NotAMac",
     std::string("[") + R"({"name": "A", "ip": "1", "mask": "2", "gateway": "3", "version": "4",)" +
         "\n\"mac\": \"00-1A-2B-00-00\"}]",
     2, "not a MAC address: \"00-1A-2B-00-00\""},
    {"AMacWithAControlCharacter", "[{\"mac\": \"\\u001b[2J\"}]", 1,
     "not a MAC address: \"\\u001b[2J\""},
    {"OneMacTwice", "[" + kGood + "},\n\n" + kGood + "}]", 3,
     "a second device with MAC 00-1A-2B-00-00-01 (the first is on line 1)"},
    {"OneMacTwiceInAnotherForm",
     "[" + kGood + "},\n" + kGood.substr(0, kGood.find("00-1A")) + "00:1a:2b:00:00:01\", " +
         "\"version\": \"1\"}]",
     2, "a second device with MAC"},
    {"ControlCharacterInAString", "[{\"name\": \"a\tb\"}]", 1, "a control character"},
    {"NotUtf8", "[\n{\"name\": \"a\xC3\"}]", 2, "bytes that are not UTF-8"},
    {"Overlong", "[{\"name\": \"\xC0\xAF\"}]", 1, "bytes that are not UTF-8"},
    {"UnknownEscape", "[{\"name\": \"\\x41\"}]", 1, "an unknown escape"},
    {"ShortUnicodeEscape", "[{\"name\": \"\\u41\"}]", 1, "\\u needs four"},
    {"LoneSurrogate", "[{\"name\": \"\\ud800x\"}]", 1, "a lone surrogate"},
    {"LoneLowSurrogate", "[{\"name\": \"\\udc00\"}]", 1, "a lone surrogate"},
    {"WarningsNotStrings", "[" + kGood + ", \"warnings\": [1]}]", 1, "\"warnings\" must be"},
    {"BadNumber", "[" + kGood + ", \"model\": 01}]", 1, "expected , or }"},
    {"BareMinus", "[" + kGood + ", \"model\": -}]", 1, "not a JSON value"},
    {"NestedTooDeep",
     "[" + kGood + ", \"x\": " + std::string(100, '[') + std::string(100, ']') + "}]", 1,
     "values nested more than 64 deep"},
    {"UnclosedString", "[{\"name\": \"abc", 1, "a string without its closing quote"},
};

class BaselineRefused : public ::testing::TestWithParam<Refused> {};

// read starts empty, so this checks that a refused text adds no device at all, not even the ones
// read before the stop.
TEST_P(BaselineRefused, WithTheLineWhereTheReadingStopped) {
  std::vector<WatchedDevice> read;
  cli::BaselineError error;
  EXPECT_FALSE(cli::ReadBaseline(GetParam().text, read, error));
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(error.line, GetParam().line) << error.what;
  // rfind with position 0 only looks for a match at the very start, so this is a starts-with check
  // on the message.
  EXPECT_EQ(error.what.rfind(GetParam().what, 0), 0u) << error.what;
}

// The case names become the test names, so each must consist of letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(Cases, BaselineRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// The text starts with a byte order mark and includes an unknown key holding every kind of JSON
// value, a surrogate pair and an escaped slash. It also has a negative number with an exponent for
// model and an empty local_address. All of these must be accepted.
TEST(Baseline, OtherKeysAndAByteOrderMarkAreAllowed) {
  const std::string text = "\xEF\xBB\xBF[" + kGood +
                           R"(, "model": -1.5e+3, "local_address": "", "x": {"y": [true, false,)" +
                           R"( null, {}, [], "\ud83d\ude00 \/"]}, "interface": "eth\u0030"}])";
  std::vector<WatchedDevice> read;
  cli::BaselineError error;
  ASSERT_TRUE(cli::ReadBaseline(text, read, error)) << error.line << ": " << error.what;
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].interfaceName, "eth0");
  EXPECT_EQ(read[0].mac, "00-1A-2B-00-00-01");
}

// All fields but MAC, IP and name share defaults, so only the fields a test changes can produce
// events.
WatchedDevice Dev(const char* mac, const char* ip, const char* name = "Lab") {
  WatchedDevice d;
  d.mac = mac;
  d.name = name;
  d.ip = ip;
  d.mask = "255.255.255.0";
  d.gateway = "10.0.0.1";
  d.version = "1.20";
  return d;
}

// Devices are matched by MAC, not by IP. The found device ...09 reuses baseline ...02's IP and is
// reported as appeared, while ...02 is reported gone. ...03 keeps its MAC with a new IP, so it is
// changed. ...01 is identical and yields nothing. Found devices are reported in found order, then
// missing ones in baseline order.
TEST(DiffEvents, FoundDevicesThatDifferInTheirOrderThenTheBaselinesMissingOnes) {
  const std::vector<WatchedDevice> baseline = {
      Dev("00-00-00-00-00-01", "10.0.0.1"), Dev("00-00-00-00-00-02", "10.0.0.2"),
      Dev("00-00-00-00-00-03", "10.0.0.3"), Dev("00-00-00-00-00-04", "10.0.0.4")};
  WatchedDevice moved = Dev("00-00-00-00-00-03", "10.0.0.33");
  moved.warnings = {"outside-subnet"};
  const std::vector<WatchedDevice> found = {Dev("00-00-00-00-00-09", "10.0.0.2"), moved,
                                            Dev("00-00-00-00-00-01", "10.0.0.1")};
  std::vector<std::string> told;
  // Each event becomes "code MAC IP", plus " was " and the earlier IP for a change, so a single
  // comparison checks kind, order and before values.
  for (const WatchEvent& e : cli::DiffEvents(baseline, found))
    told.push_back(std::string(WatchEventCode(e.kind)) + " " + e.device.mac + " " + e.device.ip +
                   (e.kind == WatchEvent::Kind::Changed ? " was " + e.before.ip : ""));
  EXPECT_EQ(told, (std::vector<std::string>{"appeared 00-00-00-00-00-09 10.0.0.2",
                                            "changed 00-00-00-00-00-03 10.0.0.33 was 10.0.0.3",
                                            "gone 00-00-00-00-00-02 10.0.0.2",
                                            "gone 00-00-00-00-00-04 10.0.0.4"}));
  EXPECT_TRUE(cli::DiffEvents(baseline, baseline).empty()) << "no difference";

  // Two devices found with one MAC: the first counts, the MAC is noted.
  std::vector<std::string> shared;
  // Both found devices share the baseline device's MAC. The second one, with a different IP, must
  // neither change that device nor appear as a new one.
  const std::vector<WatchedDevice> twins = {Dev("00-00-00-00-00-01", "10.0.0.1"),
                                            Dev("00-00-00-00-00-01", "10.0.0.9")};
  // The optional third argument receives each MAC that more than one found device reported.
  const std::vector<WatchEvent> events = cli::DiffEvents({twins[0]}, twins, &shared);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(shared, std::vector<std::string>{"00-00-00-00-00-01"});
}

}  // namespace
