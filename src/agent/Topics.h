// Where the agent publishes on the broker, one branch per segment:
//   lanorix/v1/SEGMENT/devices/MAC  one device (retained; empty when it is gone)
//   lanorix/v1/SEGMENT/events       each watch event
//   lanorix/v1/SEGMENT/agent        the agent's state (retained; its last will says offline)
// A segment's name is a topic level: letters, digits, '.', '_' and '-' only, so that no name
// holds a level separator or a wildcard.
#pragma once

#include <string>

namespace agent {

constexpr const char* kTopicRoot = "lanorix/v1/";
constexpr std::size_t kMaxSegmentLength = 64;

// Empty when the name may be a segment's, else what is wrong with it.
std::string SegmentNameProblem(const std::string& name);

// The MAC as a topic level: 00-1A-2B-3C-4D-5E (upper case). Empty for text that is no MAC.
std::string MacLevel(const std::string& mac);

std::string DeviceTopic(const std::string& segment, const std::string& macLevel);
std::string EventsTopic(const std::string& segment);
std::string AgentTopic(const std::string& segment);

// A topic of this tree taken apart: kind is "devices" (with mac), "events" or "agent". False
// for anything else (another tree, a bad segment name, a level too many).
struct TopicParts {
  std::string segment;
  std::string kind;
  std::string mac;
};
bool SplitTopic(const std::string& topic, TopicParts& parts);

// Whether a segment's name matches a shell-style pattern (* any text, ? one character).
bool SegmentMatches(const std::string& pattern, const std::string& segment);

}  // namespace agent
