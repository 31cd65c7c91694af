// The command line: which subcommand runs (none: the window), its operands, and the options,
// read and checked here without any display or network, so that a bad command line is told in
// one line before anything starts.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/ExitStatus.h"
#include "export/ExportFormats.h"

namespace cli {

// watch: a discovery every this many seconds, and a device gone after this many intervals
// without a reply, unless the options say otherwise.
constexpr unsigned kWatchIntervalSeconds = 10;
constexpr unsigned kGoneAfterIntervals = 3;

// What the command line asks for.
struct Invocation {
  std::string command;                // "" for the window, else a subcommand ("scan")
  std::vector<std::string> operands;  // the subcommand's own words
  // Every option given, by name ("--local-port"), with its values in order (none for a switch).
  std::map<std::string, std::vector<std::string>> options;
  bool help = false;     // --help: the usage of the command named, or all of it
  bool version = false;  // --version
  std::string error;     // a bad command line: what is wrong, in a few words

  bool Has(const std::string& option) const { return options.count(option) != 0; }
  // The last value given, or fallback.
  std::string Value(const std::string& option, const std::string& fallback = {}) const;
  // Every value given, in order.
  std::vector<std::string> Values(const std::string& option) const;
  // The export format asked for with --format; tsv when none was.
  ExportFormat Format() const;
  // A number the table has checked already (--retries, --max-rate, --interval ...), or
  // fallback.
  unsigned Number(const std::string& option, unsigned fallback) const;
  bool Window() const { return command.empty(); }
};

// Reads argv strictly: every word is ours or an error. Options start with "--" (a value follows
// as the next argument or after "="); after "--" every argument is an operand; "-" is an
// operand (standard input). Only the window takes the toolkit's own options (-platform NAME,
// -style NAME ...).
Invocation ReadCommandLine(int argc, const char* const* argv);

// The options that a subcommand ("" the window) takes, as they are written ("--format").
std::vector<std::string> OptionNames(const std::string& command);

// What --help prints: for a subcommand ("scan") its usage, its options and what every
// subcommand shares; for "" all of it.
std::string UsageText(const std::string& command = {});

// The subcommand's own code: runs it with the event loop, timers and network installed and
// returns its exit status. Null for the window.
using CommandRunner = int (*)(const Invocation& invocation);
CommandRunner RunnerOf(const std::string& command);

}  // namespace cli
