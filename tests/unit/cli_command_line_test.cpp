// The command line as read before anything starts: which subcommand, which options, and one
// clear error for anything else.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace {

// One command line and its outcome; error holds only the start of the expected message, so a case
// fixes the wording it names and leaves the rest free.
struct LineCase {
  const char* name;
  std::vector<const char*> args;
  std::string command;  // when good
  std::string error;    // the start of the error, empty for a good line
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

// Options may come before the subcommand, and --scan and scan name the same command. A toolkit
// option such as -platform is taken with its value only when no subcommand is given.
// "--name=value" equals "--name value", but a switch takes no value. An option word is never taken
// as another option's value. "--" makes every later word a plain argument, and "-" as the plan
// means standard input. --version keeps even a later unknown option from being an error.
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
    {"DiffWithoutABaseline", {"diff"}, "", "diff needs a BASELINE.json"},
    {"DiffAsksAgain", {"diff", "a.json", "--retries", "3"}, "diff", ""},
    {"WatchAsksAgain", {"watch", "--retries", "3"}, "watch", ""},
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
    {"ScanRetriesAndInterfaces",
     {"scan", "--retries", "2", "--interface", "eth0", "--interface", "eth1"},
     "scan",
     ""},
    {"SetIpByMacWithAllValues",
     {"set-ip", "00-1A-2B-3C-4D-5E", "--ip", "10.0.0.5", "--mask", "255.255.255.0", "--gateway",
      "10.0.0.1", "--password-stdin", "--format", "json"},
     "set-ip",
     ""},
    {"SetIpWithoutAValue", {"set-ip", "10.0.0.5"}, "", "set-ip needs --ip, --mask or --gateway"},
    {"SetIpWithoutATarget", {"set-ip", "--ip", "10.0.0.5"}, "", "set-ip needs a TARGET"},
    {"SetIpTypedAddressOnly", {"set-ip", "10.0.0.5", "--ip", "10.0.0.05"}, "", "not an IPv4"},
    {"SetMacNeedsMac", {"set-mac", "10.0.0.5"}, "", "set-mac needs --mac"},
    {"SetMacBadMac", {"set-mac", "10.0.0.5", "--mac", "00-1A"}, "", "not a MAC address"},
    {"ResetAndItsTarget", {"reset", "00:1a:2b:3c:4d:5e", "--dry-run"}, "reset", ""},
    {"FirmwareModeTwoTargets",
     {"firmware-mode", "10.0.0.5", "10.0.0.6"},
     "",
     "unexpected argument: 10.0.0.6"},
    {"PlanWithRangeAndChoice",
     {"plan", "--range", "10.0.0.10-10.0.0.59", "--only-ip", "192.168.1.254", "--only-model", "31",
      "--mask", "255.255.255.0"},
     "plan",
     ""},
    {"PlanNeedsRange", {"plan"}, "", "plan needs --range"},
    {"PlanRangeBackwards", {"plan", "--range", "10.0.0.9-10.0.0.1"}, "", "not a range"},
    {"PlanTakesNoPassword",
     {"plan", "--range", "10.0.0.1-10.0.0.9", "--password-stdin"},
     "",
     "--password-stdin is not an option of plan"},
    {"ApplyWithEverything",
     {"apply", "plan.csv", "--dry-run", "--undo-file", "u.csv", "--max-rate", "5", "--retries", "0",
      "--password-file", "pw"},
     "apply",
     ""},
    {"ApplyNeedsAPlan", {"apply"}, "", "apply needs a plan file"},
    {"RateOutOfRange", {"apply", "p.csv", "--max-rate", "0"}, "", "not a rate"},
    {"RetriesOutOfRange", {"apply", "p.csv", "--retries", "11"}, "", "not a number of retries"},
    {"TwoPasswordSources",
     {"apply", "p.csv", "--password-stdin", "--password-file", "f"},
     "",
     "--password-stdin and --password-file"},
    {"UndoFileNotForReset",
     {"reset", "10.0.0.5", "--undo-file", "u"},
     "",
     "--undo-file is not an option of reset"},
    {"InterfaceOnlyForScan",
     {"apply", "p.csv", "--interface", "eth0"},
     "",
     "--interface is not an option of apply"},
    // Every word is read strictly: one dash is no way around the table.
    {"OneDashOptionOfAChange",
     {"set-ip", "10.0.0.5", "--ip", "10.0.0.6", "-dry-run"},
     "",
     "unknown option: -dry-run"},
    {"OneDashLetterOfAScan", {"scan", "-x"}, "", "unknown option: -x"},
    {"ToolkitOptionOfASubcommand",
     {"scan", "-platform", "offscreen"},
     "",
     "unknown option: -platform (only the window"},
    {"ToolkitOptionBeforeTheSubcommand",
     {"-style", "fusion", "scan"},
     "",
     "unknown option: -style"},
    {"UnknownOneDashOfTheWindow", {"-x"}, "", "unknown option: -x"},
    {"ToolkitSwitchOfTheWindow", {"-reverse", "--demo"}, "", ""},
    {"ToolkitOptionWithoutItsValue", {"-style"}, "", "-style needs a value"},
    {"ValueAfterEquals", {"scan", "--format=json", "--retries=1"}, "scan", ""},
    {"BadValueAfterEquals", {"scan", "--format=xml"}, "", "not a format"},
    {"EmptyValueAfterEquals", {"apply", "p.csv", "--undo-file="}, "", "--undo-file needs a value"},
    {"SwitchWithAValue", {"apply", "p.csv", "--dry-run=no"}, "", "--dry-run takes no value"},
    {"UnknownOptionWithAValue", {"scan", "--bogus=1"}, "", "unknown option: --bogus"},
    {"OptionTakenForAValue",
     {"apply", "p.csv", "--undo-file", "--dry-run"},
     "",
     "--undo-file needs a value"},
    {"DoubleDashEndsTheOptions", {"apply", "--", "--odd.csv"}, "apply", ""},
    {"DoubleDashMakesAWordOfAnOption", {"scan", "--", "--demo"}, "", "unexpected argument: --demo"},
    {"PlanFromStandardInput", {"apply", "-", "--dry-run"}, "apply", ""},
    {"PlanAndPasswordBothFromStandardInput",
     {"apply", "-", "--password-stdin"},
     "",
     "apply - and --password-stdin both read standard input"},
    {"StrayWordAfterTheTarget", {"reset", "10.0.0.5", "now"}, "", "unexpected argument: now"},
    {"VersionWithAnything", {"--version", "--bogus"}, "", ""},
};

class CommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, IsReadAsIntended) {
  const LineCase& c = GetParam();
  // The program name goes first as argv[0], so the table lists only the words after it; with no
  // words the result is the window, command "".
  std::vector<const char*> argv{"lanorix"};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  const cli::Invocation in = cli::ReadCommandLine(static_cast<int>(argv.size()), argv.data());
  if (c.error.empty()) {
    EXPECT_EQ(in.error, "");
    EXPECT_EQ(in.command, c.command);
  } else {
    // rfind at position 0 matches only at the start, so this is a prefix test; a good line instead
    // needs an empty error and the exact command.
    EXPECT_EQ(in.error.rfind(c.error, 0), 0u) << in.error;
  }
}

// Each test is named after its case, so the names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineValues, TheLastValueCountsAndTheFormatDefaultsToTsv) {
  const char* argv[] = {"lanorix", "scan", "--local-port", "4001", "--local-port", "4002"};
  const cli::Invocation in = cli::ReadCommandLine(6, argv);
  // When an option is given twice, the later value wins.
  EXPECT_EQ(in.Value("--local-port"), "4002");
  // Without --format the format is Tsv.
  EXPECT_EQ(in.Format(), ExportFormat::Tsv);
  EXPECT_FALSE(in.Has("--demo"));
  const char* watch[] = {"lanorix", "watch", "--gone-after", "40"};
  const cli::Invocation w = cli::ReadCommandLine(4, watch);
  // Number returns the given default when the option is absent. The watch interval defaults to 10
  // s, so a --gone-after of 10 fails in the table while 40 passes here.
  EXPECT_EQ(w.Number("--interval", cli::kWatchIntervalSeconds), 10u);
  EXPECT_EQ(w.Number("--gone-after", 30), 40u);
  const char* help[] = {"lanorix", "--bogus", "--help"};
  // Either outcome passes: the help flag set, or an error for the unknown option.
  EXPECT_TRUE(cli::ReadCommandLine(3, help).help || !cli::ReadCommandLine(3, help).error.empty());
}

