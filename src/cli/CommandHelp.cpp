/*
 * Holds the help text of every option and subcommand in two tables built once, and finds an entry
 * by its exact name. Each option entry gives its name, the placeholder for its value (empty for a
 * flag), a Completes kind for shell completion, a one-line summary and a longer text (empty when
 * there is none). Each subcommand entry gives its name, its operand, a Completes kind and a
 * summary. The defaults, ranges and statuses quoted are text only: nothing here reads or enforces
 * them, so changing a default in the code that applies it leaves these strings as they are until
 * they are edited too.
 */
#include "cli/CommandHelp.h"

namespace cli {

// The table is a function-local static: it is built on the first call, initialised once even when
// several threads call at the same time, and kept until the program ends. The returned reference
// and every pointer HelpOfOption hands out therefore stay valid for the whole run.
const std::vector<OptionHelp>& OptionHelpTable() {
  // Entries are searched in the order listed, so if a name were listed twice only its first entry
  // would ever be found.
  static const std::vector<OptionHelp> kHelp = {
      {"--broadcast", "ADDR", Completes::Nothing,
       "where requests go (default 255.255.255.255: every interface's segment)", ""},
      {"--device-port", "N", Completes::Nothing, "UDP port of the devices (default 36)", ""},
      {"--local-port", "N", Completes::Nothing, "UDP port of this program (default 4000)",
       "When it cannot be bound, a message says so and no device is found."},
      {"--receive-buffer", "BYTES", Completes::Nothing,
       "at most this large a system receive buffer for replies",
       "Default: 8 MiB where the system permits; net.core.rmem_max bounds it. Replies that "
       "arrive while the buffer is full are lost, and how many is said."},
      {"--profile", "FILE", Completes::Files, "the user profile to read",
       "Default: ${XDG_CONFIG_HOME:-~/.config}/Lanorix/Lanorix.ini."},
      {"--demo", "", Completes::Nothing, "start simulated devices on loopback and find those",
       "Broadcast 127.255.255.255, device port 3636; the simulator, devsim, is a program of the "
       "build tree next to lanorix."},
      {"--format", "FORMAT", Completes::Formats, "what is printed: tsv, csv or json",
       "scan: tsv (the default) one line per row, the six column texts separated by a tab; csv "
       "RFC 4180, UTF-8, CR LF, a header row, then per device the six texts, the interface that "
       "heard it and its warnings; json an array of objects with the keys format_version, name, "
       "ip, mask, gateway, mac, version, model, interface, local_address, warnings. The "
       "subcommands that change devices: the outcome, one row per device. watch and diff: tsv "
       "or json, one event a line."},
      {"--retries", "N", Completes::Nothing, "send requests and look for devices N more times",
       "Every discovery sends its request N more times early on, 250, 750, 1500 ms ... after "
       "the first (default 2; watch 0, its next round asks again). The subcommands that change "
       "devices also look for a changed device that did not answer in up to N more "
       "discoveries."},
      {"--wait", "SECONDS", Completes::Nothing,
       "listen this long (0.1-3600, decimals allowed), whatever answers",
       "By default a discovery listens at least 1.7 s and ends once the replies have brought no "
       "new device for 0.5 to 1.2 s (longer after slower replies)."},
      {"--quiet", "", Completes::Nothing, "no notes on standard error, and no progress",
       "Warnings and errors stay. Progress (devices heard, requests sent, time left) is shown "
       "only when standard error is a terminal."},
      {"--interface", "NAME", Completes::Interfaces,
       "discover on this network interface only (again for more)",
       "When none of that name is up, the status is 1."},
      {"--ip", "A", Completes::Nothing, "the new IP address", ""},
      {"--mask", "M", Completes::Nothing, "the new subnet mask",
       "plan: the mask every line gets (without it the devices keep theirs)."},
      {"--gateway", "G", Completes::Nothing, "the new gateway (0.0.0.0: none)",
       "plan: the gateway every line gets."},
      {"--mac", "M", Completes::Nothing, "the new MAC address", ""},
      {"--range", "FIRST-LAST", Completes::Nothing, "the addresses to give",
       "Such as 10.0.0.10-10.0.0.59. The devices chosen get them in MAC order, each the next "
       "address of the range that no device shows; too few addresses print no plan (status "
       "65)."},
      {"--only-ip", "A", Completes::Nothing, "only the devices that show this address",
       "Such as the factory address of a new box of them."},
      {"--only-model", "N", Completes::Nothing, "only the devices of this model code",
       "31, 32 ..."},
      {"--dry-run", "", Completes::Nothing, "print what would change; send nothing",
       "Each device's values now and after, with the result would-change or unchanged; nothing "
       "is sent but discovery requests."},
      {"--undo-file", "FILE", Completes::Files, "where the undo plan goes",
       "Default: ${XDG_STATE_HOME:-~/.local/state}/lanorix/undo-TIME.csv. It is made before "
       "anything is sent, and nothing is sent without it (status 74); it must be a new file: "
       "one that exists is never replaced."},
      {"--password-stdin", "", Completes::Nothing,
       "the device password is the first line of standard input", ""},
      {"--password-file", "FILE", Completes::Files, "the device password is the first line of FILE",
       "Without either option, the variable LANORIX_PASSWORD, else a prompt without echo on a "
       "terminal; never an argument. The end of input before a line is no password (status 64, "
       "nothing sent); an empty line is the empty password."},
      {"--max-rate", "N", Completes::Nothing, "at most N datagrams a second (default 10)",
       "Every device on the segment takes in every broadcast, and small ones must keep up."},
      {"--interval", "SECONDS", Completes::Nothing, "a discovery every SECONDS (default 10)", ""},
      {"--gone-after", "SECONDS", Completes::Nothing,
       "a device no reply carried for SECONDS is gone",
       "Default three intervals; it must be longer than one. A gone device is forgotten, and "
       "appears again if it answers again."},
      {"--broker", "URL", Completes::Nothing, "the MQTT broker (lanorix-cli)",
       "mqtt://HOST[:PORT] (default port 1883) or mqtts://HOST[:PORT] (TLS, default port 8883). "
       "scan and watch read every segment's devices or events from it."},
      {"--segment", "NAME", Completes::Nothing, "the segment",
       "agent: its name in the topics (letters, digits, '.', '_', '-'); scan, watch: only the "
       "segments matching this pattern (* ?)."},
      {"--broker-user", "NAME", Completes::Nothing, "the broker's user", ""},
      {"--broker-password-file", "FILE", Completes::Files,
       "the broker's password is the first line of FILE",
       "Else the variable LANORIX_BROKER_PASSWORD; never an argument."},
      {"--ca-file", "FILE", Completes::Files,
       "mqtts: the certificate authority to check the broker by (default: the system's)", ""},
      {"--backlog", "N", Completes::Nothing,
       "events kept while the broker cannot be reached (default 10000)",
       "The oldest are dropped first, and how many is said; the devices' state is sent whole on "
       "reconnection."},
      {"--metrics", "ADDR:PORT", Completes::Nothing,
       "serve Prometheus metrics at http://ADDR:PORT/metrics", ""},
  };
  // Returned by reference, so callers never copy the table.
  return kHelp;
}
// Built once in the same way as the option table; the operand is empty for subcommands that take
// none, such as scan and watch.
const std::vector<SubcommandHelp>& SubcommandHelpTable() {
  // agent is listed even though only lanorix-cli runs it, and its summary names that program; the
  // Completes kind tells what a shell offers after the subcommand, such as files for apply and
  // diff.
  static const std::vector<SubcommandHelp> kHelp = {
      {"scan", "", Completes::Nothing, "print the device list"},
      {"set-ip", "TARGET", Completes::Nothing,
       "give a device a new address, mask or gateway (--ip, --mask, --gateway)"},
      {"set-mac", "TARGET", Completes::Nothing, "give a device a new MAC address (--mac)"},
      {"reset", "TARGET", Completes::Nothing, "restart a device"},
      {"firmware-mode", "TARGET", Completes::Nothing, "switch a device to its update mode"},
      {"plan", "", Completes::Nothing,
       "write a plan that gives devices the addresses of a --range"},
      {"apply", "PLAN.csv", Completes::Files, "carry out a plan"},
      {"watch", "", Completes::Nothing, "print what changes on the network, as it happens"},
      {"diff", "BASELINE.json", Completes::Files,
       "print what differs from a list scan printed as json"},
      {"agent", "", Completes::Nothing,
       "report this segment's devices to an MQTT broker (lanorix-cli)"},
      {"completion", "SHELL", Completes::Shells,
       "print the completion script for bash, zsh or fish"},
  };
  // Returned by reference, like the option table.
  return kHelp;
}

// Linear search that compares the whole name, dashes included: "--quiet" finds its entry, while
// "quiet" or an abbreviation such as "--qui" gives nullptr.
const OptionHelp* HelpOfOption(std::string_view name) {
  for (const OptionHelp& h : OptionHelpTable())
    if (h.name == name) return &h;
  // nullptr means no entry has that name; each call walks the table again from the start.
  return nullptr;
}

// The same exact-name linear search over the subcommands: "set-ip" finds its entry, while "setip"
// or "SET-IP" gives nullptr.
const SubcommandHelp* HelpOfSubcommand(std::string_view name) {
  for (const SubcommandHelp& h : SubcommandHelpTable())
    if (h.name == name) return &h;
  // nullptr tells the caller the subcommand is unknown.
  return nullptr;
}

}  // namespace cli
