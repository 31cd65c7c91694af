/*
 * Builds bash, zsh and fish completion scripts as text from the option and subcommand tables and
 * their help, and prints the one asked for when the completion subcommand runs. Each script
 * follows the same plan. It finds the subcommand already typed, skipping the value that follows
 * any valued option. It completes an option's value by what its help says the value is. It offers
 * the subcommand's options when the word starts with '-', and otherwise offers subcommands or the
 * subcommand's operand. Help text enters the scripts only through Quoted or FishQuoted.
 */
#include "cli/Completion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/CommandHelp.h"
#include "cli/CommandTable.h"
#include "cli/ExitStatus.h"
#include "export/ExportFormats.h"

namespace cli {
namespace {

// ShellWords joins these in this order. RunCompletion's error message names the same three itself.
const char* const kShells[] = {"bash", "zsh", "fish"};

// 'text' for bash and zsh: a quote inside ends the string, adds an escaped quote, goes on.
std::string Quoted(std::string_view text) {
  // For example, it's becomes 'it'\''s', which both shells read back as it's. No other character
  // needs escaping inside single quotes.
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// 'text' for fish, whose single quotes take \' and \\.
std::string FishQuoted(std::string_view text) {
  // For example, it's becomes 'it\'s', and a backslash is doubled, because fish treats both as
  // escapes inside single quotes.
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

std::string Joined(const std::vector<std::string_view>& words, const char* separator = " ") {
  std::string out;
  for (std::string_view w : words) {
    if (!out.empty()) out += separator;
    out += w;
  }
  return out;
}

// The table's Format kind decides first, so a format option completes formats whatever its help
// says. An option with no help entry completes nothing.
Completes ValueCompletes(const OptionRow& row) {
  if (row.value == OptionValue::Format) return Completes::Formats;
  const OptionHelp* help = HelpOfOption(row.name);
  return help != nullptr ? help->completes : Completes::Nothing;
}

std::string_view BriefOf(const OptionRow& row) {
  const OptionHelp* help = HelpOfOption(row.name);
  return help != nullptr ? help->brief : std::string_view();
}

// A subcommand with no operands completes nothing after it, even if its help names a kind.
Completes OperandCompletes(const SubcommandRow& row) {
  const SubcommandHelp* help = HelpOfSubcommand(row.name);
  return help != nullptr && row.operands > 0 ? help->completes : Completes::Nothing;
}

std::string FormatWords() {
  std::vector<std::string_view> words;
  for (const char* name : ExportFormatNames()) words.emplace_back(name);
  return Joined(words);
}

std::string ShellWords() {
  return Joined({kShells[0], kShells[1], kShells[2]});
}

std::vector<std::string_view> SubcommandNames() {
  std::vector<std::string_view> names;
  for (const SubcommandRow& s : SubcommandTable()) names.push_back(s.name);
  return names;
}

// The options offered after a subcommand ("" for the window).
std::vector<std::string_view> OptionsOf(std::string_view command) {
  std::vector<std::string_view> names;
  for (const OptionRow& o : OptionTable())
    if (o.TakenBy(command)) names.push_back(o.name);
  // The reader handles --help outside the option table, so it is added here for every subcommand
  // and for the window.
  names.push_back("--help");
  return names;
}

// Switches never appear. With any true, the completes filter is dropped and every valued option is
// returned; the scripts use this list to skip an option's value when searching for the subcommand.
std::vector<std::string_view> ValuedOptions(Completes completes, bool any = false) {
  std::vector<std::string_view> names;
  for (const OptionRow& o : OptionTable())
    if (o.value != OptionValue::None && (any || ValueCompletes(o) == completes))
      names.push_back(o.name);
  return names;
}

// The generated function's search loop stops at the first subcommand word. Then the previous word
// decides value completion, a leading '-' offers the subcommand's options, and otherwise
// subcommands or the operand are offered.
std::string Bash() {
  const std::string subcommands = Joined(SubcommandNames(), "|");
  std::string s =
      "# bash completion for lanorix, made by `lanorix completion bash`\n"
      "_lanorix() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} sub= i\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    case ${COMP_WORDS[i-1]} in\n"
      "      " +
      Joined(ValuedOptions(Completes::Nothing, true), "|") +
      ") continue ;;\n"
      "    esac\n"
      "    case ${COMP_WORDS[i]} in\n"
      "      " +
      subcommands +
      ") sub=${COMP_WORDS[i]}; break ;;\n"
      "    esac\n"
      "  done\n"
      "  case $prev in\n";
  // Options whose values are typed by hand get a case that returns with no candidates, so bash
  // does not offer options or subcommands as their value.
  const std::vector<std::string_view> files = ValuedOptions(Completes::Files);
  const std::vector<std::string_view> interfaces = ValuedOptions(Completes::Interfaces);
  const std::vector<std::string_view> formats = ValuedOptions(Completes::Formats);
  const std::vector<std::string_view> typed = ValuedOptions(Completes::Nothing);
  // Each group's case line is written only when the group has options, because an empty pattern
  // list would make a malformed case.
  if (!formats.empty())
    s += "    " + Joined(formats, "|") + ")\n      COMPREPLY=($(compgen -W '" + FormatWords() +
         "' -- \"$cur\")); return ;;\n";
  if (!files.empty())
    s += "    " + Joined(files, "|") +
         ")\n      compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\")); "
         "return ;;\n";
  if (!interfaces.empty())
    s += "    " + Joined(interfaces, "|") +
         ")\n      COMPREPLY=($(compgen -W \"$(ls /sys/class/net 2>/dev/null)\" -- \"$cur\")); "
         "return ;;\n";
  if (!typed.empty()) s += "    " + Joined(typed, "|") + ") return ;;\n";
  s += "  esac\n"
       "  if [[ $cur == -* ]]; then\n"
       "    local options\n"
       "    case $sub in\n"
       "      '') options=" +
       Quoted(Joined(OptionsOf(""))) + " ;;\n";
  // Each subcommand's option list comes from the same TakenBy filter the reader uses. It is quoted
  // so that compgen gets the whole list as one word.
  for (const SubcommandRow& c : SubcommandTable())
    s +=
        "      " + std::string(c.name) + ") options=" + Quoted(Joined(OptionsOf(c.name))) + " ;;\n";
  s += "    esac\n"
       "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
       "    return\n"
       "  fi\n"
       "  case $sub in\n"
       "    '') COMPREPLY=($(compgen -W " +
       Quoted(Joined(SubcommandNames())) + " -- \"$cur\")) ;;\n";
  for (const SubcommandRow& c : SubcommandTable()) {
    // Only files and shells have an operand completion in bash. For interfaces, formats and
    // Nothing, COMPREPLY stays empty.
    switch (OperandCompletes(c)) {
      case Completes::Files:
        s += "    " + std::string(c.name) +
             ") compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n";
        break;
      case Completes::Shells:
        s += "    " + std::string(c.name) + ") COMPREPLY=($(compgen -W '" + ShellWords() +
             "' -- \"$cur\")) ;;\n";
        break;
      default:
        break;
    }
  }
  s += "  esac\n"
       "}\n"
       "complete -F _lanorix lanorix\n";
  return s;
}

// compadd with a description per word: "word  -- what it does".
std::string ZshWords(const std::vector<std::pair<std::string_view, std::string_view>>& words) {
  // Builds two parallel arrays: names holds the bare words that compadd inserts, and shown holds
  // the display lines passed with -d. The pair (--demo, B) gives '--demo' in names and '--demo  --
  // B' in shown.
  std::string names, shown;
  for (const auto& [word, brief] : words) {
    names += " " + Quoted(word);
    std::string line(word);
    if (!brief.empty()) line += "  -- " + std::string(brief);
    shown += " " + Quoted(line);
  }
  // substr(1) drops the space in front of the first entry.
  return "shown=(" + shown.substr(1) + "); compadd -l -d shown --" + names;
}

// Returns one zsh command. For Nothing it is "return 1", so zsh offers no candidates for a value
// typed by hand.
std::string ZshOperand(Completes completes) {
  switch (completes) {
    case Completes::Files:
      return "_files";
    case Completes::Interfaces:
      return "_net_interfaces";
    case Completes::Formats:
      return "compadd -- " + FormatWords();
    case Completes::Shells:
      return "compadd -- " + ShellWords();
    case Completes::Nothing:
      break;
  }
  return "return 1";
}

// zsh's words array counts the command name as element 1, so the subcommand search starts at 2.
std::string Zsh() {
  std::string s =
      "#compdef lanorix\n"
      "# zsh completion for lanorix, made by `lanorix completion zsh`\n"
      "_lanorix() {\n"
      "  local sub= i\n"
      "  local -a shown\n"
      "  for ((i = 2; i < CURRENT; i++)); do\n"
      "    case ${words[i-1]} in\n"
      "      (" +
      Joined(ValuedOptions(Completes::Nothing, true), "|") +
      ") continue ;;\n"
      "    esac\n"
      "    case ${words[i]} in\n"
      "      (" +
      Joined(SubcommandNames(), "|") +
      ") sub=${words[i]}; break ;;\n"
      "    esac\n"
      "  done\n"
      "  case ${words[CURRENT-1]} in\n";
  // Unlike bash's grouped patterns, each valued option gets its own case, which completes its
  // value and returns.
  for (const OptionRow& o : OptionTable())
    if (o.value != OptionValue::None)
      s += "    (" + std::string(o.name) + ") " + ZshOperand(ValueCompletes(o)) + "; return ;;\n";
  s += "  esac\n"
       "  if [[ ${words[CURRENT]} == -* ]]; then\n"
       "    case $sub in\n";
  auto optionWords = [](std::string_view command) {
    std::vector<std::pair<std::string_view, std::string_view>> words;
    for (const OptionRow& o : OptionTable())
      if (o.TakenBy(command)) words.emplace_back(o.name, BriefOf(o));
    words.emplace_back("--help", "this text");
    return words;
  };
  s += "      ('') " + ZshWords(optionWords("")) + " ;;\n";
  for (const SubcommandRow& c : SubcommandTable())
    s += "      (" + std::string(c.name) + ") " + ZshWords(optionWords(c.name)) + " ;;\n";
  s += "    esac\n"
       "    return\n"
       "  fi\n"
       "  case $sub in\n";
  std::vector<std::pair<std::string_view, std::string_view>> subcommands;
  for (const SubcommandRow& c : SubcommandTable()) {
    const SubcommandHelp* help = HelpOfSubcommand(c.name);
    subcommands.emplace_back(c.name, help != nullptr ? help->brief : std::string_view());
  }
  s += "    ('') " + ZshWords(subcommands) + " ;;\n";
  for (const SubcommandRow& c : SubcommandTable())
    if (OperandCompletes(c) != Completes::Nothing)
      s += "    (" + std::string(c.name) + ") " + ZshOperand(OperandCompletes(c)) + " ;;\n";
  // When the file is autoloaded as a function, the function is called directly; when the file is
  // sourced, it is registered with compdef.
  s += "  esac\n"
       "}\n"
       "if [[ ${zsh_eval_context[-1]} == loadautofunc ]]; then\n"
       "  _lanorix \"$@\"\n"
       "else\n"
       "  compdef _lanorix lanorix\n"
       "fi\n";
  return s;
}

// "complete -f" turns off fish's default file completion, so files are offered only where an
// option or operand asks for them.
std::string Fish() {
  const std::string subcommands = Joined(SubcommandNames());
  std::string s =
      "# fish completion for lanorix, made by `lanorix completion fish`\n"
      "complete -c lanorix -f\n";
  for (const SubcommandRow& c : SubcommandTable()) {
    const SubcommandHelp* help = HelpOfSubcommand(c.name);
    // Subcommands are offered only until one of them has been typed.
    s += "complete -c lanorix -n 'not __fish_seen_subcommand_from " + subcommands + "' -a " +
         std::string(c.name);
    if (help != nullptr) s += " -d " + FishQuoted(help->brief);
    s += '\n';
  }
  for (const OptionRow& o : OptionTable()) {
    s += "complete -c lanorix";
    if (!o.commands.empty()) s += " -n '__fish_seen_subcommand_from " + Joined(o.commands) + "'";
    // -l takes the long name without its leading "--".
    s += " -l " + std::string(o.name.substr(2));
    // A switch is forced to Nothing so it gets no value flags. "-r -F" requires a value and
    // completes files. -x requires a value and offers no files.
    switch (o.value == OptionValue::None ? Completes::Nothing : ValueCompletes(o)) {
      case Completes::Files:
        s += " -r -F";
        break;
      case Completes::Interfaces:
        s += " -x -a '(__fish_print_interfaces)'";
        break;
      case Completes::Formats:
        s += " -x -a '" + FormatWords() + "'";
        break;
      case Completes::Shells:
        s += " -x -a '" + ShellWords() + "'";
        break;
      case Completes::Nothing:
        if (o.value != OptionValue::None) s += " -x";
        break;
    }
    if (!BriefOf(o).empty()) s += " -d " + FishQuoted(BriefOf(o));
    s += '\n';
  }
  // --help is not in the table, so it gets its own line, with no subcommand condition.
  s += "complete -c lanorix -l help -d 'this text'\n";
  for (const SubcommandRow& c : SubcommandTable()) {
    const Completes operand = OperandCompletes(c);
    if (operand == Completes::Files)
      s += "complete -c lanorix -n '__fish_seen_subcommand_from " + std::string(c.name) + "' -F\n";
    else if (operand == Completes::Shells)
      s += "complete -c lanorix -n '__fish_seen_subcommand_from " + std::string(c.name) +
           "' -x -a '" + ShellWords() + "'\n";
  }
  return s;
}

}  // namespace

// An empty result signals an unknown shell, and RunCompletion relies on that. Each generator
// starts with a literal header, so its text is never empty.
std::string CompletionScript(std::string_view shell) {
  if (shell == "bash") return Bash();
  if (shell == "zsh") return Zsh();
  if (shell == "fish") return Fish();
  return {};
}

int RunCompletion(const Invocation& invocation) {
  // With no operand the shell is "", which then fails as an unknown shell.
  const std::string shell = invocation.operands.empty() ? "" : invocation.operands.front();
  const std::string script = CompletionScript(shell);
  if (script.empty()) {
    std::fprintf(stderr, "lanorix: completion: not a shell of bash, zsh or fish: %s\n",
                 shell.c_str());
    return kExitUsage;
  }
  // A short fwrite and a failed fflush both count as failure, because buffered output may fail
  // only when it is flushed.
  if (std::fwrite(script.data(), 1, script.size(), stdout) != script.size() ||
      std::fflush(stdout) != 0) {
    std::fprintf(stderr, "lanorix: the completion script could not be written: %s\n",
                 std::strerror(errno));
    return kExitCannotWrite;
  }
  return kExitOk;
}

}  // namespace cli
