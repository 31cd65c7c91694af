// The command line: which subcommand runs (none: the window), its operands, and the options,
// read and checked here without any display or network, so that a bad command line is told in
// one line before anything starts.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "export/ExportFormats.h"

namespace cli {

// Exit statuses (sysexits.h where there is one).
constexpr int kExitOk = 0;
constexpr int kExitCannotRun = 1;
constexpr int kExitDifference = 3;  // diff: the network differs from the baseline
constexpr int kExitUsage = 64;
constexpr int kExitDataError = 65;  // diff: the baseline does not parse
constexpr int kExitCannotWrite = 74;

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
  bool help = false;
  std::string error;  // a bad command line: what is wrong, in a few words

  bool Has(const std::string& option) const { return options.count(option) != 0; }
  // The last value given, or fallback.
  std::string Value(const std::string& option, const std::string& fallback = {}) const;
  // The export format asked for with --format; tsv when none was.
  ExportFormat Format() const;
  // The number of seconds given with option (checked when read), or fallback.
  unsigned Seconds(const std::string& option, unsigned fallback) const;
  bool Window() const { return command.empty(); }
};

// Reads argv. Options start with "--" (a value follows its option as the next argument);
// arguments that start with a single "-" are the toolkit's (-platform NAME, -style NAME ...).
Invocation ReadCommandLine(int argc, const char* const* argv);

// What --help prints.
const char* UsageText();

}  // namespace cli
