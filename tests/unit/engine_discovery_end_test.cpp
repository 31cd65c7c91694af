// The command line's discoveries: the request repeated early on, and an end set by the replies
// (Quiet) or by the caller (Fixed), on the manual clock.
#include "engine_fixture.h"

namespace enginetest {
namespace {

const BYTE kIp[4] = {10, 0, 0, 5};

class DiscoveryEnd : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The timers read the fixture's manual clock, so time passes only when a test advances it.
    timers.clock = &clock;
  }
  // Moves on to ms after the start, in the timers' order.
  void At(std::uint64_t ms) { timers.Advance(engine, ms - timers.now); }
  // The requests sent so far, as their times.
  std::vector<std::uint64_t> RequestTimes() const { return requestTimes; }
  // Each datagram sent since the last call is stamped with the current time. RunTo calls this
  // every 10 ms, so a request's time is exact to that step.
  void NoteRequests() {
    while (requestTimes.size() < network.Sent().size()) requestTimes.push_back(timers.now);
  }
  // Advances 10 ms at a time up to ms, noting when requests went.
  void RunTo(std::uint64_t ms) {
    while (timers.now < ms) {
      At(timers.now + 10);
      NoteRequests();
    }
  }
  // The discovery counts as ended once any diary line starts with "ended".
  bool Ended() {
    for (const std::string& line : diary.lines)
      if (line.rfind("ended", 0) == 0) return true;
    return false;
  }
  // A device answers now.
  void Answer(BYTE n) {
    // Every device answers from the same kIp; the name and the last MAC byte n tell them apart.
    const std::string name = "Dev-" + std::to_string(n);
    Arrive(Reply(name.c_str(), kIp, n), kEth0);
  }
  std::vector<std::uint64_t> requestTimes;
};

// Quiet(3) sends three requests, at 0, 250 and 750 ms, and ten devices answer between 10 and 100
// ms. The end is pinned between 1690 and 1710 ms, long after the last answer and the last request.
TEST_F(DiscoveryEnd, QuietRepeatsTheRequestEarlyAndEndsOnceNothingNewCame) {
  engine.SetDiscoveryTiming(DiscoveryTiming::Quiet(3));
  ASSERT_TRUE(engine.Refresh());
  NoteRequests();
  for (BYTE n = 1; n <= 10; ++n) {
    At(n * 10);
    Answer(n);
  }
  RunTo(1690);
  EXPECT_FALSE(Ended()) << "a device 1.5 s late must still be heard";
  EXPECT_EQ(RequestTimes(), (std::vector<std::uint64_t>{0, 250, 750}));
  RunTo(1710);
  EXPECT_TRUE(Ended());
  EXPECT_FALSE(engine.SocketOpen());
  EXPECT_FALSE(engine.Discovering());
  EXPECT_EQ(engine.Devices().Listed().size(), 10u);
  EXPECT_EQ(engine.RequestsSent(), 3u);
}

// Dev-2, at 1500 ms, arrives well after Dev-1 at 20 ms. That gap pushes the end past 2400 ms,
// though it still comes by 3000 ms.
TEST_F(DiscoveryEnd, ALateDeviceIsHeardAndKeepsTheEndAwayForAWhile) {
  engine.SetDiscoveryTiming(DiscoveryTiming::Quiet(3));
  ASSERT_TRUE(engine.Refresh());
  At(20);
  Answer(1);
  At(1500);
  Answer(2);
  RunTo(2400);
  EXPECT_FALSE(Ended()) << "after a long gap, another late answer may follow";
  RunTo(3000);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dev-1", "Dev-2"}));
}

TEST_F(DiscoveryEnd, ALostRequestIsMadeGoodByTheRepeat) {
  engine.SetDiscoveryTiming(DiscoveryTiming::Quiet(3));
  ASSERT_TRUE(engine.Refresh());
  // The request at 0 goes unanswered. The repeat at 250 ms, the first offset, is answered at 260
  // ms, and that device is still listed.
  RunTo(250);  // the first request was lost: nothing answered it
  ASSERT_EQ(network.Sent().size(), 2u);
  At(260);
  Answer(1);
  RunTo(3000);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dev-1"}));
}

TEST_F(DiscoveryEnd, AStreamOfNewDevicesIsNotCutShortAndRepeatsWaitForItsPause) {
  engine.SetDiscoveryTiming(DiscoveryTiming::Quiet(3));
  ASSERT_TRUE(engine.Refresh());
  NoteRequests();
  // A new device every 20 ms for three seconds.
  for (int n = 1; n <= 150; ++n) {
    At(static_cast<std::uint64_t>(n) * 20);
    NoteRequests();
    const std::string name = "Dev-" + std::to_string(n);
    Arrive(Reply(name.c_str(), kIp, static_cast<BYTE>(n)), kEth0);
  }
  EXPECT_FALSE(Ended());
  EXPECT_EQ(RequestTimes(), (std::vector<std::uint64_t>{0})) << "the repeats wait while it runs";
  RunTo(4000);
  EXPECT_FALSE(Ended()) << "the repeats went after the stream, and are listened to";
  RunTo(6000);
  EXPECT_TRUE(Ended());
  // The repeats start once the stream pauses: at 3100 and 3600 ms, 500 ms apart, the same gap as
  // between offsets 250 and 750.
  EXPECT_EQ(RequestTimes(), (std::vector<std::uint64_t>{0, 3100, 3600}));
  EXPECT_EQ(engine.Devices().Listed().size(), 150u);
}

