// The agent's and the broker's options on the command line: where each is taken, what each
// needs with it, and that the window's program says where the agent is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/BrokerHook.h"
#include "cli/CommandLine.h"

namespace {

// One broker command line. The args follow the program name. The command is checked only when
// error is empty, and error is matched as the start of the reported error.
struct BrokerLine {
  std::vector<const char*> args;
  std::string command;  // when good
  std::string error;    // the start of the error, empty for a good line
};

// Three good lines (agent with every option, scan and watch), then refusals: missing required
// options, broker options without --broker, a format watch --broker cannot print, a negative
// backlog, --gone-after not longer than --interval, and --broker or --metrics given where they are
// not taken.
TEST(BrokerCommandLine, OptionsTakenWhereTheyBelongAndRefusedElsewhere) {
  const BrokerLine cases[] = {
      {{"agent",
        "--broker",
        "mqtt://b",
        "--segment",
        "line1",
        "--interface",
        "eth1",
        "--interval",
        "5",
        "--gone-after",
        "20",
        "--backlog",
        "0",
        "--metrics",
        "127.0.0.1:9101",
        "--broker-user",
        "u",
        "--broker-password-file",
        "pw",
        "--ca-file",
        "ca.pem"},
       "agent",
       ""},
      {{"scan", "--broker", "mqtt://b", "--segment", "line*", "--format", "csv"}, "scan", ""},
      {{"watch", "--broker", "mqtt://b", "--format", "json"}, "watch", ""},
      {{"agent", "--segment", "line1"}, "", "agent needs --broker URL and --segment NAME"},
      {{"agent", "--broker", "mqtt://b"}, "", "agent needs --broker URL and --segment NAME"},
      {{"scan", "--segment", "line1"}, "", "--segment goes with --broker"},
      {{"watch", "--broker-user", "u"}, "", "--broker-user goes with --broker"},
      {{"watch", "--broker", "mqtt://b", "--format", "tsv"}, "", "watch --broker prints json"},
      {{"agent", "--broker", "mqtt://b", "--segment", "s", "--backlog", "-1"},
       "",
       "not a number of events"},
      {{"agent", "--broker", "mqtt://b", "--segment", "s", "--interval", "5", "--gone-after", "5"},
       "",
       "--gone-after must be longer than the interval (5 s)"},
      {{"diff", "a.json", "--broker", "mqtt://b"}, "", "--broker is not an option of diff"},
      {{"scan", "--broker", "mqtt://b", "--metrics", "127.0.0.1:1"},
       "",
       "--metrics is not an option of scan"},
      {{"--broker", "mqtt://b"}, "", "--broker is not an option of the window"},
  };
  for (const BrokerLine& c : cases) {
    // ReadCommandLine sees argv as a process would, with the program name first and then the
    // case's arguments.
    std::vector<const char*> argv{"lanorix"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const cli::Invocation in = cli::ReadCommandLine(static_cast<int>(argv.size()), argv.data());
    if (c.error.empty()) {
      EXPECT_EQ(in.error, "") << argv[1];
      EXPECT_EQ(in.command, c.command);
      // Every good line here names a broker, so WantsBroker must report it.
      EXPECT_TRUE(cli::WantsBroker(in)) << argv[1];
    } else {
      // rfind from position 0 can only find the text at the very start, so this checks that the
      // error begins with it; the rest of the message may add detail such as the offending value.
      EXPECT_EQ(in.error.rfind(c.error, 0), 0u) << in.error;
    }
  }
}

TEST(BrokerCommandLine, WithoutTheAgentInstalledTheProgramSaysWhereItIs) {
  const char* argv[] = {"lanorix", "agent", "--broker", "mqtt://b", "--segment", "s"};
  // Six arguments: the program name, the command, and the agent's two required options with their
  // values.
  const cli::Invocation in = cli::ReadCommandLine(6, argv);
  ASSERT_EQ(in.error, "");
  testing::internal::CaptureStderr();
  // Without the agent installed, running it from this program ends with the usage exit code and a
  // message on stderr that names lanorix-cli agent.
  EXPECT_EQ(cli::RunBrokerCommand(in), cli::kExitUsage);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("run lanorix-cli agent"),
            std::string::npos);
  const char* scan[] = {"lanorix", "scan"};
  // A plain scan has no broker option, so WantsBroker is false.
  EXPECT_FALSE(cli::WantsBroker(cli::ReadCommandLine(2, scan)));
}

}  // namespace
