// Whether a change took: checked by identity at the end of the discovery after it, never
// against a list the change itself emptied; and every command and outcome in the log, without
// the password.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "command_env.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

// Lab-1 and Lab-2 answer with kIp1 and kIp2 in SetUp. kNewIp is the address every change asks for
// and matches neither of them, so a reply at kNewIp can only show a changed device.
const BYTE kIp1[4] = {10, 0, 0, 5};
const BYTE kIp2[4] = {10, 0, 0, 6};
const BYTE kNewIp[4] = {10, 0, 0, 50};

class EngineChanges : public EngineFixture {
 protected:
  // Each test starts after one discovery has heard two devices on kEth0. Reply's last argument
  // becomes the last MAC byte: Lab-1 has a MAC ending 01 and Lab-2 one ending 02.
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(engine.Refresh());
    Arrive(Reply("Lab-1", kIp1, 1), kEth0);
    Arrive(Reply("Lab-2", kIp2, 2), kEth0);
    // The cases below treat the first listed device as Lab-1 at kIp1. Lab-1 is the device every
    // change is aimed at.
    target = engine.TargetOf(*engine.Devices().Listed().at(0));
  }
  // Every kind is given every field: the target as the before-state, kNewIp, the target's own mask
  // and gateway, and a MAC ending 0x77. The kind alone decides which fields count. AddressTaken
  // passes with the old MAC ending 01, and MacTakenAtItsAddress passes at the old kIp1.
  ExpectedChange Change(ChangeKind kind) const {
    ExpectedChange c;
    c.kind = kind;
    c.before = target;
    std::memcpy(c.ip, kNewIp, 4);
    std::memcpy(c.mask, target.mask, 4);
    std::memcpy(c.gateway, target.gateway, 4);
    // The last byte 0x77 matches the argument MacTakenAtItsAddress gives Reply, so that reply
    // shows exactly the new MAC.
    const BYTE newMac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x77};
    std::memcpy(c.mac, newMac, 6);
    return c;
  }
  // The re-scan after a change: the list emptied, a new discovery in which the devices answer
  // as given, then its window ends.
  void Rescan(const std::vector<std::vector<std::uint8_t>>& replies) {
    // Emptying the list first means the verdict can rest only on the replies of this new
    // discovery, never on entries left from before the change.
    engine.EmptyList();
    ASSERT_TRUE(engine.Refresh());
    for (const auto& r : replies) Arrive(r, kEth0);
    // Advancing 10000 ms closes the re-scan's window, and the expected change is checked at that
    // end.
    timers.Advance(engine, 10000);
  }

  DeviceTarget target;
};

struct ChangeCase {
  const char* name;
  ChangeKind kind;
  std::vector<std::vector<std::uint8_t>> replies;  // of the re-scan
  ChangeResult result;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class ChangeByIdentity : public EngineChanges, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeByIdentity, IsToldWhenTheRescanEnds) {
  engine.ExpectChange(Change(GetParam().kind));
  // The window that was open when the change went out closes first: nothing is checked yet.
  timers.Advance(engine, 10000);
  EXPECT_TRUE(diary.checked.empty());
  // The change must outlive the window that was already open, so that exactly one check is made,
  // at the re-scan's end.
  EXPECT_TRUE(engine.ChangesPending());
  Rescan(GetParam().replies);
  // This stops the test before checked[0] is read when no check, or more than one, was made.
  ASSERT_EQ(diary.checked.size(), 1u);
  EXPECT_EQ(diary.checked[0].result, GetParam().result)
      << ChangeResultCode(diary.checked[0].result) << ": " << diary.checked[0].detail;
  EXPECT_FALSE(engine.ChangesPending());
}

