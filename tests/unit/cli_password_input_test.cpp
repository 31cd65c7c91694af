// Where the command line's password comes from: the end of the input before a line is no
// password at all, which must never be taken for the empty one.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/CommandLine.h"
#include "cli/PasswordInput.h"

namespace {

// password is checked only when status is Read.
struct FileCase {
  const char* name;
  std::string bytes;
  cli::PasswordInput::Status status;
  std::string password;  // when Read
};

// Each case goes through a real file and --password-file, as the program reads it. An empty file
// is NoInput with a message, while a lone line end is the empty password.
TEST(PasswordInputFile, EndBeforeALineIsNoPasswordAndAnEmptyLineTheEmptyOne) {
  const FileCase cases[] = {
      {"empty file", "", cli::PasswordInput::Status::NoInput, ""},
      {"an empty line", "\n", cli::PasswordInput::Status::Read, ""},
      {"an empty line, CR LF", "\r\n", cli::PasswordInput::Status::Read, ""},
      {"a line", "pw-21\nmore\n", cli::PasswordInput::Status::Read, "pw-21"},
      {"no line end", "pw-21", cli::PasswordInput::Status::Read, "pw-21"},
      {"too long", "123456789\n", cli::PasswordInput::Status::TooLong, ""},
  };
  // One path serves every case and is rewritten in binary mode, so CR bytes reach the reader
  // unchanged. It is removed after the last case.
  const std::string path = ::testing::TempDir() + "lanorix_password_input.txt";
  for (const FileCase& c : cases) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    std::fclose(f);
    const char* argv[] = {"lanorix", "reset", "10.0.0.5", "--password-file", path.c_str()};
    // An error here would mean the arguments, not the password file, were refused.
    const cli::Invocation invocation = cli::ReadCommandLine(5, argv);
    ASSERT_EQ(invocation.error, "");
    const cli::PasswordInput in = cli::ReadPassword(invocation);
    EXPECT_EQ(in.status, c.status) << c.name << ": " << in.error;
    if (c.status == cli::PasswordInput::Status::Read) {
      EXPECT_EQ(in.password, c.password) << c.name;
    }
    if (c.status == cli::PasswordInput::Status::NoInput) {
      EXPECT_NE(in.error.find("ended before a line"), std::string::npos) << in.error;
    }
  }
  std::remove(path.c_str());
}

// TakePasswordVariable removes the variable, makes the process not dumpable and zeroes the bytes
// the value occupied. ReadPassword still returns the value afterwards, so it must have been kept
// elsewhere first.
TEST(PasswordInputVariable, IsTakenOutOfTheEnvironmentAtStartAndStillRead) {
  ::setenv("LANORIX_PASSWORD", "Var-pw1", 1);
  const char* inEnvironment = std::getenv("LANORIX_PASSWORD");
  ASSERT_NE(inEnvironment, nullptr);
  // Keeps the address of the value's bytes so the same memory can be inspected after the call.
  const char* const bytes = inEnvironment;
  cli::TakePasswordVariable();
  EXPECT_EQ(std::getenv("LANORIX_PASSWORD"), nullptr);
  EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
  for (char** e = environ; *e != nullptr; ++e)
    EXPECT_EQ(std::string(*e).find("Var-pw1"), std::string::npos) << *e;
  // Where the value stood, nothing of it is left (what /proc/PID/environ would show).
  EXPECT_EQ(std::string(bytes, 7).find_first_not_of('\0'), std::string::npos);
  // Without --password-file, ReadPassword falls back to the value taken from the environment.
  const char* argv[] = {"lanorix", "reset", "10.0.0.5"};
  const cli::PasswordInput in = cli::ReadPassword(cli::ReadCommandLine(3, argv));
  EXPECT_EQ(in.status, cli::PasswordInput::Status::Read) << in.error;
  EXPECT_EQ(in.password, "Var-pw1");
}

}  // namespace
