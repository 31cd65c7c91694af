// --wait and --retries as the engine's discovery timing.
#include <gtest/gtest.h>

#include "cli/DiscoveryOptions.h"

namespace {

// Accepted values are digits with an optional fraction of one to three digits, from 0.1 up to 3600
// s inclusive. For example, "1.005" gives 1005 ms, while "0.05" falls below the bound and
// "3600.001" above it.
TEST(DiscoveryOptionsTest, WaitTakesSecondsWithUpToThreeDecimalsWithinItsBounds) {
  struct Case {
    const char* text;
    bool ok;
    std::uint64_t ms;
  };
  const Case cases[] = {
      {"10", true, 10000},  {"0.5", true, 500},      {"2.25", true, 2250},
      {"0.1", true, 100},   {"3600", true, 3600000}, {"1.005", true, 1005},
      {"0.05", false, 0},   {"3600.001", false, 0},  {"99999999999999999999", false, 0},
      {"", false, 0},       {".5", false, 0},        {"5.", false, 0},
      {"1.0001", false, 0}, {"-1", false, 0},        {"1e3", false, 0},
      {" 1", false, 0},     {"1s", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from 7 reveals any write made by a call that then returns false.
    std::uint64_t ms = 7;
    EXPECT_EQ(cli::ParseWaitSeconds(c.text, ms), c.ok);
    EXPECT_EQ(ms, c.ok ? c.ms : 7u) << "a refused value leaves the result alone";
  }
}

// With no options discovery ends when quiet, sending 1 + kDiscoveryRepeats requests. The second
// argument replaces the repeat count, so 0 gives one request. --retries 5 gives six requests, and
// --wait 1.5 fixes the window at 1500 ms.
TEST(DiscoveryOptionsTest, RetriesCountRepeatsAndWaitMakesTheWindowFixed) {
  cli::Invocation none;
  DiscoveryTiming t = cli::DiscoveryTimingOf(none);
  EXPECT_EQ(t.end, DiscoveryTiming::End::Quiet);
  EXPECT_EQ(t.requests, 1 + cli::kDiscoveryRepeats);
  EXPECT_EQ(cli::DiscoveryTimingOf(none, 0).requests, 1u);

  cli::Invocation given;
  given.options["--retries"] = {"5"};
  given.options["--wait"] = {"1.5"};
  t = cli::DiscoveryTimingOf(given, 0);
  EXPECT_EQ(t.end, DiscoveryTiming::End::Fixed);
  EXPECT_EQ(t.fixedMs, 1500u);
  EXPECT_EQ(t.requests, 6u);
}

}  // namespace