TEST(CommandLinePasswords, NoOptionTakesOneAndItsValueIsNeverRepeated) {
  // The spaced and the "=" form are both rejected with an error that begins "--password is no
  // option". The error never contains the value, whichever word held it.
  for (const char* option : {"--password", "--password=Se!cret"}) {
    const char* argv[] = {"lanorix", "apply", "p.csv", option, "Se!cret"};
    const cli::Invocation in = cli::ReadCommandLine(5, argv);
    EXPECT_EQ(in.error.rfind("--password is no option", 0), 0u) << in.error;
    EXPECT_EQ(in.error.find("Se!cret"), std::string::npos) << in.error;
  }
  // A mistyped option's value may be the password too.
  const char* typo[] = {"lanorix", "apply", "p.csv", "--pasword=Se!cret"};
  const cli::Invocation in = cli::ReadCommandLine(4, typo);
  // For an unknown option written with "=", the error names only the part before "=", so a secret
  // typed after it is not printed.
  EXPECT_EQ(in.error, "unknown option: --pasword");
}

TEST(CommandLineHelp, ASubcommandsHelpIsItsPartAndWinsOverAnError) {
  const char* argv[] = {"lanorix", "set-ip", "--bogus", "--help"};
  const cli::Invocation in = cli::ReadCommandLine(4, argv);
  // With --help the unknown option is no error, and the subcommand is kept so that its own help
  // can be shown.
  EXPECT_TRUE(in.help);
  EXPECT_EQ(in.command, "set-ip");
  const std::string scan = cli::UsageText("scan");
  EXPECT_EQ(scan.rfind("usage: lanorix scan", 0), 0u) << scan;
  // scan's help leaves out options of other subcommands and of the window.
  for (const char* other : {"--range", "--undo-file", "--interval", "-platform"})
    EXPECT_EQ(scan.find(other), std::string::npos) << other;
  EXPECT_NE(cli::UsageText("apply").find("apply - reads the plan from standard input"),
            std::string::npos);
  // UsageText("") is the window's help, which lists the toolkit options with their values.
  EXPECT_NE(cli::UsageText("").find("-platform NAME"), std::string::npos);
}

TEST(CommandLineHelp, EveryOptionATableRowTakesIsInThatSubcommandsHelp) {
  for (const char* command : {"", "scan", "set-ip", "set-mac", "reset", "firmware-mode", "plan",
                              "apply", "watch", "diff"}) {
    const std::string help = cli::UsageText(command);
    // OptionNames gives the options a subcommand accepts. Each must appear in its help followed by
    // a space, so a name found only as the start of a longer option does not count.
    const std::vector<std::string> names = cli::OptionNames(command);
    // Every command, the window included, has at least one option.
    EXPECT_FALSE(names.empty()) << command;
    for (const std::string& name : names)
      EXPECT_NE(help.find(name + " "), std::string::npos) << command << ": " << name;
    EXPECT_NE(help.find("--help"), std::string::npos) << command;
    EXPECT_NE(help.find("Exit status"), std::string::npos) << command;
  }
}

TEST(CommandLineTable, EverySubcommandRunsAndNamesItsOptionsInHelp) {
  for (const char* command :
       {"scan", "set-ip", "set-mac", "reset", "firmware-mode", "plan", "apply"})
    EXPECT_NE(cli::RunnerOf(command), nullptr) << command;
  EXPECT_EQ(cli::RunnerOf(""), nullptr);
  // The full help, asked for with no subcommand, must name these option forms, the numbers 3 and
  // 65 set apart by spaces, the LANORIX_PASSWORD variable and the commands.jsonl file.
  const std::string help = cli::UsageText();
  for (const char* needed :
       {"--max-rate N", "--password-stdin", "--password-file FILE", "--undo-file FILE", "--dry-run",
        "--range FIRST-LAST", " 3 ", " 65 ", "LANORIX_PASSWORD", "commands.jsonl"})
    EXPECT_NE(help.find(needed), std::string::npos) << needed;
}

}  // namespace
