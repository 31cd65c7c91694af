// What lanorix --help prints and the man page's OPTIONS: both made from the command line's one
// table (CommandTable) and the help of its entries (CommandHelp), so neither can name an option
// the program does not take, or miss one, and each names every option once.
#include <cctype>
#include <string>

#include "cli/CommandHelp.h"
#include "cli/CommandLine.h"
#include "cli/CommandTable.h"

namespace cli {
namespace {

constexpr std::size_t kTextColumn = 23;  // where an option's text starts
// kUsageColumn is where a usage line's description starts. kWidth is the column a wrapped word may
// not pass, unless it is the first word or a word alone on its line.
constexpr std::size_t kUsageColumn = 41;
constexpr std::size_t kWidth = 88;

// The options the reader knows without the table: --help, --version and the old spelling of
// scan.
const OptionHelp kBuiltIn[] = {
    {"--scan", "", Completes::Nothing, "the same as scan", ""},
    {"--help", "", Completes::Nothing, "this text; after a subcommand, the part of it for that one",
     ""},
    {"--version", "", Completes::Nothing, "the program's version", ""},
};

// Appends text, wrapped at kWidth, lines after the first indented to indent; at is the column
// the first line goes on from.
void AppendWrapped(std::string& out, std::string_view text, std::size_t at, std::size_t indent) {
  // Example with at 85 and the next word "scan": 85 + 1 + 4 = 90 > 88, so a line break and indent
  // blanks go in and column becomes indent + 4. The first word is never moved, even past kWidth.
  std::size_t column = at;
  bool first = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // Words are split at single blanks, so two blanks in a row give an empty word and the blank is
    // kept in the output.
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (!first && column + 1 + word.size() > kWidth) {
      out += '\n' + std::string(indent, ' ');
      column = indent;
    } else if (!first) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    first = false;
  }
  out += '\n';
}

// Joins with ", ", for example {"set-ip", "reset"} becomes "set-ip, reset"; an empty list gives
// "".
std::string Join(const std::vector<std::string_view>& words) {
  std::string out;
  for (std::string_view w : words) {
    if (!out.empty()) out += ", ";
    out += w;
  }
  return out;
}

// What an option says: what it does, who takes it, then more.
std::string OptionText(const OptionRow* row, const OptionHelp* help) {
  // Example: brief "x", commands set-ip and reset, details "y" gives "x [set-ip, reset]. y". With
  // no help, only the bracket part remains, beginning with a blank.
  std::string text = help != nullptr ? std::string(help->brief) : std::string();
  if (row != nullptr && !row->commands.empty()) text += " [" + Join(row->commands) + "]";
  if (help != nullptr && !help->details.empty()) text += ". " + std::string(help->details);
  return text;
}

// For example "--format" and "FORMAT" give "--format FORMAT"; an empty metavar gives the name
// alone.
std::string Head(std::string_view name, std::string_view metavar) {
  std::string head(name);
  if (!metavar.empty()) head += " " + std::string(metavar);
  return head;
}

void AppendOption(std::string& out, std::string_view name, std::string_view metavar,
                  const std::string& text) {
  const std::string head = "  " + Head(name, metavar);
  out += head;
  // A head plus one blank must fit before kTextColumn. "  --format FORMAT" is 17 characters, so 6
  // blanks follow and the text starts at column 23. A head of 23 or more characters puts the text
  // on the next line, indented to column 23.
  if (head.size() + 1 > kTextColumn) {
    out += '\n' + std::string(kTextColumn, ' ');
  } else {
    out += std::string(kTextColumn - head.size(), ' ');
  }
  AppendWrapped(out, text, kTextColumn, kTextColumn);
}

std::string Usage(const std::string& command) {
  // An empty command means the full help: the window's line, every subcommand, and every option.
  const bool all = command.empty();
  std::string out;
  auto line = [&out](std::string start, std::string_view what) {
    // "usage: " and the seven-blank prefix are the same width, so every usage line's start and
    // description align.
    start.insert(0, out.empty() ? "usage: " : "       ");
    out += start;
    // Same rule as AppendOption, against kUsageColumn: a start of 41 or more characters puts its
    // description on the next line.
    if (start.size() + 1 > kUsageColumn)
      out += '\n' + std::string(kUsageColumn, ' ');
    else
      out += std::string(kUsageColumn - start.size(), ' ');
    AppendWrapped(out, what, kUsageColumn, kUsageColumn);
  };
  if (all) line("lanorix [options]", "the window");
  for (const SubcommandRow& c : SubcommandTable()) {
    if (!all && c.name != command) continue;
    const SubcommandHelp* help = HelpOfSubcommand(c.name);
    std::string start = "lanorix " + std::string(c.name);
    // The operands, such as TARGET, come from the subcommand's help entry; a subcommand without
    // one shows only its name and "[options]".
    if (help != nullptr && !help->operands.empty()) start += " " + std::string(help->operands);
    start += " [options]";
    line(start, help != nullptr ? help->brief : std::string_view());
  }
  if (all) {
    out += "Finds device servers on the local network segment and configures them.\n\n";
    out +=
        "Options, each once; in brackets the subcommands that take it (none: every subcommand\n"
        "and the window):\n";
  } else {
    out += "\nOptions (in brackets the subcommands that take it):\n";
  }
  for (const OptionRow& row : OptionTable()) {
    // For one subcommand, only the options whose row says it is taken by that subcommand are
    // listed.
    if (!all && !row.TakenBy(command)) continue;
    const OptionHelp* help = HelpOfOption(row.name);
    AppendOption(out, row.name, help != nullptr ? help->metavar : std::string_view(),
                 OptionText(&row, help));
  }
  // The built-ins come after the table's options. --help and --version appear in every text;
  // --scan appears only in the full text and in scan's.
  for (const OptionHelp& b : kBuiltIn)
    if (all || b.name != "--scan" || command == "scan")
      AppendOption(out, b.name, b.metavar, OptionText(nullptr, &b));
  out += '\n';
  return out;
}

// A part of the help's prose: the commands it is for, separated by blanks ("" for all,
// "window" for the window), and its text.
struct ProsePart {
  // commands is a blank-separated list of names. Each text ends in an empty line, so parts are
  // appended one after another with nothing between them.
  const char* commands;
  const char* text;
};

// Parts are appended in this order. The last one has an empty commands list, so every text, full
// or for one subcommand, ends with it.
const ProsePart kProse[] = {
    {"window",
     "The window also takes the toolkit's own options: -platform NAME, -platformpluginpath DIR,\n"
     "-platformtheme NAME, -plugin NAME, -qwindowgeometry GEOMETRY, -qwindowicon FILE,\n"
     "-qwindowtitle TITLE, -style NAME, -stylesheet FILE, -display DISPLAY, -geometry\n"
     "GEOMETRY, -session ID, -reverse, -widgetcount, -nograb, -dograb and -sync. A subcommand\n"
     "takes none of them.\n"
     "\n"},
    {"set-ip set-mac reset firmware-mode",
     "TARGET (set-ip, set-mac, reset, firmware-mode) is the device's MAC address\n"
     "(00-1A-2B-3C-4D-5E, 00:1a:2b:3c:4d:5e or 001A2B3C4D5E) or the IPv4 address it shows; a\n"
     "target that two devices share is refused. Each is a plan of one line: discovery, the\n"
     "checks, the datagrams, a discovery that checks each device by its MAC address.\n"
     "\n"},
    {"plan",
     "plan writes a plan to standard output: the devices chosen, in MAC order, each given the\n"
     "next address of the range that no device shows.\n"
     "\n"},
    {"plan apply",
     "A plan is CSV with a header: mac (the device), then any of ip, mask, gateway, new_mac,\n"
     "name (for people), restore (yes: the line puts back what the device had, and may share\n"
     "or keep an unusable address) and password (the device's own); an empty cell leaves a\n"
     "value as it is. apply - reads the plan from standard input.\n"
     "\n"},
    {"set-ip set-mac reset firmware-mode apply",
     "The outcome of the subcommands that change devices, one row per device: tsv (the\n"
     "default) or csv with a header, mac, name, interface, before_*, target_*, after_* (each\n"
     "ip, mask, gateway, mac), result, detail; or json with the keys format_version, mac,\n"
     "name, interface, before, target and after (ip, mask, gateway, mac), result, detail.\n"
     "before: shown when the run began; target: asked for; after: seen after the run (empty\n"
     "when not seen). result: verified, not-confirmed, not-found, not-sent, unchanged,\n"
     "would-change or refused.\n"
     "\n"},
    {"watch diff",
     "Events of watch and diff: appeared (a MAC not known; watch's first discovery finds every\n"
     "device so), changed (the name, address, mask, gateway or version differs from the last\n"
     "reply with that MAC; a new MAC at an old address is one gone and one appeared) and gone.\n"
     "json: one object a line with the keys format_version, event, time (RFC 3339, UTC), mac,\n"
     "name, ip, mask, gateway, version, interface, warnings, and for changed before (the\n"
     "values before: name, ip, mask, gateway, version, interface, warnings). tsv: the same\n"
     "values in that order separated by tabs, the warnings by blanks; changed adds the seven\n"
     "values before. watch prints each line as it happens, says on standard error at the end\n"
     "of each discovery how many replies the full receive buffer lost (a device may seem gone\n"
     "for that), and runs until interrupted or its output is closed. diff runs one discovery\n"
     "and prints the devices found that differ, by IP address, then the devices of the\n"
     "baseline not found; when no device answered at all it prints none and says so (status\n"
     "1).\n"
     "\n"},
    {"agent",
     "agent, and scan and watch with --broker, run as lanorix-cli (no desktop libraries). The\n"
     "agent runs watch's rounds on this host's segment and publishes lanorix/v1/NAME/devices/MAC\n"
     "(each device as scan's json shows it, with segment, first_seen and last_seen; retained;\n"
     "empty when gone), lanorix/v1/NAME/events (each watch event as json, with segment) and\n"
     "lanorix/v1/NAME/agent (its state, retained; its last will says offline). scan --broker\n"
     "prints every segment's devices from the broker's retained state with a segment key or\n"
     "last column, and says on standard error which segments' agents are offline; watch\n"
     "--broker prints every segment's events.\n"
     "\n"},
    {"",
     "A value follows its option as the next word or after \"=\" (--format=json); after \"--\"\n"
     "every word is an operand.\n"
     "\n"
     "Exit status: 0 when the window is closed, after scan's discovery (with or without\n"
     "devices), when every device changed is verified or a dry run found no problem; 1 when\n"
     "the program could not run (the local port could not be bound: its message goes to\n"
     "standard error; no such interface; --demo's simulator did not start; no display for the\n"
     "window; diff could not read its baseline or no device answered it); 3 when some device\n"
     "was not confirmed, not found or not reached, or diff found a difference; 64 for a bad\n"
     "command line (an unknown option or word, a bad value, no password before the end of\n"
     "input); 65 when a plan or target was refused and nothing was sent, or diff's baseline\n"
     "does not parse (the line and what is wrong go to standard error); a status of 74 when\n"
     "the output, the command log or the undo plan could not be written (an undo file that\n"
     "exists is never replaced); 129, 130, 141 or 143 when ended by SIGHUP, SIGINT, SIGPIPE or\n"
     "SIGTERM, which are alike: sending stops, the outcome so far is printed (a device nothing\n"
     "was sent to is not-sent), what was sent is in the undo plan and the command log (the end\n"
     "of a watch too).\n"
     "\n"
     "Environment: LANORIX_PASSWORD is the device password when no option gives one (read and\n"
     "removed at start); LANORIX_BROKER_PASSWORD the broker's when --broker-password-file gives\n"
     "none. LANORIX_PRINT_TO_PDF=FILE makes Print (Ctrl+P) write the list to that PDF file\n"
     "without showing the print dialog. Every datagram that changes a device and every result\n"
     "go to ${XDG_STATE_HOME:-~/.local/state}/lanorix/commands.jsonl.\n"},
};

// Both the list and the command are padded with blanks so only whole names match: " set-ip set-mac
// " does not contain " set ". An empty list matches any command.
bool For(const char* commands, const std::string& command) {
  if (*commands == '\0') return true;
  const std::string list = std::string(" ") + commands + " ";
  return list.find(" " + command + " ") != std::string::npos;
}

}  // namespace

