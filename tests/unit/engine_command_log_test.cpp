// The command log as a record: every line whole or absent, even when the disk fills in the
// middle of one or another program left one unfinished; every line of a run carries its id.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "command_env.h"
#include "engine/CommandLog.h"

namespace enginetest {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A file size limit this many bytes past the log's end, as a full disk would leave; the
// signal the limit raises is ignored, as the program's own writes see a short write.
class SizeLimit {
 public:
  explicit SizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~SizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = nullptr;
};

TEST(CommandLogRecord, ALineCutShortByAFullDiskIsTakenBack) {
  commandtest::ScratchDir dir;
  CommandLog log(dir.Path() + "/commands.jsonl");
  ASSERT_TRUE(log.Began("apply one.csv"));
  const std::string first = Read(log.Path());
  {
    SizeLimit limit(first.size() + 20);  // room for part of the next line only
    EXPECT_FALSE(log.Began("apply two.csv"));
  }
  EXPECT_FALSE(log.Error().empty());
  EXPECT_EQ(Read(log.Path()), first) << "the part that was written is gone again";
  ASSERT_TRUE(log.Began("apply three.csv"));
  const std::vector<std::string> lines = Lines(Read(log.Path()));
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.front(), '{');
    EXPECT_EQ(line.back(), '}');
  }
}

TEST(CommandLogRecord, ALineAnotherProgramLeftUnfinishedIsEndedFirst) {
  commandtest::ScratchDir dir;
  const std::string path = dir.Path() + "/commands.jsonl";
  std::ofstream(path) << "{\"time\":\"2026-";
  CommandLog log(path);
  ASSERT_TRUE(log.Began("reset 10.0.0.5"));
  const std::vector<std::string> lines = Lines(Read(path));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "{\"time\":\"2026-");
  EXPECT_EQ(lines[1].rfind("{\"time\":", 0), 0u) << lines[1];
}

TEST(CommandLogRecord, EachRunHasItsIdOnEveryLine) {
  commandtest::ScratchDir dir;
  CommandLog one(dir.Path() + "/commands.jsonl");
  CommandLog two(dir.Path() + "/commands.jsonl");
  EXPECT_EQ(one.RunId().size(), 16u);
  EXPECT_NE(one.RunId(), two.RunId());
  ASSERT_TRUE(one.Began("set-ip 10.0.0.5"));
  ASSERT_TRUE(one.RefusedRun("2 devices answer for 10.0.0.5"));
  ASSERT_TRUE(two.Began("reset 10.0.0.6"));
  const std::vector<std::string> lines = Lines(Read(one.Path()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"run\":\"" + one.RunId() + "\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"run\":\"" + one.RunId() + "\",\"event\":\"refused\""),
            std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find("\"run\":\"" + two.RunId() + "\""), std::string::npos) << lines[2];
}

}  // namespace
}  // namespace enginetest
