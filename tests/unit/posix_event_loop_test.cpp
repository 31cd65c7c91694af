// The command line's own event loop: timers by timerfd and descriptors by poll, callbacks that
// end themselves or others, and an end that comes before the loop runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/posix/PosixEventLoop.h"

namespace {

TEST(PosixEventLoop, TimersFireByPeriodAndStopFromTheirOwnCallback) {
  PosixEventLoop loop;
  std::vector<std::string> fired;
  int fast = 0;
  unsigned fastId = 0;
  // The 5 ms timer stops itself inside its third call. With a 300 ms timer beside it, all three
  // fast calls come before the slow one.
  fastId = loop.StartTimer(5, [&] {
    fired.push_back("fast");
    if (++fast == 3) loop.StopTimer(fastId);  // stops itself mid-call
  });
  loop.StartTimer(300, [&] {
    fired.push_back("slow");
    // The value passed to Exit is what Run returns.
    loop.Exit(7);
  });
  ASSERT_NE(fastId, 0u);
  EXPECT_EQ(loop.Run(), 7);
  EXPECT_EQ(fired, (std::vector<std::string>{"fast", "fast", "fast", "slow"}));
  // Exit does not remove the slow timer.
  EXPECT_EQ(loop.TimerCount(), 1u) << "the stopped timer is gone, the other still runs";
}

TEST(PosixEventLoop, AWatchedDescriptorIsToldWhileReadableUntilUnwatched) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  PosixEventLoop loop;
  int calls = 0;
  unsigned watch = 0;
  // Two bytes are written to the pipe and each call reads one. The watch therefore stays readable
  // for two calls, and the second call unwatches itself and ends the loop.
  watch = loop.Watch(pipeFds[0], [&] {
    char byte = 0;
    ASSERT_EQ(read(pipeFds[0], &byte, 1), 1);
    if (++calls == 2) {
      loop.Unwatch(watch);  // ends itself
      loop.Exit(0);
    }
  });
  ASSERT_EQ(write(pipeFds[1], "ab", 2), 2);
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(loop.WatchCount(), 0u);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST(PosixEventLoop, APausedWatchIsNotToldAndAnExitBeforeRunEndsTheNextRun) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  PosixEventLoop loop;
  int calls = 0;
  const unsigned watch = loop.Watch(pipeFds[0], [&] { ++calls; });
  loop.SetWatching(watch, false);
  ASSERT_EQ(write(pipeFds[1], "a", 1), 1);
  loop.StartTimer(20, [&] { loop.Exit(3); });
  EXPECT_EQ(loop.Run(), 3);
  EXPECT_EQ(calls, 0) << "a paused watch is not told though data waits";

  // An Exit called before Run is kept for the next Run. When Exit is called twice, the first value
  // wins.
  loop.Exit(5);
  loop.Exit(6);  // the first end counts
  EXPECT_EQ(loop.Run(), 5);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST(PosixEventLoop, ALoopWithNothingToWaitForEndsInsteadOfSleepingForever) {
  PosixEventLoop loop;
  // With no timers and no watches, Run returns 1 instead of blocking.
  EXPECT_EQ(loop.Run(), 1);
}

}  // namespace
