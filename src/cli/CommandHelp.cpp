#include "cli/CommandHelp.h"

namespace cli {

const std::vector<OptionHelp>& OptionHelpTable() {
  static const std::vector<OptionHelp> kHelp = {
      {"--broadcast", "ADDR", Completes::Nothing,
       "where requests go (default 255.255.255.255: every interface's segment)"},
      {"--device-port", "N", Completes::Nothing, "UDP port of the devices (default 36)"},
      {"--local-port", "N", Completes::Nothing, "UDP port of this program (default 4000)"},
      {"--receive-buffer", "BYTES", Completes::Nothing,
       "at most this large a system receive buffer for replies"},
      {"--profile", "FILE", Completes::Files, "the user profile to read"},
      {"--demo", "", Completes::Nothing, "start simulated devices on loopback and find those"},
      {"--format", "FORMAT", Completes::Formats, "what is printed: tsv, csv or json"},
      {"--retries", "N", Completes::Nothing, "send requests and look for devices N more times"},
      {"--interface", "NAME", Completes::Interfaces,
       "discover on this network interface only (again for more)"},
      {"--ip", "A", Completes::Nothing, "the new IP address"},
      {"--mask", "M", Completes::Nothing, "the new subnet mask"},
      {"--gateway", "G", Completes::Nothing, "the new gateway (0.0.0.0: none)"},
      {"--mac", "M", Completes::Nothing, "the new MAC address"},
      {"--range", "FIRST-LAST", Completes::Nothing, "the addresses to give"},
      {"--only-ip", "A", Completes::Nothing, "only the devices that show this address"},
      {"--only-model", "N", Completes::Nothing, "only the devices of this model code"},
      {"--dry-run", "", Completes::Nothing, "print what would change; send nothing"},
      {"--undo-file", "FILE", Completes::Files, "where the undo plan goes"},
      {"--password-stdin", "", Completes::Nothing,
       "the device password is the first line of standard input"},
      {"--password-file", "FILE", Completes::Files,
       "the device password is the first line of FILE"},
      {"--max-rate", "N", Completes::Nothing, "at most N datagrams a second (default 10)"},
      {"--interval", "SECONDS", Completes::Nothing, "a discovery every SECONDS (default 10)"},
      {"--gone-after", "SECONDS", Completes::Nothing,
       "a device no reply carried for SECONDS is gone"},
  };
  return kHelp;
}

const std::vector<SubcommandHelp>& SubcommandHelpTable() {
  static const std::vector<SubcommandHelp> kHelp = {
      {"scan", "", Completes::Nothing, "print the device list"},
      {"set-ip", "TARGET", Completes::Nothing, "give a device a new address, mask or gateway"},
      {"set-mac", "TARGET", Completes::Nothing, "give a device a new MAC address"},
      {"reset", "TARGET", Completes::Nothing, "restart a device"},
      {"firmware-mode", "TARGET", Completes::Nothing, "switch a device to its update mode"},
      {"plan", "", Completes::Nothing, "write a plan that gives devices addresses of a range"},
      {"apply", "PLAN.csv", Completes::Files, "carry out a plan"},
      {"watch", "", Completes::Nothing, "print what changes on the network, as it happens"},
      {"diff", "BASELINE.json", Completes::Files,
       "print what differs from a list scan printed as json"},
      {"completion", "SHELL", Completes::Shells,
       "print the completion script for bash, zsh or fish"},
  };
  return kHelp;
}

const OptionHelp* HelpOfOption(std::string_view name) {
  for (const OptionHelp& h : OptionHelpTable())
    if (h.name == name) return &h;
  return nullptr;
}

const SubcommandHelp* HelpOfSubcommand(std::string_view name) {
  for (const SubcommandHelp& h : SubcommandHelpTable())
    if (h.name == name) return &h;
  return nullptr;
}

}  // namespace cli
