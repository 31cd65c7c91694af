// Where the command line's password comes from: the end of the input before a line is no
// password at all, which must never be taken for the empty one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/CommandLine.h"
#include "cli/PasswordInput.h"

namespace {

struct FileCase {
  const char* name;
  std::string bytes;
  cli::PasswordInput::Status status;
  std::string password;  // when Read
};

TEST(PasswordInputFile, EndBeforeALineIsNoPasswordAndAnEmptyLineTheEmptyOne) {
  const FileCase cases[] = {
      {"empty file", "", cli::PasswordInput::Status::NoInput, ""},
      {"an empty line", "\n", cli::PasswordInput::Status::Read, ""},
      {"an empty line, CR LF", "\r\n", cli::PasswordInput::Status::Read, ""},
      {"a line", "pw-21\nmore\n", cli::PasswordInput::Status::Read, "pw-21"},
      {"no line end", "pw-21", cli::PasswordInput::Status::Read, "pw-21"},
      {"too long", "123456789\n", cli::PasswordInput::Status::TooLong, ""},
  };
  const std::string path = ::testing::TempDir() + "lanorix_password_input.txt";
  for (const FileCase& c : cases) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    std::fclose(f);
    const char* argv[] = {"lanorix", "reset", "10.0.0.5", "--password-file", path.c_str()};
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

}  // namespace