// The usage lines and options first, then the prose parts meant for that command, or all of them
// for the full text.
std::string UsageText(const std::string& command) {
  const bool all = command.empty();
  std::string text = Usage(command);
  for (const ProsePart& part : kProse)
    if (all || For(part.commands, command)) text += part.text;
  return text;
}

std::string ManPageOptions() {
  // roff: a hyphen is \-, a backslash \e, a line must not start with a dot or a quote.
  auto roff = [](std::string_view text) {
    std::string out;
    for (char c : text) {
      if (c == '-')
        out += "\\-";
      else if (c == '\\')
        out += "\\e";
      else
        out += c;
    }
    // In roff, \& is a zero-width escape, so a leading dot or quote no longer starts the line as a
    // request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
  };
  std::string out;
  auto entry = [&](std::string_view name, std::string_view metavar, const std::string& text) {
    out += ".TP\n";
    // .B sets the name in bold; .BI alternates bold and italic, so the quoted metavar, with a
    // blank in front of it, is set in italic. Example: --interval SECONDS becomes .BI \-\-interval
    // " SECONDS".
    out +=
        metavar.empty() ? ".B " + roff(name) : ".BI " + roff(name) + " \" " + roff(metavar) + "\"";
    out += '\n';
    std::string sentence = text;
    // The man page text is a sentence: "the same as scan" becomes "The same as scan.". Escaping
    // comes after, so a period added here is never doubled by roff.
    if (!sentence.empty()) sentence[0] = static_cast<char>(std::toupper(sentence[0]));
    if (!sentence.empty() && sentence.back() != '.') sentence += '.';
    out += roff(sentence) + '\n';
  };
  for (const OptionRow& row : OptionTable()) {
    const OptionHelp* help = HelpOfOption(row.name);
    entry(row.name, help != nullptr ? help->metavar : std::string_view(), OptionText(&row, help));
  }
  // Unlike the help for one subcommand, the man page lists every built-in, --scan included.
  for (const OptionHelp& b : kBuiltIn) entry(b.name, b.metavar, OptionText(nullptr, &b));
  return out;
}

}  // namespace cli
