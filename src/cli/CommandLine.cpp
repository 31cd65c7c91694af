/*
 * Turns argv into an Invocation and checks it before anything runs, using two static tables:
 * kOptions gives each long option its value kind and the subcommands that take it, and kCommands
 * gives each subcommand its operand count and runner. ReadCommandLine reads the arguments once,
 * sorting them into words, options and the toolkit's options, and checks each value with
 * CheckValue as it goes. It then settles the subcommand and counts its operands, checks that each
 * option given belongs to that subcommand, and finally runs Missing and CheckTogether.
 * OptionTable, SubcommandTable and OptionNames give read-only views of the same tables, so
 * completions and help are built from what the reader accepts.
 */
#include "cli/CommandLine.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cli/BrokerHook.h"
#include "cli/CommandTable.h"
#include "cli/Completion.h"
#include "cli/DiffCommand.h"
#include "cli/DiscoveryOptions.h"
#include "cli/ScanCommand.h"
#include "cli/Subcommands.h"
#include "cli/WatchCommand.h"
#include "engine/AddressPlanner.h"
#include "protocol/TypedAddress.h"

namespace cli {
namespace {

// What a value must be.
enum class Kind {
  // A Switch takes no value: the reader refuses "--name=..." for it and records it with an empty
  // value list. Every other kind reads exactly one value, which CheckValue judges by its kind.
  Switch,
  Text,
  Address,  // --broadcast: any IPv4 address
  Port,
  BufferBytes,
  Format,
  DeviceAddress,  // an address for a device, as a person types it
  Mac,
  Range,
  Model,
  Rate,
  Retries,
  Seconds,
  WaitSeconds,  // --wait: decimal seconds
  Backlog,      // events kept while the broker is away
};

// The subcommands that take an option: nullptr-ended lists.
const char* const kScan[] = {"scan", nullptr};
// The agent's discovery takes the scan's interfaces and the watch's timing.
const char* const kDiscovering[] = {"scan", "agent", nullptr};
// Each list ends with nullptr, where TakesOption and OptionTable stop. A subcommand missing from a
// list makes the reader refuse that option after it.
const char* const kWatching[] = {"watch", "agent", nullptr};
const char* const kBroker[] = {"agent", "scan", "watch", nullptr};
const char* const kAgent[] = {"agent", nullptr};
const char* const kChanging[] = {"set-ip", "set-mac", "reset", "firmware-mode", "apply", nullptr};
const char* const kUndoing[] = {"set-ip", "set-mac", "apply", nullptr};
const char* const kOutcome[] = {"scan",  "set-ip", "set-mac", "reset", "firmware-mode",
                                "apply", "watch",  "diff",    nullptr};

// A watch's longest interval: a day.
constexpr long kMaxSeconds = 86400;
// kRetrying and kAnyCommand hold the same nine subcommands. Neither names agent or completion, so
// --retries and --quiet are refused after those two.
const char* const kRetrying[] = {"scan",  "set-ip", "set-mac", "reset", "firmware-mode",
                                 "apply", "plan",   "diff",    "watch", nullptr};
const char* const kWaiting[] = {"scan",  "set-ip", "set-mac", "reset", "firmware-mode",
                                "apply", "plan",   "diff",    nullptr};
const char* const kAnyCommand[] = {"scan",  "set-ip", "set-mac", "reset", "firmware-mode",
                                   "apply", "plan",   "diff",    "watch", nullptr};
const char* const kSetIp[] = {"set-ip", nullptr};
const char* const kNewValues[] = {"set-ip", "plan", nullptr};
const char* const kSetMac[] = {"set-mac", nullptr};
const char* const kPlan[] = {"plan", nullptr};

struct OptionSpec {
  const char* name;
  Kind kind;
  // The subcommands that take it: nullptr for every one, the window included.
  const char* const* commands;
};

// This order becomes the order of OptionTable's rows, and so of completions and OptionNames.
// FindOption scans linearly and stops at the first match, so each name must appear once.
const OptionSpec kOptions[] = {
    {"--broadcast", Kind::Address, nullptr},
    {"--device-port", Kind::Port, nullptr},
    {"--local-port", Kind::Port, nullptr},
    {"--receive-buffer", Kind::BufferBytes, nullptr},
    {"--profile", Kind::Text, nullptr},
    {"--demo", Kind::Switch, nullptr},
    {"--format", Kind::Format, kOutcome},
    {"--retries", Kind::Retries, kRetrying},
    {"--interface", Kind::Text, kDiscovering},
    {"--ip", Kind::DeviceAddress, kSetIp},
    {"--mask", Kind::DeviceAddress, kNewValues},
    {"--gateway", Kind::DeviceAddress, kNewValues},
    {"--mac", Kind::Mac, kSetMac},
    {"--range", Kind::Range, kPlan},
    {"--only-ip", Kind::DeviceAddress, kPlan},
    {"--only-model", Kind::Model, kPlan},
    {"--dry-run", Kind::Switch, kChanging},
    {"--undo-file", Kind::Text, kUndoing},
    {"--password-stdin", Kind::Switch, kChanging},
    {"--password-file", Kind::Text, kChanging},
    {"--max-rate", Kind::Rate, kChanging},
    {"--wait", Kind::WaitSeconds, kWaiting},
    {"--quiet", Kind::Switch, kAnyCommand},
    {"--interval", Kind::Seconds, kWatching},
    {"--gone-after", Kind::Seconds, kWatching},
    {"--broker", Kind::Text, kBroker},
    {"--segment", Kind::Text, kBroker},
    {"--broker-user", Kind::Text, kBroker},
    {"--broker-password-file", Kind::Text, kBroker},
    {"--ca-file", Kind::Text, kBroker},
    {"--backlog", Kind::Backlog, kAgent},
    {"--metrics", Kind::Text, kAgent},
};

struct SubcommandEntry {
  const char* name;
  // ReadCommandLine requires exactly this count after the subcommand word. operandName is used
  // only in the too-few message, so it is empty where the count is 0.
  std::size_t operands;  // exactly this many
  CommandRunner run;
  const char* operandName;  // what a missing operand is called
};

// The subcommands, as `ip` has its objects: each one's code in a file of its own.
const SubcommandEntry kCommands[] = {
    {"scan", 0, RunScan, ""},
    {"set-ip", 1, RunSetIp, "a TARGET (the device's MAC or IP address)"},
    {"set-mac", 1, RunSetMac, "a TARGET (the device's MAC or IP address)"},
    {"reset", 1, RunReset, "a TARGET (the device's MAC or IP address)"},
    {"firmware-mode", 1, RunFirmwareMode, "a TARGET (the device's MAC or IP address)"},
    {"plan", 0, RunPlan, ""},
    {"apply", 1, RunApply, "a plan file"},
    {"watch", 0, RunWatch, ""},
    {"diff", 1, RunDiff, "a BASELINE.json (what scan --format json printed)"},
    {"agent", 0, RunBrokerCommand, ""},
    {"completion", 1, RunCompletion, "a SHELL (bash, zsh or fish)"},
};

// The toolkit's own options, which the window alone takes (UsageText lists them): those that
// take a value, then the switches.
const char* const kToolkitValued[] = {"-platform",        "-platformpluginpath",
                                      "-platformtheme",   "-plugin",
                                      "-qwindowgeometry", "-qwindowicon",
                                      "-qwindowtitle",    "-style",
                                      "-stylesheet",      "-display",
                                      "-geometry",        "-session"};
const char* const kToolkitSwitches[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

const SubcommandEntry* FindCommand(const std::string& name) {
  for (const SubcommandEntry& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

// A nullptr list means every subcommand and the window. The window is passed as "", which no list
// contains, so it accepts only options with a nullptr list.
bool TakesOption(const OptionSpec& option, const std::string& command) {
  if (option.commands == nullptr) return true;
  for (const char* const* c = option.commands; *c != nullptr; ++c)
    if (command == *c) return true;
  return false;
}

// Accepts only a whole decimal string within [min, max]. strtoll must consume at least one
// character and stop at the end, so "", "12x" and "1.5" fail. A leading '+' or space is refused,
// though strtoll would take it. A value too large for long long is clamped by strtoll and so falls
// outside every range used here. For a port, "0080" passes as 80 and "65536" fails.
bool Integer(const std::string& value, long long min, long long max) {
  char* end = nullptr;
  const long long v = std::strtoll(value.c_str(), &end, 10);
  return end != value.c_str() && *end == '\0' && v >= min && v <= max && value[0] != '+' &&
         value[0] != ' ';
}

// Empty when the value is good, else what is wrong with it.
std::string CheckValue(const std::string& value, Kind kind) {
  // These are scratch outputs: the parsers are called only to learn whether they succeed, and what
  // they write is dropped.
  std::uint32_t address = 0;
  BYTE mac[6] = {};
  AddressRange range;
  switch (kind) {
    case Kind::Switch:
    case Kind::Text:
      return {};
    // Address goes through inet_pton, which takes only dotted-quad IPv4. DeviceAddress uses
    // ParseTypedIPAddress instead.
    case Kind::Address: {
      in_addr a{};
      return inet_pton(AF_INET, value.c_str(), &a) == 1 ? "" : "not an IPv4 address: " + value;
    }
    case Kind::Port:
      return Integer(value, 1, 65535) ? "" : "not a port number (1-65535): " + value;
    case Kind::BufferBytes:
      return Integer(value, 1, INT32_MAX) ? ""
                                          : "not a buffer size in bytes (1-2147483647): " + value;
    case Kind::Format: {
      ExportFormat format = ExportFormat::Tsv;
      return ParseExportFormat(value, format) ? "" : "not a format (tsv, csv or json): " + value;
    }
    case Kind::DeviceAddress:
      return ParseTypedIPAddress(value, address) ? ""
                                                 : "not an IPv4 address (like 10.0.0.5): " + value;
    case Kind::Mac:
      return ParseTypedMACAddress(value, mac)
                 ? ""
                 : "not a MAC address (like 00-1A-2B-3C-4D-5E): " + value;
    case Kind::Range:
      return ParseAddressRange(value, range)
                 ? ""
                 : "not a range of addresses (like 10.0.0.10-10.0.0.59, the first not above the "
                   "last): " +
                       value;
    case Kind::Model:
      return Integer(value, 0, 255) ? "" : "not a model code (0-255): " + value;
    case Kind::Rate:
      return Integer(value, 1, 1000) ? "" : "not a rate (1-1000 datagrams a second): " + value;
    case Kind::Retries:
      return Integer(value, 0, 10) ? "" : "not a number of retries (0-10): " + value;
    case Kind::Seconds:
      return Integer(value, 1, kMaxSeconds) ? "" : "not a number of seconds (1-86400): " + value;
    case Kind::WaitSeconds: {
      std::uint64_t ms = 0;
      return ParseWaitSeconds(value, ms) ? "" : "not a time in seconds (0.1-3600): " + value;
    }
    case Kind::Backlog:
      return Integer(value, 0, 1000000) ? "" : "not a number of events (0-1000000): " + value;
  }
  // Reached only for a value outside the enumeration, because every listed case returns inside the
  // switch.
  return {};
}

// 1 for a toolkit option followed by its value, 0 for a toolkit switch, -1 for none of the
// toolkit's.
int ToolkitOption(const std::string& arg) {
  // Matching is exact, so "-style=NAME" is not recognised here and the reader reports it as an
  // unknown option.
  for (const char* name : kToolkitValued)
    if (arg == name) return 1;
  for (const char* name : kToolkitSwitches)
    if (arg == name) return 0;
  return -1;
}

// What a subcommand needs beyond its operands; empty when it has it.
std::string Missing(const Invocation& in) {
  // The checks run in a fixed order, and the first that applies is the only message. The reader
  // calls this only after operand counts pass, which is why apply's front operand can be read
  // below.
  if (in.command == "set-ip" && !in.Has("--ip") && !in.Has("--mask") && !in.Has("--gateway"))
    return "set-ip needs --ip, --mask or --gateway";
  if (in.command == "set-mac" && !in.Has("--mac")) return "set-mac needs --mac";
  if (in.command == "plan" && !in.Has("--range")) return "plan needs --range FIRST-LAST";
  if (in.command == "agent" && (!in.Has("--broker") || !in.Has("--segment")))
    return "agent needs --broker URL and --segment NAME";
  // For agent, the check above already requires --broker, so agent is left out of this rule.
  for (const char* option : {"--segment", "--broker-user", "--broker-password-file", "--ca-file"})
    if (in.command != "agent" && in.Has(option) && !in.Has("--broker"))
      return std::string(option) + " goes with --broker";
  if (in.Has("--password-stdin") && in.Has("--password-file"))
    return "--password-stdin and --password-file: give one";
  // "apply -" reads the plan from standard input, so a password read from the same stream would
  // compete for it.
  if (in.command == "apply" && in.operands.front() == "-" && in.Has("--password-stdin"))
    return "apply - and --password-stdin both read standard input: give the password another "
           "way";
  return {};
}

// What options given together must agree on; empty when they do.
std::string CheckTogether(const Invocation& in) {
  // Format() falls back to tsv when --format is absent. So the first check fires only on an
  // explicit --format csv, and the second only on a broker watch given a format other than json.
  if ((in.command == "watch" || in.command == "diff") && in.Format() == ExportFormat::Csv)
    return in.command + " prints tsv or json, not csv";
  if (in.command == "watch" && in.Has("--broker") && in.Has("--format") &&
      in.Format() != ExportFormat::Json)
    return "watch --broker prints json";
  if ((in.command == "watch" || in.command == "agent") && in.Has("--gone-after")) {
    // With no --interval the interval is 10, so --gone-after 10 is refused and 11 accepted. With
    // --interval 30, the smallest accepted value becomes 31.
    const unsigned interval = in.Number("--interval", kWatchIntervalSeconds);
    // A device answers once an interval: gone after no more than that, it would go every time.
    if (in.Number("--gone-after", 0) <= interval)
      return "--gone-after must be longer than the interval (" + std::to_string(interval) + " s)";
  }
  return {};
}

}  // namespace

// This uses the same filter as the reader's per-command check, so these are exactly the options
// ReadCommandLine accepts after that subcommand.
std::vector<std::string> OptionNames(const std::string& command) {
  std::vector<std::string> names;
  for (const OptionSpec& o : kOptions)
    if (TakesOption(o, command)) names.push_back(o.name);
  return names;
}

bool OptionRow::TakenBy(std::string_view command) const {
  if (commands.empty()) return true;
  for (std::string_view c : commands)
    if (c == command) return true;
  return false;
}

// Flattens kOptions into rows that keep only three kinds: switch, format or other. A nullptr
// command list becomes an empty vector, which TakenBy reads as every command, just as TakesOption
// does.
std::vector<OptionRow> OptionTable() {
  std::vector<OptionRow> rows;
  for (const OptionSpec& o : kOptions) {
    OptionRow row;
    row.name = o.name;
    row.value = o.kind == Kind::Switch   ? OptionValue::None
                : o.kind == Kind::Format ? OptionValue::Format
                                         : OptionValue::Other;
    // The guard tests the list pointer first, so an option taken everywhere adds no names.
    for (const char* const* c = o.commands; c != nullptr && *c != nullptr; ++c)
      row.commands.emplace_back(*c);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<SubcommandRow> SubcommandTable() {
  std::vector<SubcommandRow> rows;
  for (const SubcommandEntry& c : kCommands) rows.push_back({c.name, c.operands});
  return rows;
}

CommandRunner RunnerOf(const std::string& command) {
  const SubcommandEntry* entry = FindCommand(command);
  return entry == nullptr ? nullptr : entry->run;
}

// A switch is stored with an empty vector, so its Value is the fallback even though Has is true.
std::string Invocation::Value(const std::string& option, const std::string& fallback) const {
  auto it = options.find(option);
  return it != options.end() && !it->second.empty() ? it->second.back() : fallback;
}

std::vector<std::string> Invocation::Values(const std::string& option) const {
  auto it = options.find(option);
  return it != options.end() ? it->second : std::vector<std::string>{};
}

ExportFormat Invocation::Format() const {
  ExportFormat format = ExportFormat::Tsv;
  ParseExportFormat(Value("--format", "tsv"), format);
  return format;
}

// Relies on CheckValue having already limited the value to its kind's range, so strtoul's errors
// are not checked. With several values the last one counts: --interval 5 --interval 20 gives 20.
unsigned Invocation::Number(const std::string& option, unsigned fallback) const {
  return Has(option) ? static_cast<unsigned>(std::strtoul(Value(option).c_str(), nullptr, 10))
                     : fallback;
}

// After the loop, the checks run in a fixed order: help or version, then parse errors, unknown
// subcommand, operand count, toolkit options, per-command options, Missing and CheckTogether. Each
// returns at its first failure.
Invocation ReadCommandLine(int argc, const char* const* argv) {
  Invocation in;
  // The first thing wrong is the one said; the words after it are still read for --help.
  const auto fail = [&in](std::string error) {
    if (in.error.empty()) in.error = std::move(error);
  };
  std::vector<std::string> words;
  std::vector<std::string> order;    // options in the order given, for the per-command check
  std::vector<std::string> toolkit;  // the toolkit's options given: the window's only
  bool onlyWords = false;            // after "--" every argument is a word
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A lone "-", an empty argument and anything not starting with '-' are words. The first word
    // is the subcommand and the rest are its operands.
    if (onlyWords || arg == "-" || arg.empty() || arg[0] != '-') {
      words.push_back(arg);
    } else if (arg == "--") {
      onlyWords = true;
    } else if (arg == "--help" || arg == "-h") {
      in.help = true;
    } else if (arg == "--version") {
      in.version = true;
    } else if (arg == "--scan") {
      // "scan" is inserted at the front so that --scan names the subcommand even when it comes
      // after operands or other options.
      words.insert(words.begin(), "scan");  // the subcommand, wherever it stands
    } else if (arg == "--password" || arg.rfind("--password=", 0) == 0) {
      // Said without its value, which stays out of every message.
      fail(
          "--password is no option: an argument list is visible to every user of the machine "
          "(use --password-stdin, --password-file FILE or LANORIX_PASSWORD)");
    } else if (arg.rfind("--", 0) == 0) {
      // With no '=', npos makes substr take the whole argument as the name, and the value is read
      // from the next argument instead.
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      const OptionSpec* option = FindOption(name);
      // The value after "=" may be a mistyped password: never repeated.
      if (option == nullptr) {
        fail("unknown option: " + name);
      } else if (option->kind == Kind::Switch) {
        if (equals != std::string::npos) fail(name + " takes no value");
        // operator[] creates an empty value list, and that empty list is what makes Has true for a
        // switch.
        in.options[name];
        order.push_back(name);
      } else {
        std::string value;
        if (equals != std::string::npos) {
          value = arg.substr(equals + 1);
        } else if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) {
          // A following argument that starts with a single '-' is taken as the value. For example,
          // --local-port -5 reaches CheckValue and is refused there, and --undo-file - takes "-"
          // as its value.
          value = argv[++i];
        } else {
          // "--undo-file --dry-run" would take the switch for a file name.
          fail(name + " needs a value (" + name + "=VALUE for one that starts with --)");
          // continue skips recording the option, so Has stays false for it and order does not list
          // it.
          continue;
        }
        // An empty value would quietly mean the default ("--undo-file=").
        fail(value.empty() ? name + " needs a value" : CheckValue(value, option->kind));
        // When CheckValue returns empty, fail leaves the error empty. A failed value is still
        // stored, but the recorded error makes the reader return before any later check uses it.
        in.options[name].push_back(value);
        order.push_back(name);
      }
    } else if (const int taken = ToolkitOption(arg); taken >= 0) {
      toolkit.push_back(arg);
      // A valued toolkit option consumes the next argument unchecked, whatever it looks like. At
      // the end of argv, its missing value is an error.
      if (taken > 0 && ++i >= argc) fail(arg + " needs a value");
    } else {
      fail("unknown option: " + arg);
    }
  }

  // Only the first word can name the subcommand. A first word that names none is reported below,
  // unless help or the version was asked for.
  const SubcommandEntry* command = words.empty() ? nullptr : FindCommand(words.front());
  if (command != nullptr) in.command = command->name;
  // Asked for help or the version, the rest of the line is not judged.
  if (in.help || in.version) {
    // Clearing the error lets --help describe a subcommand even on a line with mistakes: "scan
    // --bogus --help" still sets command to scan and returns cleanly.
    in.error.clear();
    return in;
  }
  if (!in.error.empty()) return in;
  if (!words.empty() && command == nullptr) {
    in.error = "unknown command: " + words.front();
    return in;
  }
  if (command != nullptr) {
    in.operands.assign(words.begin() + 1, words.end());
    // "--scan scan" names one subcommand twice.
    while (!in.operands.empty() && in.operands.front() == in.command && in.command == "scan")
      in.operands.erase(in.operands.begin());
    // For example, set-ip takes 1 operand, so "set-ip A B" reports B, the first word beyond the
    // count.
    if (in.operands.size() > command->operands) {
      in.error = "unexpected argument: " + in.operands[command->operands];
      return in;
    }
    if (in.operands.size() < command->operands) {
      in.error = in.command + " needs " + command->operandName;
      return in;
    }
    // The toolkit's options pass only for the window. They are checked after the operand counts,
    // so a miscounted line is reported first.
    if (!toolkit.empty()) {
      in.error = "unknown option: " + toolkit.front() +
                 " (only the window takes the toolkit's "
                 "options)";
      return in;
    }
  }
  for (const std::string& name : order) {
    // Every name in order was found by FindOption when it was recorded, so this dereference never
    // meets null.
    if (!TakesOption(*FindOption(name), in.command)) {
      in.error = name + " is not an option of " +
                 (in.command.empty() ? std::string("the window") : in.command);
      return in;
    }
  }
  // Missing's message takes precedence; CheckTogether runs only when nothing is missing.
  in.error = Missing(in);
  if (in.error.empty()) in.error = CheckTogether(in);
  return in;
}

}  // namespace cli
