// What the subcommands that change devices print, one row per device in each format, and the
// one mapping of their outcome to an exit status; where a password comes from.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <optional>

#include "cli/ExitStatus.h"
#include "cli/OutcomeText.h"
#include "cli/PasswordInput.h"
#include "command_env.h"
#include "engine/DeviceTable.h"
#include "protocol/AddressText.h"
#include "protocol/DevicePacket.h"

namespace {

// Before values are in 192.168.1.x and target values in 10.0.0.x, so each column of the output
// shows which side it came from. found=false stands for a device that never answered.
DeviceOutcome Row(Outcome result, const char* name, const char* detail, bool found = true) {
  DeviceOutcome o;
  o.device.found = found;
  o.device.before.name = name;
  ReadMACAddressText("00-1A-2B-3C-4D-01", o.device.before.mac);
  ReadIPAddressText("192.168.1.254", o.device.before.ip);
  ReadIPAddressText("255.255.255.0", o.device.before.mask);
  ReadIPAddressText("192.168.1.1", o.device.before.gateway);
  ReadIPAddressText("10.0.0.10", o.device.ip);
  ReadIPAddressText("255.255.255.0", o.device.mask);
  ReadIPAddressText("10.0.0.1", o.device.gateway);
  // The target MAC is the six bytes of the before MAC, so a row changes its MAC only where a test
  // overwrites one of them.
  std::memcpy(o.device.mac, o.device.before.mac, 6);
  o.result = result;
  o.detail = detail;
  o.interfaceName = "eth0";
  return o;
}

// What a listed device shows, as a reply states it.
void List(DeviceTable& table, const char* mac, const char* ip, const char* gateway) {
  // Builds a reply as the device would send it, serialises it to DEVICE_PACKET_SIZE bytes and
  // hands those to the table like a received datagram, with empty datagram details.
  DEVICE_PACKET p = DEVICE_PACKET::Request('9');
  ReadMACAddressText(mac, p.mac);
  ReadIPAddressText(ip, p.ip);
  ReadIPAddressText("255.255.255.0", p.mask);
  ReadIPAddressText(gateway, p.gateway);
  std::memcpy(p.name, "Seen", 4);
  p.versionMajor = 1;
  p.model = DEVICE_MODEL_NQ710;
  BYTE bytes[DEVICE_PACKET_SIZE];
  p.Write(bytes);
  table.Add(bytes, DatagramInfo{});
}

// The tab in the name would split a TSV field, so it is replaced there by U+FFFD. For the
// not-found row, the before IP, mask and gateway, all target columns and all after columns are
// empty; the before MAC still shows the address looked for.
TEST(OutcomeText, OneRowPerDeviceInEachFormat) {
  const std::vector<DeviceOutcome> rows = {
      Row(Outcome::Verified, "Hall\t\"A\"", ""),
      Row(Outcome::NotFound, "", "no device answers for 00-1A-2B-3C-4D-01", false)};
  // ShownValues holds IP, mask, gateway and MAC in that order. The after vector parallels rows,
  // and nullopt leaves the after columns empty.
  cli::ShownValues seen{"10.0.0.10", "255.255.255.0", "10.0.0.1", "00-1A-2B-3C-4D-01"};
  const std::vector<std::optional<cli::ShownValues>> after = {seen, std::nullopt};
  EXPECT_EQ(cli::OutcomeText(rows, ExportFormat::Tsv, after),
            "mac\tname\tinterface\tbefore_ip\tbefore_mask\tbefore_gateway\tbefore_mac\t"
            "target_ip\ttarget_mask\ttarget_gateway\ttarget_mac\tafter_ip\tafter_mask\t"
            "after_gateway\tafter_mac\tresult\tdetail\n"
            "00-1A-2B-3C-4D-01\tHall\xEF\xBF\xBD\"A\"\teth0\t192.168.1.254\t255.255.255.0\t"
            "192.168.1.1\t00-1A-2B-3C-4D-01\t10.0.0.10\t255.255.255.0\t10.0.0.1\t"
            "00-1A-2B-3C-4D-01\t10.0.0.10\t255.255.255.0\t10.0.0.1\t00-1A-2B-3C-4D-01\t"
            "verified\t\n"
            "00-1A-2B-3C-4D-01\t\teth0\t\t\t\t00-1A-2B-3C-4D-01\t\t\t\t\t\t\t\t\tnot-found\t"
            "no device answers for 00-1A-2B-3C-4D-01\n");
  // CSV ends lines with CR LF and has the same column order as TSV. The name keeps U+FFFD for the
  // tab and doubles each quote inside its quoted field.
  const std::string csv = cli::OutcomeText(rows, ExportFormat::Csv, after);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "mac,name,interface,before_ip,before_mask,before_gateway,before_mac,target_ip,"
            "target_mask,target_gateway,target_mac,after_ip,after_mask,after_gateway,after_mac,"
            "result,detail");
  EXPECT_NE(csv.find("\r\n00-1A-2B-3C-4D-01,\"Hall\xEF\xBF\xBD\"\"A\"\"\",eth0,"),
            std::string::npos)
      << csv;
  EXPECT_EQ(cli::OutcomeText(rows, ExportFormat::Json, after),
            "[\n"
            "  {\"format_version\": 1, \"mac\": \"00-1A-2B-3C-4D-01\", \"name\": "
            "\"Hall\\u0009\\\"A\\\"\", \"interface\": \"eth0\", \"before\": {\"ip\": "
            "\"192.168.1.254\", \"mask\": \"255.255.255.0\", \"gateway\": \"192.168.1.1\", "
            "\"mac\": \"00-1A-2B-3C-4D-01\"}, \"target\": {\"ip\": \"10.0.0.10\", \"mask\": "
            "\"255.255.255.0\", \"gateway\": \"10.0.0.1\", \"mac\": \"00-1A-2B-3C-4D-01\"}, "
            "\"after\": {\"ip\": \"10.0.0.10\", \"mask\": \"255.255.255.0\", \"gateway\": "
            "\"10.0.0.1\", \"mac\": \"00-1A-2B-3C-4D-01\"}, \"result\": \"verified\", "
            "\"detail\": \"\"},\n"
            "  {\"format_version\": 1, \"mac\": \"00-1A-2B-3C-4D-01\", \"name\": \"\", "
            "\"interface\": \"eth0\", \"before\": {\"ip\": \"\", \"mask\": \"\", \"gateway\": "
            "\"\", \"mac\": \"00-1A-2B-3C-4D-01\"}, \"target\": {\"ip\": \"\", \"mask\": \"\", "
            "\"gateway\": \"\", \"mac\": \"\"}, \"after\": {\"ip\": \"\", \"mask\": \"\", "
            "\"gateway\": \"\", \"mac\": \"\"}, \"result\": \"not-found\", \"detail\": \"no "
            "device answers for 00-1A-2B-3C-4D-01\"}\n"
            "]\n");
  // With no rows the JSON output is an empty list, and the after argument may be left out.
  EXPECT_EQ(cli::OutcomeText({}, ExportFormat::Json), "[]\n");
}