TEST_F(DiscoveryEnd, FixedEndsAtItsTimeWhateverAnswersAndRequestsOnlyWithinIt) {
  struct Case {
    std::uint64_t ms;
    unsigned requests;
    std::size_t sent;
  };
  // Each case starts at the previous case's end. Fixed(10000, 3) fits all of offsets 0, 250 and
  // 750. Fixed(500, 3) sends only 0 and 250, because 750 lies past the end. Fixed(2000, 1) sends
  // one.
  for (const Case& c : {Case{10000, 3, 3}, Case{500, 3, 2}, Case{2000, 1, 1}}) {
    SCOPED_TRACE(c.ms);
    diary.Take();
    network.ClearSent();
    const std::uint64_t start = timers.now;
    engine.SetDiscoveryTiming(DiscoveryTiming::Fixed(c.ms, c.requests));
    ASSERT_TRUE(engine.Refresh());
    At(start + 5);
    Answer(1);
    At(start + c.ms - 1);
    // An answer 1 ms before the end leaves a fixed end where it is.
    Answer(2);  // new devices keep a fixed window no longer
    EXPECT_FALSE(Ended());
    At(start + c.ms);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(network.Sent().size(), c.sent);
    EXPECT_EQ(engine.Devices().Listed().size(), 2u);
  }
}

TEST_F(DiscoveryEnd, FinishDiscoveryEndsItNowWithTheWaitingRepliesRead) {
  engine.SetDiscoveryTiming(DiscoveryTiming::Quiet(3));
  ASSERT_TRUE(engine.Refresh());
  // Queue leaves the reply unread. FinishDiscovery must read it before ending, which is why Dev-1
  // is listed.
  Queue(Reply("Dev-1", kIp, 1), kEth0);
  EXPECT_TRUE(engine.FinishDiscovery());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dev-1"}));
  EXPECT_TRUE(Ended());
  EXPECT_FALSE(timers.Running(EngineTimer::Discovery));
  EXPECT_FALSE(engine.FinishDiscovery()) << "none runs any more";
}

TEST_F(DiscoveryEnd, TheWindowsStepsAreKeptUnlessTheClientAsks) {
  // Without SetDiscoveryTiming, the timer steps by DISCOVERY_STEP_MS, DiscoveryLeftMs gives -1,
  // one request goes out, and the end comes at 5000 ms.
  ASSERT_TRUE(engine.Refresh());
  EXPECT_EQ(timers.due[EngineTimer::Discovery], DeviceEngine::DISCOVERY_STEP_MS);
  EXPECT_EQ(engine.DiscoveryLeftMs(), -1);
  RunTo(4990);
  EXPECT_EQ(network.Sent().size(), 1u) << "the window's discovery sends its request once";
  RunTo(5000);
  EXPECT_TRUE(Ended());
}

TEST(DiscoveryPaceTest, RepeatsComeInWideningGaps) {
  // The gaps between requests widen: 250, then 500, then 750 ms.
  EXPECT_EQ(DiscoveryPace::RequestOffsetMs(0), 0u);
  EXPECT_EQ(DiscoveryPace::RequestOffsetMs(1), 250u);
  EXPECT_EQ(DiscoveryPace::RequestOffsetMs(2), 750u);
  EXPECT_EQ(DiscoveryPace::RequestOffsetMs(3), 1500u);
  // Every request asked for is sent before a quiet end, however many.
  DiscoveryPace pace(DiscoveryTiming::Quiet(5), 1000);
  unsigned sent = 0;
  std::uint64_t now = 1000;
  // NextLookMs moves the loop from one look to the next until Over. The 20000 ms bound stops a
  // pace that never ends.
  for (; !pace.Over(now) && now < 20000; now = pace.NextLookMs(now))
    if (pace.TakeDueRequest(now)) ++sent;
  EXPECT_EQ(sent, 5u);
  // A quiet end comes kQuietFloorMs after the last of the five requests, whose offset is
  // RequestOffsetMs(4) from the start at 1000 ms.
  EXPECT_EQ(now, 1000 + DiscoveryPace::RequestOffsetMs(4) + kQuietFloorMs);
}

}  // namespace
}  // namespace enginetest
