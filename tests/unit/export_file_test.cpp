// A file is written whole or not at all: the bytes arrive under the name, a replaced file
// keeps its mode, a link stays a link; a failure at any step (no such folder, a name that is a
// folder, a full device, a disk that fills up mid-write) reports its reason, leaves an earlier
// file of that name as it was and no other file behind.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "export/ExportFile.h"

namespace {

class ExportFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lanorix_export_test.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
  }
  std::set<std::string> Entries(const std::string& folder) const {
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
      while (dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
          names.insert(e->d_name);
      ::closedir(d);
    }
    return names;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static mode_t Mode(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
  }

  std::string dir;
};

TEST_F(ExportFile, WritesANewFileAndReplacesAnOldOneKeepingItsMode) {
  const std::string path = dir + "/devices.csv";
  EXPECT_EQ(WriteWholeFile(path, "first\r\n"), 0);
  EXPECT_EQ(Read(path), "first\r\n");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(Mode(path) & 0777, 0666 & ~mask);

  ::chmod(path.c_str(), 0640);
  const std::string big(3 * 1024 * 1024, 'x');
  EXPECT_EQ(WriteWholeFile(path, big), 0);
  EXPECT_EQ(Read(path), big);
  EXPECT_EQ(Mode(path) & 0777, 0640u);
  EXPECT_EQ(Entries(dir), std::set<std::string>{"devices.csv"});

  EXPECT_EQ(WriteWholeFile(path, ""), 0);
  EXPECT_EQ(Read(path), "");
}

TEST_F(ExportFile, ALinkStaysALinkAndItsFileGetsTheBytes) {
  ASSERT_EQ(::mkdir((dir + "/real").c_str(), 0755), 0);
  Write(dir + "/real/list.json", "old");
  ASSERT_EQ(::symlink("real/list.json", (dir + "/link.json").c_str()), 0);
  EXPECT_EQ(WriteWholeFile(dir + "/link.json", "[]\n"), 0);
  EXPECT_TRUE(S_ISLNK(Mode(dir + "/link.json")));
  EXPECT_EQ(Read(dir + "/real/list.json"), "[]\n");
  EXPECT_EQ(Entries(dir + "/real"), std::set<std::string>{"list.json"});
}

TEST_F(ExportFile, AFailureTellsWhyAndLeavesNoFileBehind) {
  // No such folder: nothing is made anywhere.
  EXPECT_EQ(WriteWholeFile(dir + "/missing/devices.csv", "x"), ENOENT);
  // The name is a folder: the folder and what it holds stay, the temporary file goes.
  ASSERT_EQ(::mkdir((dir + "/taken.csv").c_str(), 0755), 0);
  Write(dir + "/taken.csv/inside", "kept");
  EXPECT_EQ(WriteWholeFile(dir + "/taken.csv", "x"), EISDIR);
  EXPECT_EQ(Read(dir + "/taken.csv/inside"), "kept");
  EXPECT_EQ(WriteWholeFile(dir + "/", "x"), EISDIR);
  EXPECT_EQ(WriteWholeFile("", "x"), ENOENT);
  EXPECT_EQ(Entries(dir), std::set<std::string>{"taken.csv"});
  EXPECT_EQ(Entries(dir + "/taken.csv"), std::set<std::string>{"inside"});
  // A full device.
  if (::access("/dev/full", W_OK) == 0) {
    EXPECT_EQ(WriteWholeFile("/dev/full", "x"), ENOSPC);
  }
}

// The disk fills up in the middle of the file: a process whose files may not grow past 4 KiB
// writes 1 MiB over an earlier file. The earlier file is still there whole, and the partial
// one is gone.
TEST_F(ExportFile, ADiskThatFillsUpMidWriteKeepsTheEarlierFile) {
  const std::string path = dir + "/devices.csv";
  Write(path, "earlier\r\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &small);
    ::_exit(WriteWholeFile(path, std::string(1024 * 1024, 'y')));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), EFBIG);
  EXPECT_EQ(Read(path), "earlier\r\n");
  EXPECT_EQ(Entries(dir), std::set<std::string>{"devices.csv"});
}

}  // namespace
