// The command line as read before anything starts: which subcommand, which options, and one
// clear error for anything else.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace {

struct LineCase {
  const char* name;
  std::vector<const char*> args;
  std::string command;  // when good
  std::string error;    // the start of the error, empty for a good line
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

const LineCase kCases[] = {
    {"NothingIsTheWindow", {}, "", ""},
    {"ScanOptionIsTheScanCommand", {"--scan"}, "scan", ""},
    {"ScanCommandWithFormat", {"scan", "--format", "json"}, "scan", ""},
    {"OptionsBeforeTheCommand", {"--local-port", "4001", "scan"}, "scan", ""},
    {"ScanNamedTwice", {"--scan", "scan"}, "scan", ""},
    {"ToolkitOptionAndItsValue", {"-platform", "offscreen", "--demo"}, "", ""},
    {"FormatWithoutScan", {"--format", "json"}, "", "--format is not an option of the window"},
    {"UnknownWord", {"frobnicate"}, "", "unknown command: frobnicate"},
    {"AStrayWordAfterScan", {"scan", "extra"}, "", "unexpected argument: extra"},
    {"UnknownOption", {"--bogus"}, "", "unknown option: --bogus"},
    {"PortZero", {"--local-port", "0"}, "", "not a port number"},
    {"BadAddress", {"--broadcast", "300.1.1.1"}, "", "not an IPv4 address"},
    {"MissingValue", {"--receive-buffer"}, "", "--receive-buffer needs a value"},
    {"BadFormat", {"--scan", "--format", "xml"}, "", "not a format"},
    {"WatchWithItsOptions",
     {"watch", "--interval", "1", "--gone-after", "2", "--format", "json"},
     "watch",
     ""},
    {"DiffWithItsBaseline", {"diff", "base.json", "--format", "tsv"}, "diff", ""},
    {"DiffWithoutABaseline", {"diff"}, "", "diff needs more arguments"},
    {"DiffWithTwoBaselines", {"diff", "a.json", "b.json"}, "", "unexpected argument: b.json"},
    {"WatchInCsv", {"watch", "--format", "csv"}, "", "watch prints tsv or json, not csv"},
    {"DiffInCsv", {"diff", "a.json", "--format", "csv"}, "", "diff prints tsv or json, not csv"},
    {"IntervalIsWatchsOnly",
     {"scan", "--interval", "5"},
     "",
     "--interval is not an option of scan"},
    {"GoneAfterIsWatchsOnly", {"diff", "a", "--gone-after", "5"}, "", "--gone-after is not an"},
    {"IntervalZero", {"watch", "--interval", "0"}, "", "not a number of seconds (1-86400): 0"},
    {"IntervalBeyondADay", {"watch", "--interval", "86401"}, "", "not a number of seconds"},
    {"IntervalNotANumber", {"watch", "--interval", "1s"}, "", "not a number of seconds"},
    {"GoneAfterNoLongerThanTheInterval",
     {"watch", "--interval", "5", "--gone-after", "5"},
     "",
     "--gone-after must be longer than the interval (5 s)"},
    {"GoneAfterWithinTheDefaultInterval",
     {"watch", "--gone-after", "10"},
     "",
     "--gone-after must be longer than the interval (10 s)"},
};

class CommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, IsReadAsIntended) {
  const LineCase& c = GetParam();
  std::vector<const char*> argv{"lanorix"};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  const cli::Invocation in = cli::ReadCommandLine(static_cast<int>(argv.size()), argv.data());
  if (c.error.empty()) {
    EXPECT_EQ(in.error, "");
    EXPECT_EQ(in.command, c.command);
  } else {
    EXPECT_EQ(in.error.rfind(c.error, 0), 0u) << in.error;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineValues, TheLastValueCountsAndTheFormatDefaultsToTsv) {
  const char* argv[] = {"lanorix", "scan", "--local-port", "4001", "--local-port", "4002"};
  const cli::Invocation in = cli::ReadCommandLine(6, argv);
  EXPECT_EQ(in.Value("--local-port"), "4002");
  EXPECT_EQ(in.Format(), ExportFormat::Tsv);
  EXPECT_FALSE(in.Has("--demo"));
  const char* watch[] = {"lanorix", "watch", "--gone-after", "40"};
  const cli::Invocation w = cli::ReadCommandLine(4, watch);
  EXPECT_EQ(w.Seconds("--interval", cli::kWatchIntervalSeconds), 10u);
  EXPECT_EQ(w.Seconds("--gone-after", 30), 40u);
  const char* help[] = {"lanorix", "--bogus", "--help"};
  EXPECT_TRUE(cli::ReadCommandLine(3, help).help || !cli::ReadCommandLine(3, help).error.empty());
}

}  // namespace
