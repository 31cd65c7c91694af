// The reader's pause between reads in a burst: longer while replies trickle, so that a wake-up
// takes several, and back to the shortest as soon as reads come full.
#include <gtest/gtest.h>

#include "platform/posix/DatagramReader.h"

namespace {

using us = std::chrono::microseconds;

TEST(ReaderPauseTest, GrowsWhileReadsFindFewAndShrinksWhenTheyFindMany) {
  struct Case {
    long pause;
    std::size_t read;
    long next;
  };
  const Case cases[] = {
      {50, 0, 100},                                  // nothing came: wait longer
      {50, 1, 100},                                  // one a read: a trickle
      {200, 7, 400},  {400, 3, 400},                 // never past the trickle's pause
      {400, 8, 400},  {400, 31, 400},                // a few a read: as it is
      {400, 32, 200}, {100, 64, 50},  {50, 64, 50},  // a burst: back to the shortest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pause) + " us, " + std::to_string(c.read) + " read");
    EXPECT_EQ(DatagramReader::NextPause(us(c.pause), c.read), us(c.next));
  }
  EXPECT_EQ(DatagramReader::kTricklePause, us(400));
  EXPECT_EQ(DatagramReader::kBurstPause, us(50));
}

}  // namespace
