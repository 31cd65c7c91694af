// The undo plan's file: made new before anything is sent, never a file that is there, and a
// name of its own for every run, also for runs of the same second.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/StateFiles.h"

namespace {

// Each test gets a new temporary directory as XDG_STATE_HOME. TearDown puts the earlier value
// back, or unsets it if there was none, and deletes the directory.
class StateFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lanorix-state-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_dir = pattern;
    const char* old = std::getenv("XDG_STATE_HOME");
    m_hadState = old != nullptr;
    if (old != nullptr) m_oldState = old;
    ::setenv("XDG_STATE_HOME", m_dir.c_str(), 1);
  }
  void TearDown() override {
    if (m_hadState)
      ::setenv("XDG_STATE_HOME", m_oldState.c_str(), 1);
    else
      ::unsetenv("XDG_STATE_HOME");
    // Only a failure is recorded if the shell removal fails, and the test goes on.
    if (std::system(("rm -rf '" + m_dir + "'").c_str()) != 0) ADD_FAILURE() << "rm " << m_dir;
  }
  std::string m_dir;
  std::string m_oldState;
  bool m_hadState = false;
};

TEST_F(StateFiles, RunsOfOneSecondEachGetANewUndoFile) {
  // A fixed time makes all five calls fall in the same second. Five distinct paths, each existing
  // under lanorix/undo-, show that every call chose a name of its own.
  const std::time_t now = 1797000000;
  std::set<std::string> names;
  for (int run = 0; run < 5; ++run) {
    std::string path;
    ASSERT_EQ(CreateDefaultUndoFile(now, path), 0);
    EXPECT_EQ(path.rfind(m_dir + "/lanorix/undo-", 0), 0u) << path;
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    names.insert(path);
  }
  EXPECT_EQ(names.size(), 5u);
  // A name a file already has (another run's plan, or the user's) is passed over.
  std::string later;
  const std::time_t next = now + 1;
  // Creating the next second's default path in advance makes CreateDefaultUndoFile pass it over
  // and pick another name.
  ASSERT_EQ(CreateNewFile(DefaultUndoPath(next)), 0);
  ASSERT_EQ(CreateDefaultUndoFile(next, later), 0);
  EXPECT_NE(later, DefaultUndoPath(next));
}

TEST_F(StateFiles, ANewFileNeverTakesTheNameOfOneThereOrOfALink) {
  const std::string file = m_dir + "/mine.csv";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("mac,ip\n", f);
  std::fclose(f);
  // An existing file and a dangling symbolic link both give EEXIST. Neither the link's target is
  // created nor the file's seven bytes "mac,ip\n" touched, and a missing folder gives ENOENT.
  EXPECT_EQ(CreateNewFile(file), EEXIST);
  const std::string link = m_dir + "/link.csv";
  ASSERT_EQ(::symlink((m_dir + "/nowhere.csv").c_str(), link.c_str()), 0);
  EXPECT_EQ(CreateNewFile(link), EEXIST);
  struct stat st {};
  EXPECT_NE(::stat((m_dir + "/nowhere.csv").c_str(), &st), 0);
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 7);
  EXPECT_EQ(CreateNewFile(m_dir + "/no-folder/u.csv"), ENOENT);
}

TEST_F(StateFiles, NoStateFolderIsSaid) {
  ::unsetenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  const std::string oldHome = home != nullptr ? home : "";
  ::unsetenv("HOME");
  std::string path;
  // With neither XDG_STATE_HOME nor HOME set, the call gives ENOENT and leaves the path empty.
  // HOME is restored here, and XDG_STATE_HOME in TearDown.
  EXPECT_EQ(CreateDefaultUndoFile(1797000000, path), ENOENT);
  EXPECT_EQ(path, "");
  if (home != nullptr) ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
