/*
 * Builds and takes apart topic names under kTopicRoot. Segment names are checked to hold only
 * letters, digits and '.', '_' or '-', and MACs are rewritten into one upper-case dashed form
 * through WatchState::MacKey, so a device has one topic. SplitTopic accepts exactly the shapes the
 * three topic builders produce.
 */
#include "agent/Topics.h"

#include <fnmatch.h>

#include <cstdint>
#include <cstdio>

#include "engine/WatchState.h"

namespace agent {

std::string SegmentNameProblem(const std::string& name) {
  if (name.empty()) return "a segment's name is empty";
  if (name.size() > kMaxSegmentLength) return "a segment's name is longer than 64 characters";
  for (const char c : name) {
    const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
    if (!fits) return "a segment's name takes letters, digits, '.', '_' and '-' only: " + name;
  }
  return {};
}

// key holds the MAC's 48 bits, first byte highest: 0x001A2B3C4D5E becomes "00-1A-2B-3C-4D-5E", 17
// characters plus the terminator in text[18].
std::string MacLevel(const std::string& mac) {
  std::uint64_t key = 0;
  if (!WatchState::MacKey(mac, key)) return {};
  char text[18];
  std::snprintf(
      text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", static_cast<unsigned>((key >> 40) & 0xFF),
      static_cast<unsigned>((key >> 32) & 0xFF), static_cast<unsigned>((key >> 24) & 0xFF),
      static_cast<unsigned>((key >> 16) & 0xFF), static_cast<unsigned>((key >> 8) & 0xFF),
      static_cast<unsigned>(key & 0xFF));
  return text;
}

std::string DeviceTopic(const std::string& segment, const std::string& macLevel) {
  return kTopicRoot + segment + "/devices/" + macLevel;
}

std::string EventsTopic(const std::string& segment) {
  return kTopicRoot + segment + "/events";
}

std::string AgentTopic(const std::string& segment) {
  return kTopicRoot + segment + "/agent";
}

bool SplitTopic(const std::string& topic, TopicParts& parts) {
  const std::string root = kTopicRoot;
  if (topic.compare(0, root.size(), root) != 0) return false;
  // The segment is the text up to the next slash; any further slash stays in rest, which then
  // matches no accepted form.
  const std::size_t slash = topic.find('/', root.size());
  if (slash == std::string::npos) return false;
  parts.segment = topic.substr(root.size(), slash - root.size());
  if (!SegmentNameProblem(parts.segment).empty()) return false;
  const std::string rest = topic.substr(slash + 1);
  parts.mac.clear();
  if (rest == "events" || rest == "agent") {
    parts.kind = rest;
    return true;
  }
  const std::string devices = "devices/";
  if (rest.compare(0, devices.size(), devices) != 0) return false;
  const std::string mac = rest.substr(devices.size());
  // Only text that MacLevel gives back unchanged passes, so anything it rewrites or rejects is
  // refused.
  if (MacLevel(mac) != mac) return false;  // not a MAC, or not in the topic's own form
  parts.kind = "devices";
  parts.mac = mac;
  return true;
}

bool SegmentMatches(const std::string& pattern, const std::string& segment) {
  // Flags 0: fnmatch returns 0 on a match, and '/' and a leading '.' get no special treatment.
  return fnmatch(pattern.c_str(), segment.c_str(), 0) == 0;
}

}  // namespace agent
