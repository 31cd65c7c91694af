#include "cli/PasswordInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system/SecretProcess.h"
#include "platform/system/SecureWipe.h"
#include "protocol/DevicePacket.h"

namespace cli {
namespace {

constexpr std::size_t kMostBytes = 256;  // a line longer than this is no password of ours

// Reads up to the first LF (or kMostBytes) byte by byte, so that nothing after the line is
// taken from a pipe. The bytes stay in buffer; length says how many; ended says whether the
// input ended before a line end.
int ReadLine(int fd, char (&buffer)[kMostBytes], std::size_t& length, bool& ended) {
  length = 0;
  ended = false;
  while (length < kMostBytes) {
    const ssize_t n = ::read(fd, buffer + length, 1);
    if (n < 0 && errno == EINTR) return EINTR;
    if (n < 0) return errno;
    if (n == 0) {
      ended = true;
      break;
    }
    if (buffer[length++] == '\n') break;
  }
  return 0;
}

PasswordInput Fail(PasswordInput::Status status, std::string error) {
  PasswordInput in;
  in.status = status;
  in.error = std::move(error);
  return in;
}

PasswordInput FromBytes(const char* bytes, std::size_t length, const std::string& where) {
  PasswordInput in;
  if (!PasswordFromLine(bytes, length, in.password))
    return Fail(PasswordInput::Status::TooLong,
                "the password from " + where + " is longer than 8 bytes: devices take at most 8");
  in.status = PasswordInput::Status::Read;
  return in;
}

PasswordInput FromFd(int fd, const std::string& where) {
  char buffer[kMostBytes];
  std::size_t length = 0;
  bool ended = false;
  const int error = ReadLine(fd, buffer, length, ended);
  // Nothing at all before the end is no password; an empty line is the empty one.
  PasswordInput in = error == EINTR ? Fail(PasswordInput::Status::Interrupted, "interrupted")
                     : error != 0   ? Fail(PasswordInput::Status::Unreadable,
                                           where + " cannot be read: " + std::strerror(error))
                     : ended && length == 0
                         ? Fail(PasswordInput::Status::NoInput,
                                "no password: " + where +
                                    " ended before a line (an empty line is the empty password)")
                         : FromBytes(buffer, length, where);
  SecureWipe(buffer, sizeof buffer);
  return in;
}

// The terminal as it was before its echo went off; set while it is off.
termios g_savedTerminal{};
bool g_terminalQuiet = false;

// Standard input is the terminal the password would be typed on: its echo goes off now, so
// that a password typed before the prompt is not shown either, and comes back at the end.
bool QuietTerminal() {
  if (g_terminalQuiet) return true;
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  quiet.c_lflag |= ECHONL;
  // TCSANOW: what was typed ahead stays to be read.
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) != 0) return false;
  g_savedTerminal = saved;
  g_terminalQuiet = true;
  static const bool restoredAtExit = std::atexit(RestoreTerminalEcho) == 0;
  (void)restoredAtExit;
  return true;
}

PasswordInput Prompt() {
  if (!QuietTerminal())
    return Fail(PasswordInput::Status::Unreadable,
                std::string("the terminal cannot be set up: ") + std::strerror(errno));
  std::fputs("Device password: ", stderr);
  std::fflush(stderr);
  PasswordInput in = FromFd(STDIN_FILENO, "the terminal");
  RestoreTerminalEcho();
  if (in.status != PasswordInput::Status::Read) std::fputc('\n', stderr);
  return in;
}

// LANORIX_PASSWORD as it was at start, taken out of the environment then.
std::string g_variable;
bool g_variableSet = false;

void WipeVariable() {
  SecureWipe(g_variable);
}

bool WillPrompt(const Invocation& invocation) {
  return !invocation.Has("--password-stdin") && !invocation.Has("--password-file") &&
         !g_variableSet && ::isatty(STDIN_FILENO);
}

}  // namespace

void TakePasswordVariable() {
  const char* value = std::getenv(kPasswordVariable);
  if (value == nullptr) return;
  KeepSecretsOutOfCoreDumps();
  const std::size_t length = std::strlen(value);
  g_variable.reserve(length);
  g_variable.assign(value, length);
  g_variableSet = true;
  // The bytes where they stand (/proc/PID/environ shows the first environment's), then the
  // name, so that no child inherits it.
  SecureWipe(const_cast<char*>(value), length);
  ::unsetenv(kPasswordVariable);
  static const bool wipedAtExit = std::atexit(WipeVariable) == 0;
  (void)wipedAtExit;
}

void QuietTerminalForPassword(const Invocation& invocation) {
  // The subcommands that send a password are those that take its options.
  const std::vector<std::string> options = OptionNames(invocation.command);
  const bool sends = std::find(options.begin(), options.end(), "--password-stdin") != options.end();
  if (!invocation.Window() && sends && !invocation.Has("--dry-run") && WillPrompt(invocation))
    QuietTerminal();
}

void RestoreTerminalEcho() {
  if (!g_terminalQuiet) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
  g_terminalQuiet = false;
}

PasswordInput::~PasswordInput() {
  SecureWipe(password);
}

bool PasswordFromLine(const char* bytes, std::size_t length, std::string& password) {
  std::size_t end = 0;
  while (end < length && bytes[end] != '\n') ++end;
  if (end > 0 && bytes[end - 1] == '\r') --end;
  if (end > DEVICE_PASSWORD_MAX) return false;
  SecureWipe(password);
  password.reserve(DEVICE_PASSWORD_MAX);
  password.assign(bytes, end);
  return true;
}

std::string ReadableByOthersWarning(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || (st.st_mode & (S_IRGRP | S_IROTH)) == 0) return {};
  return path + " holds passwords and can be read by " +
         ((st.st_mode & S_IROTH) != 0 ? "every user" : "its group") + " (chmod go-r " + path + ")";
}

PasswordInput ReadPassword(const Invocation& invocation) {
  KeepSecretsOutOfCoreDumps();
  if (invocation.Has("--password-stdin")) return FromFd(STDIN_FILENO, "standard input");
  if (invocation.Has("--password-file")) {
    const std::string path = invocation.Value("--password-file");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      return Fail(PasswordInput::Status::Unreadable,
                  path + " cannot be read: " + std::strerror(errno));
    PasswordInput in = FromFd(fd, path);
    ::close(fd);
    if (const std::string warning = ReadableByOthersWarning(path); !warning.empty())
      in.warnings.push_back(warning);
    return in;
  }
  if (g_variableSet) return FromBytes(g_variable.data(), g_variable.size(), kPasswordVariable);
  if (::isatty(STDIN_FILENO)) return Prompt();
  return Fail(PasswordInput::Status::NoSource,
              "no device password: give it with --password-stdin, --password-file FILE or "
              "LANORIX_PASSWORD (empty for devices without one), or run on a terminal");
}

}  // namespace cli
