/*
 * Turns --retries and --wait into a discovery's timing: 1 + retries requests, and a fixed length
 * when --wait parses, else the quiet ending.
 */
#include "cli/DiscoveryOptions.h"

#include <cctype>

namespace cli {

bool ParseWaitSeconds(const std::string& text, std::uint64_t& ms) {
  std::uint64_t whole = 0;
  std::size_t i = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
    whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
    // Stopping as soon as the whole seconds exceed kMaxWaitMs keeps whole small, so whole * 1000
    // below cannot overflow.
    if (whole > kMaxWaitMs) return false;
  }
  if (i == 0) return false;
  std::uint64_t thousandths = 0;
  if (i < text.size() && text[i] == '.') {
    std::size_t digits = 0;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
      if (++digits > 3) return false;
      // Each decimal weighs by its place. For "2.25", the 2 adds 200 and the 5 adds 50, so the
      // total is 2 * 1000 + 250 = 2250 ms.
      thousandths += static_cast<std::uint64_t>(text[i] - '0') * (digits == 1   ? 100
                                                                  : digits == 2 ? 10
                                                                                : 1);
    }
    if (digits == 0) return false;
  }
  if (i != text.size()) return false;
  const std::uint64_t total = whole * 1000 + thousandths;
  if (total < kMinWaitMs || total > kMaxWaitMs) return false;
  ms = total;
  return true;
}

DiscoveryTiming DiscoveryTimingOf(const Invocation& invocation, unsigned repeats) {
  const unsigned requests = 1 + invocation.Number("--retries", repeats);
  std::uint64_t ms = 0;
  // A --wait that does not parse falls back here to the quiet ending, without a message.
  if (invocation.Has("--wait") && ParseWaitSeconds(invocation.Value("--wait"), ms))
    return DiscoveryTiming::Fixed(ms, requests);
  return DiscoveryTiming::Quiet(requests);
}

}  // namespace cli
