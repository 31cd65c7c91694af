// The command line's one table of subcommands and options, read-only, as the reader in
// CommandLine.cpp knows them: shell completions, --help and the man page are made from it, so
// none of them can name an option the program does not take.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace cli {

enum class OptionValue {
  None,    // a switch
  Format,  // one of ExportFormatNames()
  Other,   // a value of its own kind (an address, a number, a file, a name)
};

struct OptionRow {
  std::string_view name;  // "--local-port"
  OptionValue value = OptionValue::None;
  // The subcommands that take it; empty: every one, and the window.
  std::vector<std::string_view> commands;

  bool TakenBy(std::string_view command) const;
};

struct SubcommandRow {
  std::string_view name;  // "set-ip"
  std::size_t operands = 0;
};

std::vector<OptionRow> OptionTable();
std::vector<SubcommandRow> SubcommandTable();

}  // namespace cli
