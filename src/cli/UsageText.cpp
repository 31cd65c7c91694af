// What lanorix --help prints: every option of the window and the subcommands, the plan form,
// the exit statuses and the environment; SUBCOMMAND --help prints the parts that subcommand
// takes. The man page names the same options (its check fails otherwise).
#include "cli/CommandLine.h"

namespace cli {
namespace {

// A subcommand's usage line, as the lines after "usage: " show it.
struct UsageLine {
  const char* command;  // "window" for the window
  const char* text;
};

const UsageLine kUsageLines[] = {
    {"window", "lanorix [options]                 the window\n"},
    {"scan", "lanorix scan [options]            the device list, printed (--scan is the same)\n"},
    {"set-ip", "lanorix set-ip TARGET [--ip A] [--mask M] [--gateway G] [options]\n"},
    {"set-mac", "lanorix set-mac TARGET --mac M [options]\n"},
    {"reset", "lanorix reset TARGET [options]\n"},
    {"firmware-mode", "lanorix firmware-mode TARGET [options]\n"},
    {"plan",
     "lanorix plan --range FIRST-LAST [--mask M] [--gateway G] [--only-ip A]\n"
     "                    [--only-model N]\n"},
    {"apply", "lanorix apply PLAN.csv|- [--dry-run] [--undo-file FILE] [options]\n"},
    {"watch",
     "lanorix watch [--interval SECONDS] [--gone-after SECONDS] [options]\n"
     "                                         what changes on the network, as it happens\n"},
    {"diff",
     "lanorix diff BASELINE.json [options]\n"
     "                                         what differs from a list scan printed as json\n"},
    {"agent",
     "lanorix-cli agent --broker URL --segment NAME [options]\n"
     "                                         this segment's devices, reported to a broker\n"},
};

const char kAbout[] = "Finds device servers on the local network segment and configures them.\n";

// A part of the help: the commands it is for, separated by blanks ("" for all), and its text.
struct UsagePart {
  const char* commands;
  const char* text;
};

const UsagePart kParts[] = {
    {"",
     "Every subcommand and the window:\n"
     "  --broadcast ADDR     where requests go (default 255.255.255.255: every interface's\n"
     "                       segment)\n"
     "  --device-port N      UDP port of the devices (default 36)\n"
     "  --local-port N       UDP port of this program (default 4000)\n"
     "  --receive-buffer BYTES\n"
     "                       at most this large a system receive buffer for replies (default:\n"
     "                       8 MiB where the system permits; net.core.rmem_max bounds it)\n"
     "  --profile FILE       the user profile to read (default\n"
     "                       ${XDG_CONFIG_HOME:-~/.config}/Lanorix/Lanorix.ini)\n"
     "  --demo               start simulated devices on loopback and find those\n"
     "                       (broadcast 127.255.255.255, device port 3636)\n"
     "\n"},
    {"window",
     "The window also takes the toolkit's own options: -platform NAME, -platformpluginpath DIR,\n"
     "-platformtheme NAME, -plugin NAME, -qwindowgeometry GEOMETRY, -qwindowicon FILE,\n"
     "-qwindowtitle TITLE, -style NAME, -stylesheet FILE, -display DISPLAY, -geometry\n"
     "GEOMETRY, -session ID, -reverse, -widgetcount, -nograb, -dograb and -sync. A subcommand\n"
     "takes none of them.\n"
     "\n"},
    {"scan set-ip set-mac reset firmware-mode apply watch diff",
     "Every subcommand's discovery (watch: each round's):\n"
     "  --retries N          send the request N more times early on (default 2; watch 0)\n"
     "  --wait SECONDS       listen this long (0.1-3600, decimals allowed), whatever answers;\n"
     "                       by default a discovery listens at least 1.7 s and ends once the\n"
     "                       replies have brought no new device for 0.5 to 1.2 s (longer after\n"
     "                       slower replies); not for watch\n"
     "  --quiet              no notes on standard error (warnings and errors stay) and no\n"
     "                       progress (shown only when standard error is a terminal)\n"
     "\n"},
    {"scan",
     "scan:\n"
     "  --scan               the same as scan: no window, run the first discovery until its\n"
     "                       window closes, print the device list by IP address, then MAC\n"
     "                       address, and exit;\n"
     "                       messages go to standard error, and so does a count of replies\n"
     "                       lost because the receive buffer was full\n"
     "  --format FORMAT      what scan prints:\n"
     "                       tsv   one line per row, the six column texts separated by a tab\n"
     "                             (the default)\n"
     "                       csv   RFC 4180, UTF-8, CR LF: a header row, then per device the\n"
     "                             six texts, the interface that heard it and its warnings\n"
     "                       json  an array of objects with the keys name, ip, mask, gateway,\n"
     "                             mac, version, model, interface, local_address, warnings\n"
     "  --retries N          send the discovery request N more times early on, 250, 750,\n"
     "                       1500 ms ... after the first (default 2)\n"
     "  --interface NAME     discover on this network interface only (again for more)\n"
     "\n"},
    {"set-ip set-mac reset firmware-mode apply",
     "set-ip, set-mac, reset, firmware-mode, apply: TARGET is the device's MAC address\n"
     "(00-1A-2B-3C-4D-5E, 00:1a:2b:3c:4d:5e or 001A2B3C4D5E) or the IPv4 address it shows; a\n"
     "target that two devices share is refused. Each is a plan of one line: discovery, the\n"
     "checks, the datagrams, a discovery that checks each device by its MAC address.\n"
     "  --ip A               set-ip: the new address\n"
     "  --mask M             set-ip, plan: the new subnet mask\n"
     "  --gateway G          set-ip, plan: the new gateway (0.0.0.0: none)\n"
     "  --mac M              set-mac: the new MAC address\n"
     "  --dry-run            print what each device shows now and would show after, with the\n"
     "                       result would-change or unchanged; send nothing but discovery\n"
     "                       requests\n"
     "  --undo-file FILE     where the undo plan goes (default\n"
     "                       ${XDG_STATE_HOME:-~/.local/state}/lanorix/undo-TIME.csv); it is\n"
     "                       written before anything is sent, and nothing is sent without it;\n"
     "                       it must be a new file: one that exists is never replaced (74)\n"
     "  --password-stdin     the device password is the first line of standard input\n"
     "  --password-file FILE the device password is the first line of FILE (else the variable\n"
     "                       LANORIX_PASSWORD, else a prompt on a terminal; never an argument)\n"
     "  --max-rate N         at most N datagrams a second (default 10: every device on the\n"
     "                       segment takes in every broadcast, and small ones must keep up)\n"
     "  --retries N          send the discovery request N more times early on (default 2);\n"
     "                       look for a changed device that did not answer in up to N more\n"
     "                       discoveries, each sending its request N more times\n"
     "  --format FORMAT      the outcome, one row per device: tsv (the default) or csv with a\n"
     "                       header, mac, name, interface, before_*, target_*, after_* (each\n"
     "                       ip, mask, gateway, mac), result, detail; or json with the keys\n"
     "                       format_version, mac, name, interface, before, target and after\n"
     "                       (ip, mask, gateway, mac), result, detail. before: shown when the\n"
     "                       run began; target: asked for; after: seen after the run (empty\n"
     "                       when not seen). result: verified, not-confirmed, not-found,\n"
     "                       unchanged, would-change or refused\n"
     "\n"},
    {"plan",
     "plan writes a plan to standard output: the devices chosen, in MAC order, each given the\n"
     "next address of the range that no device shows.\n"
     "  --range FIRST-LAST   the addresses to give, such as 10.0.0.10-10.0.0.59\n"
     "  --only-ip A          only the devices that show this address (a factory address)\n"
     "  --only-model N       only the devices of this model code (31, 32 ...)\n"
     "\n"},
    {"plan apply",
     "A plan is CSV with a header: mac (the device), then any of ip, mask, gateway, new_mac,\n"
     "name (for people), restore (yes: the line puts back what the device had, and may share\n"
     "or keep an unusable address) and password (the device's own); an empty cell leaves a\n"
     "value as it is. apply - reads the plan from standard input.\n"
     "\n"},
    {"watch diff",
     "watch, diff: events, one a line:\n"
     "  --format FORMAT      tsv (the default) or json\n"
     "  --retries N          diff: send the discovery request N more times, a second apart,\n"
     "                       while the discovery window is open (default 2)\n"
     "  --interval SECONDS   watch: a discovery every SECONDS (default 10)\n"
     "  --gone-after SECONDS watch: a device whose MAC no reply carried for SECONDS is gone\n"
     "                       (default three intervals; it must be longer than one); it is\n"
     "                       forgotten then, and appears again if it answers again\n"
     "Events: appeared (a MAC not known; watch's first discovery finds every device so),\n"
     "changed (the name, address, mask, gateway or version differs from the last reply with\n"
     "that MAC; a new MAC at an old address is one gone and one appeared) and gone. json: one\n"
     "object a line with the keys event, time (RFC 3339, UTC), mac, name, ip, mask, gateway,\n"
     "version, interface, warnings, and for changed before (the values before: name, ip, mask,\n"
     "gateway, version, interface, warnings). tsv: the same values in that order separated by\n"
     "tabs, the warnings by blanks; changed adds the seven values before. watch prints each\n"
     "line as it happens, says on standard error at the end of each discovery how many replies\n"
     "the full receive buffer lost (a device may seem gone for that), and runs until\n"
     "interrupted or its output is closed. diff runs one discovery and prints the devices\n"
     "found that differ, by IP address, then the devices of the baseline not found; when no\n"
     "device answered at all it prints none and says so (status 1).\n"
     "\n"},
    {"agent scan watch",
     "agent, and scan and watch with --broker (lanorix-cli): many segments, one inventory\n"
     "  lanorix-cli agent --broker URL --segment NAME [--interface NAME] [--interval SECONDS]\n"
     "                    [--gone-after SECONDS] [--backlog N] [--metrics ADDR:PORT]\n"
     "  lanorix-cli scan --broker URL [--segment GLOB] [--format FORMAT]\n"
     "  lanorix-cli watch --broker URL [--segment GLOB]\n"
     "  --broker URL         the MQTT broker: mqtt://HOST[:PORT] (default port 1883) or\n"
     "                       mqtts://HOST[:PORT] (TLS, default port 8883)\n"
     "  --segment NAME       agent: the segment's name in the topics (letters, digits, '.', '_',\n"
     "                       '-'); scan, watch: only the segments matching this pattern (* ?)\n"
     "  --broker-user NAME   the broker's user; the password is the first line of\n"
     "  --broker-password-file FILE, else the variable LANORIX_BROKER_PASSWORD\n"
     "  --ca-file FILE       mqtts: the certificate authority to check the broker by (default:\n"
     "                       the system's)\n"
     "  --backlog N          agent: events kept while the broker cannot be reached, the oldest\n"
     "                       dropped first (default 10000; the devices' state is sent whole on\n"
     "                       reconnection)\n"
     "  --metrics ADDR:PORT  agent: serve Prometheus metrics at http://ADDR:PORT/metrics\n"
     "The agent publishes lanorix/v1/NAME/devices/MAC (each device as scan's json shows it, with\n"
     "segment, first_seen and last_seen; retained; empty when gone), lanorix/v1/NAME/events\n"
     "(each watch event as json, with segment) and lanorix/v1/NAME/agent (its state, retained;\n"
     "its last will says offline). scan --broker prints every segment's devices from the\n"
     "broker's retained state with a segment key or last column, and says on standard error\n"
     "which segments' agents are offline; watch --broker prints every segment's events.\n"
     "\n"},
    {"",
     "  --help               this text; after a subcommand, the part of it for that one\n"
     "  --version            the program's version\n"
     "A value follows its option as the next word or after \"=\" (--format=json); after \"--\"\n"
     "every word is an operand.\n"
     "\n"},
    {"",
     "Exit status: 0 when the window is closed, after scan's discovery (with or without\n"
     "devices), when every device changed is verified or a dry run found no problem; 1 when\n"
     "the program could not run (the local port could not be bound: its message goes to\n"
     "standard error; no such interface; --demo's simulator did not start; no display for the\n"
     "window; diff could not read its baseline or no device answered it); 3 when some device was "
     "not confirmed, not\n"
     "found or not reached, or diff found a difference; 64 for a bad command line (an unknown\n"
     "option or word, a bad value); 65 when a plan or target was refused and nothing was sent,\n"
     "or diff's baseline does not parse (the line and what is wrong go to standard error); a\n"
     "status of 74 when the output or the undo plan could not be written; 129, 130, 141 or 143\n"
     "when ended by SIGHUP, SIGINT, SIGPIPE or SIGTERM, which are alike: sending stops, the\n"
     "outcome so far is printed (a device nothing was sent to is not-sent), what was sent is in\n"
     "the undo plan and the command log (the end of a watch too).\n"
     "\n"},
    {"",
     "Environment: LANORIX_PASSWORD is the device password when no option gives one;\n"
     "LANORIX_BROKER_PASSWORD the broker's when --broker-password-file gives none.\n"
     "LANORIX_PRINT_TO_PDF=FILE makes Print (Ctrl+P) write the list to that PDF file without\n"
     "showing the print dialog. Every datagram that changes a device and every result go to\n"
     "${XDG_STATE_HOME:-~/.local/state}/lanorix/commands.jsonl.\n"},
};

bool For(const char* commands, const std::string& command) {
  if (*commands == '\0') return true;
  const std::string list = std::string(" ") + commands + " ";
  return list.find(" " + command + " ") != std::string::npos;
}

}  // namespace

std::string UsageText(const std::string& command) {
  const std::string asked = command.empty() ? "window" : command;
  const bool all = command.empty();
  std::string text;
  for (const UsageLine& line : kUsageLines) {
    if (!all && asked != line.command) continue;
    text += text.empty() ? "usage: " : "       ";
    text += line.text;
  }
  if (all) text += kAbout;
  text += "\n";
  for (const UsagePart& part : kParts)
    if (all || For(part.commands, asked)) text += part.text;
  return text;
}

}  // namespace cli
