// The command line's one table and what is made from it: every option and subcommand has one
// entry of help and no help names what the table lacks, so completions, --help and the man page
// cannot drift from what the program reads; each shell's script offers every entry.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/CommandHelp.h"
#include "cli/CommandLine.h"
#include "cli/CommandTable.h"
#include "cli/Completion.h"

namespace {

TEST(CommandTable, EveryEntryHasOneHelpAndNoHelpIsStray) {
  std::map<std::string, int> options;
  for (const cli::OptionRow& row : cli::OptionTable()) ++options[std::string(row.name)];
  for (const cli::OptionHelp& help : cli::OptionHelpTable()) options[std::string(help.name)] += 10;
  for (const auto& [name, count] : options)
    EXPECT_EQ(count, 11) << name << ": 1 a table row, 10 a help entry";

  std::map<std::string, int> subcommands;
  for (const cli::SubcommandRow& row : cli::SubcommandTable()) ++subcommands[std::string(row.name)];
  for (const cli::SubcommandHelp& help : cli::SubcommandHelpTable())
    subcommands[std::string(help.name)] += 10;
  for (const auto& [name, count] : subcommands)
    EXPECT_EQ(count, 11) << name << ": 1 a table row, 10 a help entry";

  // A subcommand's operand is named in its help exactly when it takes one.
  for (const cli::SubcommandRow& row : cli::SubcommandTable()) {
    const cli::SubcommandHelp* help = cli::HelpOfSubcommand(row.name);
    ASSERT_NE(help, nullptr) << row.name;
    EXPECT_EQ(row.operands > 0, !help->operands.empty()) << row.name;
  }
  for (const cli::OptionRow& row : cli::OptionTable()) {
    const cli::OptionHelp* help = cli::HelpOfOption(row.name);
    ASSERT_NE(help, nullptr) << row.name;
    EXPECT_EQ(row.value != cli::OptionValue::None, !help->metavar.empty()) << row.name;
  }
}

TEST(Completion, EachShellOffersEveryEntryAndNoOtherShellHasAScript) {
  for (const char* shell : {"bash", "zsh", "fish"}) {
    const std::string script = cli::CompletionScript(shell);
    ASSERT_FALSE(script.empty()) << shell;
    for (const cli::OptionRow& row : cli::OptionTable()) {
      // fish names an option without its dashes (-l interface).
      const std::string name(std::string(shell) == "fish" ? row.name.substr(2) : row.name);
      EXPECT_NE(script.find(name), std::string::npos) << shell << " " << row.name;
    }
    for (const cli::SubcommandRow& row : cli::SubcommandTable())
      EXPECT_NE(script.find(std::string(row.name)), std::string::npos) << shell << " " << row.name;
  }
  for (const char* other : {"", "tcsh", "BASH", "bash "})
    EXPECT_EQ(cli::CompletionScript(other), "");
}

// --help and the man page list each option of the table once, as an entry of its own, and
// nothing else but the reader's own --scan, --help and --version.
TEST(CommandHelp, HelpAndManPageNameEveryOptionOnce) {
  const std::string help = cli::UsageText();
  const std::string page = cli::ManPageOptions();
  std::vector<std::string> names = {"--scan", "--help", "--version"};
  for (const cli::OptionRow& row : cli::OptionTable()) names.emplace_back(row.name);
  std::size_t entries = 0;
  for (std::size_t at = 0; (at = page.find(".TP\n", at)) != std::string::npos; ++at) ++entries;
  EXPECT_EQ(entries, names.size());
  for (const std::string& name : names) {
    std::size_t inHelp = 0;
    for (std::size_t at = 0; (at = help.find("\n  " + name + ' ', at)) != std::string::npos; ++at)
      ++inHelp;
    for (std::size_t at = 0; (at = help.find("\n  " + name + '\n', at)) != std::string::npos; ++at)
      ++inHelp;
    EXPECT_EQ(inHelp, 1u) << name;
    std::string roff;
    for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    std::size_t inPage = 0;
    for (const char* form : {".B ", ".BI "})
      for (const char* end : {"\n", " \""})
        for (std::size_t at = 0;
             (at = page.find(".TP\n" + std::string(form) + roff + end, at)) != std::string::npos;
             ++at)
          ++inPage;
    EXPECT_EQ(inPage, 1u) << name;
  }
}

}  // namespace
