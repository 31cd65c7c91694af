// Where the subcommands take the device password from. Never from the command line: argument
// lists are visible to every user of the machine. In this order: --password-stdin (one line of
// standard input), --password-file FILE (its first line), the variable LANORIX_PASSWORD, a
// prompt without echo when standard input is a terminal. The process is made non-dumpable
// before any of them is read (KeepSecretsOutOfCoreDumps), and every buffer that held the
// password is wiped.
#pragma once

#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace cli {

struct PasswordInput {
  // NoInput: the input ended before a line (Ctrl-D at the prompt, an empty file): no password,
  // which is not the empty one (an empty line).
  enum class Status { Read, NoSource, NoInput, TooLong, Unreadable, Interrupted };
  Status status = Status::NoSource;
  std::string password;               // when Read; wiped by the destructor
  std::string error;                  // otherwise: one line that says why
  std::vector<std::string> warnings;  // a password file that others may read

  PasswordInput() = default;
  PasswordInput(const PasswordInput&) = delete;
  PasswordInput& operator=(const PasswordInput&) = delete;
  PasswordInput(PasswordInput&&) = default;
  ~PasswordInput();
};

constexpr const char* kPasswordVariable = "LANORIX_PASSWORD";

// First thing at start: when LANORIX_PASSWORD is set, the process becomes non-dumpable, the
// value is kept for ReadPassword, its bytes in the environment are overwritten and the
// variable is removed (no other process of the user reads it through /proc, no child
// inherits it).
void TakePasswordVariable();

PasswordInput ReadPassword(const Invocation& invocation);

// When the password may be asked for on the terminal (no other source, no dry run), its echo
// goes off now, before anything else is read, and stays off until RestoreTerminalEcho (also
// at exit).
void QuietTerminalForPassword(const Invocation& invocation);
void RestoreTerminalEcho();

// The warning for a file holding passwords that its group or others may read; empty when they
// cannot (or the file cannot be looked at).
std::string ReadableByOthersWarning(const std::string& path);

// The password as the bytes of a line: up to the first line end (LF, or CR LF), at most
// 8 bytes. False for a longer one. Exposed for the tests.
bool PasswordFromLine(const char* bytes, std::size_t length, std::string& password);

}  // namespace cli
