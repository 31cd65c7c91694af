// A file is written whole or not at all: the bytes arrive under the name, a replaced file
// keeps its mode, owner and group (never a set-ID bit), a new one takes the umask, a link stays
// a link and is followed only where that is safe; a failure at any step (no such folder, a name
// that is a folder, a full device, a disk that fills up mid-write) reports its reason, leaves
// an earlier file of that name as it was and no other file behind. Files of another user are
// made as root, in folders the test makes; without root those tests are skipped.
#include <dirent.h>
#include <grp.h>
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
  static mode_t Mode(const std::string& path) { return Stat(path).st_mode; }
  static struct stat Stat(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
  }
  static bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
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

constexpr uid_t kOther = 65534;  // nobody / nogroup: another user than the test's

bool Root() {
  return ::geteuid() == 0;
}

// The umask as the kernel reports it, read without changing it.
mode_t UmaskNow() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return 07777;
}

// A link where anyone may write, such as the temporary folder (sticky, world-writable), is
// followed only when its owner is this process's user or the folder's owner; another user's
// link is refused whatever it points to, and a link to nothing is never replaced by a file.
TEST_F(ExportFile, ALinkInAStickyFolderIsFollowedOnlyWhenItsOwnerMayHaveMadeIt) {
  if (!Root()) GTEST_SKIP() << "needs root to make links of another user";
  const uid_t me = ::geteuid();
  const struct {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool toNothing;
    int error;
  } cases[] = {
      {"own link", 01777, me, me, false, 0},
      {"another user's link", 01777, me, kOther, false, EACCES},
      {"the folder owner's link", 01777, kOther, kOther, false, 0},
      {"another user's link in a folder that is not sticky", 0777, me, kOther, false, 0},
      {"own link to nothing", 01777, me, me, true, ENOENT},
      {"another user's link to nothing", 01777, me, kOther, true, EACCES},
  };
  for (const auto& c : cases) {
    const std::string shared = dir + "/shared";
    const std::string victim = dir + "/victim";
    const std::string link = shared + "/devices.csv";
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    if (!c.toNothing) Write(victim, "precious");
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

    EXPECT_EQ(WriteWholeFile(link, "from the network"), c.error) << c.what;
    EXPECT_TRUE(S_ISLNK(Mode(link))) << c.what << ": the link is still a link";
    EXPECT_EQ(Entries(shared), std::set<std::string>{"devices.csv"}) << c.what;
    if (c.toNothing)
      EXPECT_FALSE(Exists(victim)) << c.what << ": no file was made where the link points";
    else
      EXPECT_EQ(Read(victim), c.error == 0 ? "from the network" : "precious") << c.what;
    EXPECT_EQ(Entries(dir), (c.toNothing ? std::set<std::string>{"shared"}
                                         : std::set<std::string>{"shared", "victim"}))
        << c.what << ": no temporary file is left";
    std::system(("rm -rf '" + shared + "' '" + victim + "'").c_str());
  }
}

TEST_F(ExportFile, AChainOfLinksIsFollowedAndALoopIsRefused) {
  const std::size_t fds = Entries("/proc/self/fd").size();
  Write(dir + "/list.csv", "old");
  ASSERT_EQ(::symlink("list.csv", (dir + "/first").c_str()), 0);
  ASSERT_EQ(::symlink(dir.c_str(), (dir + "/folder").c_str()), 0);
  ASSERT_EQ(::symlink("folder/first", (dir + "/second").c_str()), 0);
  EXPECT_EQ(WriteWholeFile(dir + "/second", "new"), 0);
  EXPECT_EQ(Read(dir + "/list.csv"), "new");
  EXPECT_TRUE(S_ISLNK(Mode(dir + "/first")));
  EXPECT_TRUE(S_ISLNK(Mode(dir + "/second")));

  ASSERT_EQ(::symlink("b", (dir + "/a").c_str()), 0);
  ASSERT_EQ(::symlink("a", (dir + "/b").c_str()), 0);
  EXPECT_EQ(WriteWholeFile(dir + "/a", "x"), ELOOP);
  EXPECT_EQ(Entries("/proc/self/fd").size(), fds) << "every folder opened on the way is closed";
  EXPECT_EQ(Entries(dir),
            (std::set<std::string>{"a", "b", "first", "folder", "list.csv", "second"}));
}

