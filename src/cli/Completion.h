// Shell completions for bash, zsh and fish, made from the command line's table (CommandTable)
// and its help (CommandHelp): subcommands, each one's options, formats, files, interface names.
// `lanorix completion SHELL` prints one; the package installs each where its shell looks.
#pragma once

#include <string>
#include <string_view>

#include "cli/CommandLine.h"

namespace cli {

// The script for "bash", "zsh" or "fish"; empty for another name.
std::string CompletionScript(std::string_view shell);

// lanorix completion SHELL: the script on standard output; 64 for a shell it does not know,
// 74 when the script cannot be written.
int RunCompletion(const Invocation& invocation);

}  // namespace cli
