// The one value the program writes into the profile: the rest of the file stays as it was,
// the value reads back, and a profile that is not a file of ours is never replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/posix/IniProfileStore.h"

namespace {

// Each case gives SetValue a profile text and one value for Settings/KeepWatching, compares the
// whole result, then reads it back with FindValue; an empty value removes the entry. The cases fix
// the rules. A matching line is rewritten in place as "KeepWatching=01", even when section or key
// differ in case or carry spaces. Of repeated entries only the first stays. A missing entry goes
// after the section's last line, before a blank line. A missing section is appended after a blank
// line, with a line break added first when the text lacks one. CRLF endings are kept.
TEST(ProfileText, OneValueIsSetOrRemovedAndEveryOtherLineStays) {
  const struct {
    const char* name;
    std::string text;
    std::string value;
    std::string expected;
  } cases[] = {
      {"no file yet", "", "01", "[Settings]\nKeepWatching=01\n"},
      {"after the section's last line", "; mine\n[Settings]\nOverview=0102\n\n[Other]\nA=1\n", "01",
       "; mine\n[Settings]\nOverview=0102\nKeepWatching=01\n\n[Other]\nA=1\n"},
      {"in place, in any case, CRLF kept", "[settings]\r\n keepwatching = 00 \r\nX=1\r\n", "01",
       "[settings]\r\nKeepWatching=01\r\nX=1\r\n"},
      {"one value left of several", "[Settings]\nKeepWatching=00\n[Settings]\nKeepWatching=01\n",
       "01", "[Settings]\nKeepWatching=01\n[Settings]\n"},
      {"a new section after a file without a last line break", "[Other]\nA=1", "01",
       "[Other]\nA=1\n\n[Settings]\nKeepWatching=01\n"},
      {"at the end of a section without a last line break", "[Settings]\nOverview=01", "01",
       "[Settings]\nOverview=01\nKeepWatching=01\n"},
      {"another section's entry of that name stays", "[Other]\nKeepWatching=01\n", "01",
       "[Other]\nKeepWatching=01\n\n[Settings]\nKeepWatching=01\n"},
      {"a comment of that name stays", "[Settings]\n;KeepWatching=01\n", "01",
       "[Settings]\n;KeepWatching=01\nKeepWatching=01\n"},
      {"removed", "[Settings]\nOverview=01\nKeepWatching=01\n# end\n", "",
       "[Settings]\nOverview=01\n# end\n"},
      {"removing what is not there", "[Settings]\nOverview=01\n", "", "[Settings]\nOverview=01\n"},
  };
  for (const auto& c : cases) {
    const std::string out = IniProfileStore::SetValue(c.text, "Settings", "KeepWatching", c.value);
    EXPECT_EQ(out, c.expected) << c.name;
    std::string read;
    // FindValue finds the entry exactly when a nonempty value was set, so a removal must leave no
    // line the reader still takes for the key, and an entry of another section or a commented line
    // never counts.
    EXPECT_EQ(IniProfileStore::FindValue(out, "Settings", "KeepWatching", read), !c.value.empty())
        << c.name;
    if (!c.value.empty()) {
      EXPECT_EQ(read, c.value) << c.name;
    }
  }
}

class ProfileWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the name must be a writable array, not a
    // pointer to a literal.
    char dir[] = "/tmp/lanorix-profile-write-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_dir = dir;
  }
  void TearDown() override {
    // The folder is removed after every test, whatever the test left inside it.
    const std::string command = "rm -rf '" + m_dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string Read(const std::string& path) {
    // Binary mode keeps CRLF and every byte as written, so the comparisons see the file exactly.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string m_dir;
};

TEST_F(ProfileWrite, MakesItsFoldersWritesTheValueAndKeepsTheRest) {
  const std::string path = m_dir + "/config/Lanorix/Lanorix.ini";
  IniProfileStore store(path);
  // Removing a value from a profile that does not exist succeeds with 0 and must create nothing,
  // not even the config folder.
  EXPECT_EQ(store.WriteBinary("Settings", "KeepWatching", {}), 0) << "nothing to remove";
  struct stat info {};
  EXPECT_NE(stat((m_dir + "/config").c_str(), &info), 0) << "and nothing made for it";

  // Writing creates every missing folder on the path, and the innermost one must be open to its
  // owner only (0700).
  ASSERT_EQ(store.WriteBinary("Settings", "KeepWatching", {0x01}), 0);
  ASSERT_EQ(stat((m_dir + "/config/Lanorix").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::vector<std::uint8_t> value;
  // A byte is stored as two hex digits, as the link test's file shows for 0x01 written as "01".
  EXPECT_TRUE(store.GetBinary("Settings", "KeepWatching", value));
  EXPECT_EQ(value, std::vector<std::uint8_t>{0x01});

  // Text is appended by hand after the program's own line. Removing KeepWatching then leaves
  // "[Settings]\n; a note\n[Settings]\nOverview=0a0b\n": only that one line goes, the note and the
  // second Settings header stay, and Overview in the repeated section is still found.
  std::ofstream(path, std::ios::binary | std::ios::app) << "; a note\n[Settings]\nOverview=0a0b\n";
  ASSERT_EQ(store.WriteBinary("Settings", "KeepWatching", {}), 0);
  EXPECT_EQ(Read(path), "[Settings]\n; a note\n[Settings]\nOverview=0a0b\n");
  EXPECT_TRUE(store.GetBinary("Settings", "Overview", value));
  EXPECT_FALSE(store.GetBinary("Settings", "KeepWatching", value));
}

// A path naming a folder fails with EINVAL, a file over 1 MiB (1 << 20 bytes) fails with EFBIG and
// keeps all its 1048577 bytes, and an empty path fails with ENOENT.
TEST_F(ProfileWrite, AProfileThatIsNoFileOfOursIsNeverReplaced) {
  // A folder at its name, a file too large to be one, no name at all.
  const std::string folder = m_dir + "/folder.ini";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  EXPECT_EQ(IniProfileStore(folder).WriteBinary("Settings", "KeepWatching", {1}), EINVAL);
  const std::string large = m_dir + "/large.ini";
  std::ofstream(large, std::ios::binary) << std::string((1 << 20) + 1, ';');
  EXPECT_EQ(IniProfileStore(large).WriteBinary("Settings", "KeepWatching", {1}), EFBIG);
  EXPECT_EQ(Read(large).size(), (1u << 20) + 1);
  EXPECT_EQ(IniProfileStore("").WriteBinary("Settings", "KeepWatching", {1}), ENOENT);
}

// The write goes through the symbolic link. lstat still finds a link at the profile's name, and
// the target file gains the new line after its own.
TEST_F(ProfileWrite, ALinkedProfileStaysALink) {
  // Profiles kept with other settings files are often links into a folder of their own.
  const std::string target = m_dir + "/dotfiles.ini";
  const std::string link = m_dir + "/Lanorix.ini";
  std::ofstream(target, std::ios::binary) << "[Settings]\nOverview=01\n";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(IniProfileStore(link).WriteBinary("Settings", "KeepWatching", {1}), 0);
  struct stat info {};
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(Read(target), "[Settings]\nOverview=01\nKeepWatching=01\n");
}

}  // namespace