// after_* hold what the device showed in the discovery after the run, found by the MAC address
// it was to have, else by the one it had; never the intended values, and nothing when no one
// device answered.
TEST(OutcomeText, AfterIsWhatTheDeviceWasSeenShowing) {
  // The five rows cover a change that did not take, a MAC changed and answering by its new MAC, a
  // MAC change that did not take, a device not in the table at all, and a MAC that two listed
  // devices answer for.
  DeviceOutcome tookNot = Row(Outcome::NotConfirmed, "a", "shows 192.168.1.254");
  DeviceOutcome newMac = Row(Outcome::Verified, "b", "");
  ReadMACAddressText("00-1A-2B-3C-4D-02", newMac.device.before.mac);
  ReadMACAddressText("00-1A-2B-3C-4D-22", newMac.device.mac);
  DeviceOutcome oldMac = Row(Outcome::NotConfirmed, "c", "");
  ReadMACAddressText("00-1A-2B-3C-4D-03", oldMac.device.before.mac);
  ReadMACAddressText("00-1A-2B-3C-4D-33", oldMac.device.mac);
  DeviceOutcome silent = Row(Outcome::NotFound, "d", "");
  ReadMACAddressText("00-1A-2B-3C-4D-04", silent.device.before.mac);
  std::memcpy(silent.device.mac, silent.device.before.mac, 6);
  DeviceOutcome shared = Row(Outcome::NotConfirmed, "e", "");
  ReadMACAddressText("00-1A-2B-3C-4D-05", shared.device.before.mac);
  std::memcpy(shared.device.mac, shared.device.before.mac, 6);

  DeviceTable table;
  List(table, "00-1A-2B-3C-4D-01", "192.168.1.254", "192.168.1.1");  // the change did not take
  List(table, "00-1A-2B-3C-4D-22", "10.0.0.10", "10.0.0.1");         // answers by its new MAC
  List(table, "00-1A-2B-3C-4D-03", "10.0.0.30", "10.0.0.1");         // still its old MAC
  List(table, "00-1A-2B-3C-4D-05", "10.0.0.51", "10.0.0.1");         // two answer for one MAC
  List(table, "00-1A-2B-3C-4D-05", "10.0.0.52", "10.0.0.1");
  const std::vector<DeviceOutcome> rows = {tookNot, newMac, oldMac, silent, shared};
  // One optional per row, in row order. It is empty where no entry, or more than one entry,
  // matched.
  const auto seen = cli::SeenAfterRun(rows, table);
  ASSERT_EQ(seen.size(), rows.size());
  const struct {
    const char* ip;
    const char* mac;
  } expected[] = {{"192.168.1.254", "00-1A-2B-3C-4D-01"},
                  {"10.0.0.10", "00-1A-2B-3C-4D-22"},
                  {"10.0.0.30", "00-1A-2B-3C-4D-03"},
                  {nullptr, nullptr},
                  {nullptr, nullptr}};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (expected[k].ip == nullptr) {
      EXPECT_FALSE(seen[k].has_value()) << k;
      continue;
    }
    ASSERT_TRUE(seen[k].has_value()) << k;
    EXPECT_EQ(seen[k]->ip, expected[k].ip) << k;
    EXPECT_EQ(seen[k]->mac, expected[k].mac) << k;
  }
  // The row of the change that did not take: target 10.0.0.10, seen at 192.168.1.254.
  const std::string tsv = cli::OutcomeText(rows, ExportFormat::Tsv, seen);
  // Skips the header line so that first is the row of tookNot.
  const std::size_t start = tsv.find('\n') + 1;
  const std::string first = tsv.substr(start, tsv.find('\n', start) - start);
  EXPECT_NE(first.find("\t10.0.0.10\t255.255.255.0\t10.0.0.1\t00-1A-2B-3C-4D-01\t192.168.1.254\t"
                       "255.255.255.0\t192.168.1.1\t00-1A-2B-3C-4D-01\tnot-confirmed\t"),
            std::string::npos)
      << first;
}

