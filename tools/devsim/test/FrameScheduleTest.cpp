#include <gtest/gtest.h>

#include "../PacedSender.h"

// Due times come from the burst's start: frame k of a paced burst at rate r is due k / r
// seconds after it, rounded down to the nanosecond, with no drift over a long burst.
TEST(FrameSchedule, FramesFallDueAtTheirRateFromTheStart) {
  struct Case {
    std::uint64_t rate;
    std::uint64_t frame;
    std::uint64_t afterNs;
  };
  const Case cases[] = {
      {106000, 0, 0},     {106000, 1, 9433},           {106000, 106000, 1000000000},
      {1060000, 1, 943},  {1060000, 100000, 94339622}, {1000000, 10000000, 10000000000},
      {1, 3, 3000000000},
  };
  const std::uint64_t start = 5000000000123;
  for (const Case& c : cases) {
    FrameSchedule schedule(c.rate);
    EXPECT_TRUE(schedule.Paced());
    EXPECT_EQ(schedule.DueNs(start, c.frame), start + c.afterNs)
        << "rate " << c.rate << ", frame " << c.frame;
  }
}

TEST(FrameSchedule, UnpacedFramesAreDueAtOnce) {
  FrameSchedule schedule(0);
  EXPECT_FALSE(schedule.Paced());
  EXPECT_EQ(schedule.DueNs(42, 1000000), 42u);
}
