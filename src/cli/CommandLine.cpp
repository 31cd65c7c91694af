#include "cli/CommandLine.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace cli {
namespace {

// What a value must be.
enum class Kind { Switch, Text, Address, Port, BufferBytes, Format, Seconds };

struct OptionSpec {
  const char* name;
  Kind kind;
  // The subcommands that take it: nullptr for every one, the window included.
  const char* const* commands;
};

const char* const kListings[] = {"scan", "watch", "diff", nullptr};
const char* const kWatchOnly[] = {"watch", nullptr};

// A watch's longest interval: a day.
constexpr long kMaxSeconds = 86400;

const OptionSpec kOptions[] = {
    {"--broadcast", Kind::Address, nullptr},     {"--device-port", Kind::Port, nullptr},
    {"--local-port", Kind::Port, nullptr},       {"--receive-buffer", Kind::BufferBytes, nullptr},
    {"--profile", Kind::Text, nullptr},          {"--demo", Kind::Switch, nullptr},
    {"--format", Kind::Format, kListings},       {"--interval", Kind::Seconds, kWatchOnly},
    {"--gone-after", Kind::Seconds, kWatchOnly},
};

struct CommandSpec {
  const char* name;
  std::size_t operands;  // exactly this many
};

const CommandSpec kCommands[] = {
    {"scan", 0},
    {"watch", 0},
    {"diff", 1},
};

// The toolkit's options that take a value: their value is not a word of ours.
const char* const kToolkitValued[] = {"-platform",        "-platformpluginpath",
                                      "-platformtheme",   "-plugin",
                                      "-qwindowgeometry", "-qwindowicon",
                                      "-qwindowtitle",    "-style",
                                      "-stylesheet",      "-display",
                                      "-geometry",        "-session"};

const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

const CommandSpec* FindCommand(const std::string& name) {
  for (const CommandSpec& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

bool TakesOption(const OptionSpec& option, const std::string& command) {
  if (option.commands == nullptr) return true;
  for (const char* const* c = option.commands; *c != nullptr; ++c)
    if (command == *c) return true;
  return false;
}

// Empty when the value is good, else what is wrong with it.
std::string CheckValue(const std::string& value, Kind kind) {
  char* end = nullptr;
  switch (kind) {
    case Kind::Switch:
    case Kind::Text:
      return {};
    case Kind::Address: {
      in_addr a{};
      return inet_pton(AF_INET, value.c_str(), &a) == 1 ? "" : "not an IPv4 address: " + value;
    }
    case Kind::Port: {
      const long v = std::strtol(value.c_str(), &end, 10);
      return end != value.c_str() && *end == '\0' && v >= 1 && v <= 65535
                 ? ""
                 : "not a port number (1-65535): " + value;
    }
    case Kind::BufferBytes: {
      const long long v = std::strtoll(value.c_str(), &end, 10);
      return end != value.c_str() && *end == '\0' && v >= 1 && v <= INT32_MAX
                 ? ""
                 : "not a buffer size in bytes (1-2147483647): " + value;
    }
    case Kind::Format: {
      ExportFormat format = ExportFormat::Tsv;
      return ParseExportFormat(value, format) ? "" : "not a format (tsv, csv or json): " + value;
    }
    case Kind::Seconds: {
      const long v = std::strtol(value.c_str(), &end, 10);
      return end != value.c_str() && *end == '\0' && v >= 1 && v <= kMaxSeconds
                 ? ""
                 : "not a number of seconds (1-86400): " + value;
    }
  }
  return {};
}

// What options given together must agree on; empty when they do.
std::string CheckTogether(const Invocation& in) {
  if ((in.command == "watch" || in.command == "diff") && in.Format() == ExportFormat::Csv)
    return in.command + " prints tsv or json, not csv";
  if (in.command == "watch" && in.Has("--gone-after")) {
    const unsigned interval = in.Seconds("--interval", kWatchIntervalSeconds);
    // A device answers once an interval: gone after no more than that, it would go every time.
    if (in.Seconds("--gone-after", 0) <= interval)
      return "--gone-after must be longer than the interval (" + std::to_string(interval) + " s)";
  }
  return {};
}

bool IsToolkitValued(const std::string& arg) {
  for (const char* name : kToolkitValued)
    if (arg == name) return true;
  return false;
}

const char kUsage[] =
    "usage: lanorix [options]         the window\n"
    "       lanorix scan [options]    the device list, printed (--scan is the same)\n"
    "       lanorix watch [options]   what changes on the network, printed as it happens\n"
    "       lanorix diff BASELINE.json [options]\n"
    "                                 what differs from a list that scan printed as json\n"
    "Finds device servers on the local network segment and configures them.\n"
    "\n"
    "  --broadcast ADDR     where requests go (default 255.255.255.255: every interface's\n"
    "                       segment)\n"
    "  --device-port N      UDP port of the devices (default 36)\n"
    "  --local-port N       UDP port of this program (default 4000)\n"
    "  --receive-buffer BYTES\n"
    "                       at most this large a system receive buffer for replies (default:\n"
    "                       8 MiB where the system permits; net.core.rmem_max bounds it)\n"
    "  --profile FILE       the user profile (default\n"
    "                       ${XDG_CONFIG_HOME:-~/.config}/Lanorix/Lanorix.ini)\n"
    "  --demo               start simulated devices on loopback and find those\n"
    "                       (broadcast 127.255.255.255, device port 3636)\n"
    "  --scan               no window: run the first discovery until its window closes,\n"
    "                       print the device list in list order and exit; messages go to\n"
    "                       standard error, and so does a count of replies lost because\n"
    "                       the receive buffer was full\n"
    "  --format FORMAT      what --scan prints:\n"
    "                       tsv   one line per row, the six column texts separated by a tab\n"
    "                             (the default)\n"
    "                       csv   RFC 4180, UTF-8, CR LF: a header row, then per device the\n"
    "                             six texts, the interface that heard it and its warnings\n"
    "                       json  an array of objects with the keys name, ip, mask, gateway,\n"
    "                             mac, version, model, interface, local_address, warnings\n"
    "                       watch and diff print tsv (the default) or json, one event a line\n"
    "  --interval SECONDS   watch: a discovery every SECONDS (default 10)\n"
    "  --gone-after SECONDS watch: a device whose MAC no reply carried for SECONDS is gone\n"
    "                       (default three intervals; it must be longer than one); it is\n"
    "                       forgotten then, and appears again if it answers again\n"
    "  --help               this text\n"
    "\n"
    "Events (watch, diff): appeared (a MAC not known; watch's first discovery finds every\n"
    "device so), changed (the name, address, mask, gateway or version differs from the last\n"
    "reply with that MAC; a new MAC at an old address is one gone and one appeared) and gone.\n"
    "json: one object a line with the keys event, time (RFC 3339, UTC), mac, name, ip, mask,\n"
    "gateway, version, interface, warnings, and for changed before (the values before: name,\n"
    "ip, mask, gateway, version, interface, warnings). tsv: the same values in that order\n"
    "separated by tabs, the warnings by blanks; changed adds the seven values before. watch\n"
    "prints each line as it happens, says on standard error at the end of each discovery how\n"
    "many replies the full receive buffer lost (a device may seem gone for that), and runs\n"
    "until interrupted. diff runs one discovery and prints the devices found that differ, in\n"
    "list order, then the devices of the baseline not found.\n"
    "\n"
    "Exit status: 0 when the window is closed, or after --scan's discovery (with or without\n"
    "devices), or when diff found no difference; 1 when --scan, watch or diff could not run a\n"
    "discovery (the local port could not be bound: its message goes to standard error), diff\n"
    "could not read its baseline, --demo's simulator did not start, or the window has no\n"
    "display to open on; 3 when diff found a difference; 64 for a bad command line (an unknown\n"
    "option or word, a bad value); 65 when diff's baseline does not parse (the line and what is\n"
    "wrong go to standard error); 74 when the list or the events could not be written; 130 or\n"
    "143 when ended by SIGINT or SIGTERM (the end of a watch).\n"
    "\n"
    "Environment: LANORIX_PRINT_TO_PDF=FILE makes Print (Ctrl+P) write the list to that PDF\n"
    "file without showing the print dialog.\n";

}  // namespace

const char* UsageText() {
  return kUsage;
}

unsigned Invocation::Seconds(const std::string& option, unsigned fallback) const {
  return Has(option) ? static_cast<unsigned>(std::strtoul(Value(option).c_str(), nullptr, 10))
                     : fallback;
}

std::string Invocation::Value(const std::string& option, const std::string& fallback) const {
  auto it = options.find(option);
  return it != options.end() && !it->second.empty() ? it->second.back() : fallback;
}

ExportFormat Invocation::Format() const {
  ExportFormat format = ExportFormat::Tsv;
  ParseExportFormat(Value("--format", "tsv"), format);
  return format;
}

Invocation ReadCommandLine(int argc, const char* const* argv) {
  Invocation in;
  std::vector<std::string> words;
  std::vector<std::string> order;  // options in the order given, for the per-command check
  for (int i = 1; i < argc && in.error.empty(); ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      in.help = true;
    } else if (arg == "--scan") {
      words.insert(words.begin(), "scan");  // the subcommand, wherever it stands
    } else if (arg.rfind("--", 0) == 0) {
      const OptionSpec* option = FindOption(arg);
      if (option == nullptr) {
        in.error = "unknown option: " + arg;
      } else if (option->kind == Kind::Switch) {
        in.options[arg];
        order.push_back(arg);
      } else if (i + 1 >= argc) {
        in.error = arg + " needs a value";
      } else {
        const std::string value = argv[++i];
        in.error = CheckValue(value, option->kind);
        in.options[arg].push_back(value);
        order.push_back(arg);
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      if (IsToolkitValued(arg)) ++i;  // the toolkit reads it, with its value
    } else {
      words.push_back(arg);
    }
  }
  if (!in.error.empty() || in.help) return in;

  if (!words.empty()) {
    const CommandSpec* command = FindCommand(words.front());
    if (command == nullptr) {
      in.error = "unknown command: " + words.front();
      return in;
    }
    in.command = command->name;
    in.operands.assign(words.begin() + 1, words.end());
    // "--scan scan" names one subcommand twice.
    while (!in.operands.empty() && in.operands.front() == in.command && in.command == "scan")
      in.operands.erase(in.operands.begin());
    if (in.operands.size() > command->operands) {
      in.error = "unexpected argument: " + in.operands[command->operands];
      return in;
    }
    if (in.operands.size() < command->operands) {
      in.error = in.command + " needs more arguments";
      return in;
    }
  }
  for (const std::string& name : order) {
    if (!TakesOption(*FindOption(name), in.command)) {
      in.error = name + " is not an option of " +
                 (in.command.empty() ? std::string("the window") : in.command);
      return in;
    }
  }
  in.error = CheckTogether(in);
  return in;
}

}  // namespace cli
