// The progress line of the command line's discoveries: its text, and that it is wiped before
// the subcommand's own observer says anything.
#include "cli/ProgressLine.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

// Counts use singular or plural and time left is shown in seconds with one decimal. A negative
// time left leaves the time out, and outside a discovery only the datagram count is shown.
TEST(ProgressTextTest, SaysDevicesDatagramsAndTimeLeftAsKnown) {
  struct Case {
    std::size_t devices;
    std::uint64_t datagrams;
    std::int64_t leftMs;
    bool discovering;
    const char* text;
  };
  const Case cases[] = {
      {0, 1, 1700, true, "lanorix: 0 devices heard, 1 datagram sent, 1.7 s left"},
      {1, 3, -1, true, "lanorix: 1 device heard, 3 datagrams sent"},
      {10000, 30, 0, true, "lanorix: 10000 devices heard, 30 datagrams sent, 0.0 s left"},
      {5, 12, 800, false, "lanorix: 12 datagrams sent"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cli::ProgressText(c.devices, c.datagrams, c.leftMs, c.discovering), c.text);
}

class ProgressLineTest : public EngineFixture {
 protected:
  // Points the timers at the fixture's clock so that Advance moves the time the engine and
  // progress line read.
  void SetUp() override {
    EngineFixture::SetUp();
    timers.clock = &clock;
  }
  std::vector<std::string> written;
  // What the terminal got and what the observer heard, in one order.
  std::vector<std::string> both;
  // Appends each observer call to the same vector as the terminal writes, so one list shows their
  // relative order.
  struct Recorder final : DeviceObserver {
    explicit Recorder(std::vector<std::string>& out) : out(out) {}
    void OnDevicesAppeared(const std::vector<CDeviceRecord*>& d) override {
      out.push_back("appeared " + std::to_string(d.size()));
    }
    void OnDiscoveryEnded(std::uint64_t) override { out.push_back("ended"); }
    std::vector<std::string>& out;
  };
};

TEST_F(ProgressLineTest, DrawnWhileDiscoveringAndWipedBeforeTheObserverSpeaks) {
  Recorder inner(both);
  // The line forwards observer calls to inner and writes terminal text through the lambda. The
  // engine reports to the line, and Attach lets the line read the engine's counts.
  cli::ProgressLine line(inner, [this](const std::string& text) { both.push_back(text); });
  DeviceEngine paced(timers, line, settings);
  line.Attach(paced);
  paced.SetDiscoveryTiming(DiscoveryTiming::Quiet(3));
  ASSERT_TRUE(paced.Refresh());
  // Each Draw rewrites the line from its start and clears the rest. Before the observer hears of a
  // device or of the end, the line is first wiped with "\r\x1b[K". After 300 ms the time left
  // drops from 1.7 s to 1.4 s, and a second datagram has been sent.
  line.Draw();
  const BYTE ip[4] = {10, 0, 0, 5};
  Arrive(Reply("Dev-1", ip, 1), kEth0);
  timers.Advance(paced, 300);
  line.Draw();
  timers.Advance(paced, 3000);
  line.Draw();  // ended: nothing more to say
  EXPECT_EQ(both, (std::vector<std::string>{
                      "\rlanorix: 0 devices heard, 1 datagram sent, 1.7 s left\x1b[K", "\r\x1b[K",
                      "appeared 1", "\rlanorix: 1 device heard, 2 datagrams sent, 1.4 s left\x1b[K",
                      "\r\x1b[K", "ended"}));
}

}  // namespace
}  // namespace enginetest