// A finished run gives 0 when every row is Verified, Unchanged or WouldChange, and 3 when any row
// has another outcome. Runs that end otherwise map to fixed statuses whatever the rows say;
// Interrupted takes the status passed in, else 130.
TEST(ExitStatus, OneMappingForEveryEnd) {
  using cli::RunEnd;
  const std::vector<DeviceOutcome> good = {Row(Outcome::Verified, "a", ""),
                                           Row(Outcome::Unchanged, "b", "")};
  const std::vector<DeviceOutcome> dry = {Row(Outcome::WouldChange, "a", "")};
  EXPECT_EQ(cli::ExitStatusOf(RunEnd::Done, good), 0);
  EXPECT_EQ(cli::ExitStatusOf(RunEnd::Done, dry), 0);
  // One bad row among good ones is enough to turn 0 into 3.
  for (Outcome bad : {Outcome::NotConfirmed, Outcome::NotFound, Outcome::Refused}) {
    std::vector<DeviceOutcome> rows = good;
    rows.push_back(Row(bad, "c", ""));
    EXPECT_EQ(cli::ExitStatusOf(RunEnd::Done, rows), 3) << OutcomeCode(bad);
  }
  EXPECT_EQ(cli::ExitStatusOf(RunEnd::Refused, good), 65);
  EXPECT_EQ(cli::ExitStatusOf(RunEnd::CannotRun, good), 1);
  EXPECT_EQ(cli::ExitStatusOf(RunEnd::CannotWrite, good), 74);
  EXPECT_EQ(cli::ExitStatusOf(RunEnd::Interrupted, good, 143), 143);
  EXPECT_EQ(cli::ExitStatusOf(RunEnd::Interrupted, good), 130);
}

// The password is the bytes before the first LF, without a CR just before it, with spaces kept and
// at most eight bytes. Nine bytes are refused. Here an empty input reads as the empty password.
TEST(PasswordInput, OneLineOfAtMostEightBytes) {
  const struct {
    const char* bytes;
    bool good;
    const char* password;
  } cases[] = {
      {"pw\n", true, "pw"},           {"pw\r\nmore", true, "pw"}, {"", true, ""},
      {"12345678", true, "12345678"}, {"123456789\n", false, ""}, {" a b \n", true, " a b "}};
  for (const auto& c : cases) {
    std::string password = "old";
    EXPECT_EQ(cli::PasswordFromLine(c.bytes, std::strlen(c.bytes), password), c.good) << c.bytes;
    if (c.good) {
      EXPECT_EQ(password, c.password);
    }
  }
}

// Mode 0600 gives no warning, 0640 names the group, and 0644 names every user, so the wider
// permission decides the wording.
TEST(PasswordInput, AFileOthersMayReadIsWarnedOf) {
  commandtest::ScratchDir dir;
  const std::string path = dir.Path() + "/pw";
  std::ofstream(path) << "pw\n";
  ::chmod(path.c_str(), 0600);
  EXPECT_EQ(cli::ReadableByOthersWarning(path), "");
  ::chmod(path.c_str(), 0640);
  EXPECT_NE(cli::ReadableByOthersWarning(path).find("can be read by its group"), std::string::npos);
  ::chmod(path.c_str(), 0644);
  EXPECT_NE(cli::ReadableByOthersWarning(path).find("can be read by every user"),
            std::string::npos);
}

}  // namespace
