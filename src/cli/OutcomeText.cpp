#include "cli/OutcomeText.h"

#include <array>

#include "protocol/AddressText.h"
#include "text/DelimitedText.h"
#include "text/JsonText.h"

namespace cli {
namespace {

constexpr std::size_t kColumns = 13;
constexpr const char* kHeadings[kColumns] = {
    "mac",        "name",     "interface",  "before_ip",     "before_mask", "before_gateway",
    "before_mac", "after_ip", "after_mask", "after_gateway", "after_mac",   "result",
    "detail"};

struct Values {
  std::string ip, mask, gateway, mac;
};

Values Before(const DeviceOutcome& o) {
  const DeviceTarget& t = o.device.before;
  if (!o.device.found) return Values{{}, {}, {}, MACAddressText(t.mac)};
  return Values{IPAddressText(t.ip), IPAddressText(t.mask), IPAddressText(t.gateway),
                MACAddressText(t.mac)};
}

Values After(const DeviceOutcome& o) {
  const PlannedDevice& d = o.device;
  if (!d.found) return Values{};
  return Values{IPAddressText(d.ip), IPAddressText(d.mask), IPAddressText(d.gateway),
                MACAddressText(d.mac)};
}

std::array<std::string, kColumns> Row(const DeviceOutcome& o) {
  const Values before = Before(o);
  const Values after = After(o);
  return {before.mac,  o.device.before.name, o.interfaceName, before.ip,
          before.mask, before.gateway,       before.mac,      after.ip,
          after.mask,  after.gateway,        after.mac,       OutcomeCode(o.result),
          o.detail};
}

void AppendJsonValues(std::string& out, const Values& v) {
  out += "{\"ip\": ";
  AppendJsonString(out, v.ip);
  out += ", \"mask\": ";
  AppendJsonString(out, v.mask);
  out += ", \"gateway\": ";
  AppendJsonString(out, v.gateway);
  out += ", \"mac\": ";
  AppendJsonString(out, v.mac);
  out += "}";
}

std::string Delimited(const std::vector<DeviceOutcome>& outcomes, bool csv) {
  const char separator = csv ? ',' : '\t';
  const char* end = csv ? "\r\n" : "\n";
  auto field = csv ? AppendCsvField : AppendTsvField;
  std::string out;
  for (std::size_t k = 0; k < kColumns; ++k) {
    if (k > 0) out += separator;
    out += kHeadings[k];
  }
  out += end;
  for (const DeviceOutcome& o : outcomes) {
    const std::array<std::string, kColumns> row = Row(o);
    for (std::size_t k = 0; k < kColumns; ++k) {
      if (k > 0) out += separator;
      field(out, row[k]);
    }
    out += end;
  }
  return out;
}

std::string Json(const std::vector<DeviceOutcome>& outcomes) {
  std::string out = "[";
  bool first = true;
  for (const DeviceOutcome& o : outcomes) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "  {\"mac\": ";
    AppendJsonString(out, Before(o).mac);
    out += ", \"name\": ";
    AppendJsonString(out, o.device.before.name);
    out += ", \"interface\": ";
    AppendJsonString(out, o.interfaceName);
    out += ", \"before\": ";
    AppendJsonValues(out, Before(o));
    out += ", \"after\": ";
    AppendJsonValues(out, After(o));
    out += ", \"result\": ";
    AppendJsonString(out, OutcomeCode(o.result));
    out += ", \"detail\": ";
    AppendJsonString(out, o.detail);
    out += "}";
  }
  out += first ? "]\n" : "\n]\n";
  return out;
}

}  // namespace

std::string OutcomeText(const std::vector<DeviceOutcome>& outcomes, ExportFormat format) {
  switch (format) {
    case ExportFormat::Tsv:
      return Delimited(outcomes, false);
    case ExportFormat::Csv:
      return Delimited(outcomes, true);
    case ExportFormat::Json:
      return Json(outcomes);
  }
  return {};
}

}  // namespace cli