// Run with sudo, an export over a user's file leaves it the user's; no set-ID bit survives.
TEST_F(ExportFile, AReplacedFileKeepsItsOwnerAndGroupButNoSetIdBit) {
  if (!Root()) GTEST_SKIP() << "needs root to make files of another user";
  const struct {
    mode_t mode;
    uid_t owner;
    gid_t group;
  } cases[] = {
      {02755, kOther, kOther}, {04755, kOther, 0}, {06775, 0, kOther}, {0640, kOther, kOther}};
  for (const auto& c : cases) {
    const std::string path = dir + "/devices.csv";
    Write(path, "earlier");
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    EXPECT_EQ(WriteWholeFile(path, "new"), 0);
    const struct stat st = Stat(path);
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(st.st_uid, c.owner) << std::oct << c.mode;
    EXPECT_EQ(st.st_gid, c.group) << std::oct << c.mode;
    EXPECT_EQ(st.st_mode & 07777, c.mode & 0777) << std::oct << c.mode;
  }
}

// An ordinary user cannot give a file away: the new one is theirs, keeps a group of theirs,
// and a group they may not give gets no more than everyone had.
TEST_F(ExportFile, AnOrdinaryUserKeepsWhatTheyMayAndGivesNoGroupMoreThanEveryoneHad) {
  if (!Root()) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_EQ(::chown(dir.c_str(), kOther, kOther), 0);
  const struct {
    const char* name;
    mode_t mode;
    uid_t owner;
    gid_t group;
    mode_t newMode;
  } cases[] = {
      {"own-group.csv", 0664, kOther, kOther, 0664},
      {"root-group.csv", 0664, kOther, 0, 0644},
      {"root-group-private.csv", 0660, kOther, 0, 0600},
      {"roots.csv", 0644, 0, 0, 0644},
  };
  for (const auto& c : cases) {
    const std::string path = dir + "/" + c.name;
    Write(path, "earlier");
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0)
      ::_exit(100);
    int failed = 0;
    for (const auto& c : cases)
      if (WriteWholeFile(dir + "/" + c.name, "new") != 0) ++failed;
    ::_exit(failed);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  for (const auto& c : cases) {
    const struct stat st = Stat(dir + "/" + c.name);
    EXPECT_EQ(Read(dir + "/" + c.name), "new") << c.name;
    EXPECT_EQ(st.st_uid, kOther) << c.name;
    EXPECT_EQ(st.st_gid, kOther) << c.name;
    EXPECT_EQ(st.st_mode & 07777, c.newMode) << c.name;
  }
}

// A new file gets what the umask leaves of 0666; a replaced one keeps its own mode; the umask
// is as it was (it is never changed to be read: other threads would create files meanwhile).
TEST_F(ExportFile, ANewFileTakesTheUmaskAndTheUmaskStaysAsItWas) {
  const mode_t before = ::umask(022);
  for (const mode_t mask : {0077, 0027, 0022, 0}) {
    ::umask(mask);
    const std::string path = dir + "/new" + std::to_string(mask) + ".csv";
    EXPECT_EQ(WriteWholeFile(path, "x"), 0);
    EXPECT_EQ(Mode(path) & 07777, 0666 & ~mask) << std::oct << mask;
    Write(dir + "/kept.csv", "earlier");
    ::chmod((dir + "/kept.csv").c_str(), 0604);
    EXPECT_EQ(WriteWholeFile(dir + "/kept.csv", "y"), 0);
    EXPECT_EQ(Mode(dir + "/kept.csv") & 07777, 0604u) << std::oct << mask;
    EXPECT_EQ(UmaskNow(), mask);
  }
  ::umask(before);
}

}  // namespace
