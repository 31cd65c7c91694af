// How the command line's discoveries send and end, from --wait and --retries: the request is
// sent --retries more times early on (default 2), and the discovery ends once the replies have
// stopped bringing new devices (DiscoveryTiming's Quiet), or after --wait SECONDS.
#pragma once

#include <cstdint>
#include <string>

#include "cli/CommandLine.h"
#include "engine/DiscoveryTiming.h"

namespace cli {

// Repeats of the request when --retries is not given.
constexpr unsigned kDiscoveryRepeats = 2;
// --wait's bounds, in milliseconds.
constexpr std::uint64_t kMinWaitMs = 100;
constexpr std::uint64_t kMaxWaitMs = 3600000;

// Seconds with up to three decimals ("10", "0.5", "2.25") as milliseconds; false for anything
// else or outside the bounds.
bool ParseWaitSeconds(const std::string& text, std::uint64_t& ms);

// repeats: when --retries is not given.
DiscoveryTiming DiscoveryTimingOf(const Invocation& invocation,
                                  unsigned repeats = kDiscoveryRepeats);

}  // namespace cli
