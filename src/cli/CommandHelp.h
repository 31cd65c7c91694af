// What people read of each option and subcommand of the command line's table (CommandTable):
// its value's name, what completes it, and a line saying what it does. A test checks that every
// entry of the table has exactly one here and nothing here is missing from the table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What a shell offers for a value or an operand.
enum class Completes {
  Nothing,  // typed by hand (an address, a number, a target)
  Files,
  Interfaces,  // the network interfaces' names
  Formats,     // tsv, csv, json
  Shells,      // bash, zsh, fish
};

struct OptionHelp {
  std::string_view name;     // "--profile"
  std::string_view metavar;  // "FILE"; empty for a switch
  Completes completes;
  std::string_view brief;    // one line, no full stop
  std::string_view details;  // sentences more, for --help and the man page; may be empty
};

struct SubcommandHelp {
  std::string_view name;      // "apply"
  std::string_view operands;  // "PLAN.csv"; empty when it takes none
  Completes completes;        // what its operand is
  std::string_view brief;
};

const std::vector<OptionHelp>& OptionHelpTable();
const std::vector<SubcommandHelp>& SubcommandHelpTable();
// Null when the table has no help for it.
const OptionHelp* HelpOfOption(std::string_view name);
const SubcommandHelp* HelpOfSubcommand(std::string_view name);

// The man page's OPTIONS section in roff, from the same table and help as --help
// (UsageText.cpp): tools/manpage prints it into the page when the package is built.
std::string ManPageOptions();

}  // namespace cli