// Identity decides each case. In AnotherDeviceAtTheNewAddress, Lab-2 answers at kNewIp, but its
// MAC ends 02 rather than 01, so the result is NotFound, not Verified. A reset is verified by
// Lab-1 answering again unchanged, and it is NotFound on silence. A firmware switch is verified
// only by a changed reply ("Lab-1-FW"); the same reply as before is NotConfirmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeByIdentity,
    ::testing::Values(ChangeCase{"AddressTaken",
                                 ChangeKind::Address,
                                 {Reply("Lab-1", kNewIp, 1), Reply("Lab-2", kIp2, 2)},
                                 ChangeResult::Verified},
                      ChangeCase{"AddressKeptOld",
                                 ChangeKind::Address,
                                 {Reply("Lab-1", kIp1, 1)},
                                 ChangeResult::NotConfirmed},
                      ChangeCase{"AnotherDeviceAtTheNewAddress",
                                 ChangeKind::Address,
                                 {Reply("Lab-2", kNewIp, 2)},
                                 ChangeResult::NotFound},
                      ChangeCase{"MacTakenAtItsAddress",
                                 ChangeKind::Mac,
                                 {Reply("Lab-1", kIp1, 0x77)},
                                 ChangeResult::Verified},
                      ChangeCase{"MacKeptOld",
                                 ChangeKind::Mac,
                                 {Reply("Lab-1", kIp1, 1)},
                                 ChangeResult::NotConfirmed},
                      ChangeCase{"ResetAnsweredAgain",
                                 ChangeKind::Reset,
                                 {Reply("Lab-1", kIp1, 1)},
                                 ChangeResult::Verified},
                      ChangeCase{"ResetSilent", ChangeKind::Reset, {}, ChangeResult::NotFound},
                      ChangeCase{"FirmwareModeAnswersOtherwise",
                                 ChangeKind::Firmware,
                                 {Reply("Lab-1-FW", kIp1, 1)},
                                 ChangeResult::Verified},
                      ChangeCase{"FirmwareModeAnswersAsBefore",
                                 ChangeKind::Firmware,
                                 {Reply("Lab-1", kIp1, 1)},
                                 ChangeResult::NotConfirmed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineChanges, EveryCommandAndOutcomeIsLoggedWithoutThePassword) {
  commandtest::ScratchDir dir;
  CommandLog log(dir.Path() + "/state/lanorix/commands.jsonl");
  engine.SetCommandLog(&log);
  // "Se!cret" is the password to look for: it must appear nowhere in the file afterwards.
  DEVICE_PACKET packet = MakeSetAddressCommand(DEVICE_CMD_SET_IP, kNewIp, target.mask,
                                               target.gateway, target.mac, "Se!cret");
  // Sending before ExpectChange puts the "sent" line ahead of the check's line in the log.
  ASSERT_EQ(engine.Send(packet, target), DeviceEngine::SendResult::Sent);
  engine.ExpectChange(Change(ChangeKind::Address));
  Rescan({Reply("Lab-1", kNewIp, 1)});

  std::ifstream in(log.Path());
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  EXPECT_EQ(all.find("Se!cret"), std::string::npos);
  std::istringstream lines(all);
  std::string sent, checked, extra;
  std::getline(lines, sent);
  std::getline(lines, checked);
  // Exactly two lines are expected: the command as sent and the check's outcome. A third line
  // fails the test.
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_NE(sent.find("\"event\":\"sent\",\"interface\":\"eth0\",\"command\":\"set-ip\""),
            std::string::npos)
      << sent;
  EXPECT_NE(sent.find("\"new\":{\"ip\":\"10.0.0.50\""), std::string::npos) << sent;
  EXPECT_NE(checked.find("\"result\":\"verified\""), std::string::npos) << checked;
  struct stat st {};
  ASSERT_EQ(::stat(log.Path().c_str(), &st), 0);
  // Masking to the permission bits, 0600 means only the owner may read and write the log.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(EngineChanges, ALogThatCannotBeWrittenIsToldOnce) {
  // No folder can be made under /proc, so every write to this log fails.
  CommandLog log("/proc/no-such-folder/commands.jsonl");
  engine.SetCommandLog(&log);
  for (int i = 0; i < 3; ++i) {
    DEVICE_PACKET p = MakeDeviceCommand(DEVICE_CMD_SOFT_RESET, target.mac, "pw");
    engine.Send(p, target);
  }
  // Three failing sends must give a single failure report, and that report must name the path.
  ASSERT_EQ(diary.logFailures.size(), 1u);
  EXPECT_NE(diary.logFailures[0].find("/proc/no-such-folder"), std::string::npos);
}

}  // namespace
}  // namespace enginetest
