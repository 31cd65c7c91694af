// The payloads the agent publishes and the inventory reads back.
//
//   device  the object `scan --format json` writes for it, with "segment", "first_seen" and
//           "last_seen" (RFC 3339, UTC) added
//   agent   {"state":"online","segment":..,"since":..,"version":..,"devices":N} or the last
//           will {"state":"offline"}
#pragma once

#include <array>
#include <ctime>
#include <string>
#include <string_view>

#include "export/ExportFormats.h"

namespace agent {

struct SegmentDevice {
  DeviceFacts facts;
  std::string segment;
  std::time_t firstSeen = 0;
  std::time_t lastSeen = 0;
};

std::string DeviceMessage(const SegmentDevice& device);
// False, with what is wrong in error, for a payload that is not such an object (not JSON, a key
// missing or of another type, a MAC that is no MAC).
bool ReadDeviceMessage(std::string_view payload, SegmentDevice& device, std::string& error);

struct AgentStatus {
  bool online = false;
  std::time_t since = 0;  // online: when the agent started; 0 when not said
};

std::string OnlineMessage(const std::string& segment, std::time_t since, std::size_t devices);
std::string OfflineMessage();
bool ReadAgentMessage(std::string_view payload, AgentStatus& status, std::string& error);

// A device in one of scan's formats with its segment: a "segment" key (json), a last column
// (tsv), a last field (csv, after CsvHeading). Each is one record.
std::string DeviceRecord(const SegmentDevice& device, ExportFormat format);
// The CSV heading line that DeviceRecord's records follow.
std::string CsvHeading(const std::array<std::string, 6>& headings);

}  // namespace agent
