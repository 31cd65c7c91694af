// The agent's figures in Prometheus' text format (version 0.0.4): devices per segment, one
// info series per device, its last-seen time, replies lost, the last discovery's duration and
// the broker's connection state. Names follow Prometheus' rules: a lanorix_ prefix, base
// units (seconds), _total for counters, _timestamp_seconds for Unix times.
#pragma once

#include <string>

#include "agent/Agent.h"

namespace agent {

std::string MetricsText(const AgentFigures& figures);

// A label's value as the format wants it: valid UTF-8, with \, " and line feed escaped.
std::string LabelValue(const std::string& text);

}  // namespace agent
