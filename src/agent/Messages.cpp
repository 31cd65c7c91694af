/*
 * Builds the agent's MQTT payloads and reads them back. Device payloads and JSON records reuse the
 * object WriteJson writes for scan and splice extra keys in before its closing brace. CSV and TSV
 * records take WriteCsv's and WriteTsv's output and append the segment. Parsing uses
 * nlohmann::json without exceptions, so bad JSON shows up as a discarded value, and times are read
 * with strptime and timegm.
 */
#include "agent/Messages.h"

#include <nlohmann/json.hpp>

#include "LanorixVersion.h"
#include "agent/Topics.h"
#include "text/JsonText.h"
#include "text/TimeText.h"

namespace agent {
namespace {

using nlohmann::json;

// The object of the one device that WriteJson writes, from { to }.
std::string ScanObject(const DeviceFacts& facts) {
  // WriteJson writes an array, so the first '{' and the last '}' bound the one object.
  const std::string array = WriteJson({facts});
  const std::size_t open = array.find('{');
  const std::size_t close = array.rfind('}');
  return array.substr(open, close - open + 1);
}

// The object with more keys before its closing brace.
std::string WithKeys(std::string object, const std::string& keys) {
  // Inserts before the last character, the '}'; keys begins with ", " so that it follows the last
  // member: {"a": 1} with , "segment": "x" gives {"a": 1, "segment": "x"}.
  object.insert(object.size() - 1, keys);
  return object;
}

bool ReadTime(const std::string& text, std::time_t& when) {
  std::tm tm{};
  const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
  // The whole text must match, with nothing after the Z, and timegm reads the fields as UTC rather
  // than local time.
  if (end == nullptr || *end != '\0') return false;
  when = timegm(&tm);
  return true;
}

bool Text(const json& object, const char* key, std::string& out, std::string& error) {
  const auto it = object.find(key);
  // A key that is present but of another type fails just like a missing one.
  if (it == object.end() || !it->is_string()) {
    error = std::string("no text \"") + key + "\"";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::string DeviceMessage(const SegmentDevice& device) {
  std::string keys = ", \"segment\": ";
  AppendJsonString(keys, device.segment);
  keys += ", \"first_seen\": \"" + Rfc3339Utc(device.firstSeen) + "\", \"last_seen\": \"" +
          Rfc3339Utc(device.lastSeen) + "\"";
  return WithKeys(ScanObject(device.facts), keys);
}

bool ReadDeviceMessage(std::string_view payload, SegmentDevice& device, std::string& error) {
  const json object = json::parse(payload.begin(), payload.end(), nullptr, false);
  if (object.is_discarded() || !object.is_object()) {
    error = "not a JSON object";
    return false;
  }
  DeviceFacts& f = device.facts;
  std::string firstSeen;
  std::string lastSeen;
  // The || chain stops at the first missing key, so error names that one; on failure, the fields
  // read before it are already in device.
  if (!Text(object, "name", f.name, error) || !Text(object, "ip", f.ip, error) ||
      !Text(object, "mask", f.mask, error) || !Text(object, "gateway", f.gateway, error) ||
      !Text(object, "mac", f.mac, error) || !Text(object, "version", f.version, error) ||
      !Text(object, "segment", device.segment, error) ||
      !Text(object, "first_seen", firstSeen, error) || !Text(object, "last_seen", lastSeen, error))
    return false;
  if (MacLevel(f.mac).empty()) {
    error = "no MAC address in \"mac\"";
    return false;
  }
  if (!ReadTime(firstSeen, device.firstSeen) || !ReadTime(lastSeen, device.lastSeen)) {
    error = "a time that is not YYYY-MM-DDTHH:MM:SSZ";
    return false;
  }
  // What a device may lack without being wrong: written by an agent of another version.
  const auto model = object.find("model");
  // A model that is missing or not an integer becomes 0.
  f.model = model != object.end() && model->is_number_integer() ? model->get<int>() : 0;
  std::string ignored;
  if (!Text(object, "interface", f.interfaceName, ignored)) f.interfaceName.clear();
  if (!Text(object, "local_address", f.localAddress, ignored)) f.localAddress.clear();
  f.warnings.clear();
  const auto warnings = object.find("warnings");
  // Only string codes are kept; other values in the array are dropped without an error.
  if (warnings != object.end() && warnings->is_array())
    for (const json& code : *warnings)
      if (code.is_string()) f.warnings.push_back(code.get<std::string>());
  return true;
}

std::string OnlineMessage(const std::string& segment, std::time_t since, std::size_t devices) {
  std::string out = "{\"state\":\"online\",\"segment\":";
  AppendJsonString(out, segment);
  // LANORIX_VERSION joins the neighbouring literals at compile time; unlike device messages, this
  // JSON has no spaces.
  out += ",\"since\":\"" + Rfc3339Utc(since) +
         "\",\"version\":\"" LANORIX_VERSION "\",\"devices\":" + std::to_string(devices) + "}";
  return out;
}

std::string OfflineMessage() {
  return "{\"state\":\"offline\"}";
}

bool ReadAgentMessage(std::string_view payload, AgentStatus& status, std::string& error) {
  const json object = json::parse(payload.begin(), payload.end(), nullptr, false);
  std::string state;
  if (object.is_discarded() || !object.is_object()) {
    error = "not a JSON object";
    return false;
  }
  if (!Text(object, "state", state, error)) return false;
  if (state != "online" && state != "offline") {
    error = "a state that is neither online nor offline";
    return false;
  }
  status.online = state == "online";
  std::string since;
  std::string ignored;
  status.since = 0;
  // A since that is missing or unreadable leaves 0, because ReadTime writes only on success.
  if (Text(object, "since", since, ignored)) ReadTime(since, status.since);
  return true;
}

std::string DeviceRecord(const SegmentDevice& device, ExportFormat format) {
  switch (format) {
    case ExportFormat::Json: {
      std::string keys = ", \"segment\": ";
      AppendJsonString(keys, device.segment);
      return WithKeys(ScanObject(device.facts), keys);
    }
    case ExportFormat::Csv: {
      std::string text = WriteCsv({device.facts}, {});
      // WriteCsv with a device writes its heading line first; cutting through the first CRLF and
      // the last two bytes leaves the bare record.
      text.erase(0, text.find("\r\n") + 2);  // the heading
      text.erase(text.size() - 2);
      std::string out = text + ",";
      // The segment's name needs no quotes: its characters are checked when it is read.
      out += device.segment + "\r\n";
      return out;
    }
    case ExportFormat::Tsv:
      break;
  }
  // Tsv falls out of the switch: it takes WriteTsv's line without its newline and adds the segment
  // as a tab-separated last column.
  std::string line = WriteTsv({device.facts});
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line + '\t' + device.segment + '\n';
}

std::string CsvHeading(const std::array<std::string, 6>& headings) {
  std::string text = WriteCsv({}, headings);
  // With no devices, WriteCsv gives only the heading and its CRLF; that CRLF is replaced by the
  // Segment column and a new CRLF.
  text.erase(text.size() - 2);
  return text + ",Segment\r\n";
}

}  // namespace agent
