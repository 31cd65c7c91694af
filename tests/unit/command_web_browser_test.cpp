// Web Browser: the browser started once per selected row, in index order, with the row's IP
// address as its only argument, without a shell; nothing at all when there is no browser.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "command_env.h"
#include "command_fixture.h"
#include "platform/posix/ProgramLauncherPosix.h"
#include "res/ResourceIds.h"

namespace commandtest {
namespace {

// Fake launcher: it counts lookups, returns browser as the one found (empty means none), and
// records each start without running anything.
class RecordingLauncher final : public ProgramLauncher {
 public:
  std::string browser = "/usr/bin/web";
  int lookups = 0;
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  std::string FindWebBrowser() override {
    ++lookups;
    return browser;
  }
  bool Start(const std::string& program, const std::vector<std::string>& args) override {
    started.emplace_back(program, args);
    return true;
  }
};

class WebBrowser : public CommandTest {
 protected:
  void SetUp() override { CommandTest::SetUp(); }
  RecordingLauncher launcher;
  // Installs the recording launcher as the platform launcher for the fixture's lifetime.
  ScopedServices launcherInstalled{&PlatformServices::launcher, &launcher};
};

// The rows are selected as 2, 0, 1, but the browser starts in index order, and the browser is
// looked up once for the whole command.
TEST_F(WebBrowser, StartsTheBrowserOncePerSelectedRowInIndexOrderWithTheAddressOnly) {
  AddRows({kLab1, kLab2, kLab3});
  Select({2, 0, 1});
  Run(ID_WEB_BROWSER);
  EXPECT_EQ(launcher.lookups, 1) << "found once, before any row";
  using Start = std::pair<std::string, std::vector<std::string>>;
  EXPECT_EQ(launcher.started, (std::vector<Start>{{"/usr/bin/web", {"10.0.0.5"}},
                                                  {"/usr/bin/web", {"10.0.0.6"}},
                                                  {"/usr/bin/web", {"10.0.0.7"}}}));
  EXPECT_TRUE(modal.Prompts().empty());
  EXPECT_TRUE(network.Sent().empty());
  EXPECT_EQ(Rows(), 3) << "the list is not touched";
  EXPECT_FALSE(RescanRunning());
}

// An empty browser path means no browser: no start, and no message either.
TEST_F(WebBrowser, NoBrowserStartsNothingAndShowsNothing) {
  AddRows({kLab1});
  Select({0});
  launcher.browser.clear();
  Run(ID_WEB_BROWSER);
  EXPECT_TRUE(launcher.started.empty());
  EXPECT_TRUE(modal.Prompts().empty());
}

// With no launcher installed, the command behaves as if there were no browser and shows no prompt.
TEST_F(WebBrowser, NoLauncherAtAllIsNoBrowser) {
  AddRows({kLab1});
  Select({0});
  ScopedServices noLauncher(&PlatformServices::launcher, nullptr);
  Run(ID_WEB_BROWSER);
  EXPECT_TRUE(modal.Prompts().empty());
}

// The real launcher with $BROWSER pointing at a script that logs how it was started.
class WebBrowserStarted : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ASSERT_FALSE(scratch.Path().empty());
    IsolateDesktop(env, scratch);
    log = scratch.Path() + "/started.log";
  }

  // A script at relative that appends "argc|args|stdin|stdout|fd 57" to the log.
  std::string Browser(const std::string& relative) {
    return scratch.Write(relative,
                         "#!/bin/sh\n"
                         "fd57=closed; [ -e /proc/$$/fd/57 ] && fd57=open\n"
                         "printf '%s|%s|%s|%s|%s\\n' \"$#\" \"$*\" \"$(readlink /proc/$$/fd/0)\" "
                         "\"$(readlink /proc/$$/fd/1)\" \"$fd57\" >>'" +
                             log + "'\n",
                         true);
  }
  // The log's lines once it has count of them (each program runs on its own time), checked
  // for a moment longer that no more come.
  std::vector<std::string> Started(std::size_t count) {
    std::vector<std::string> lines;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      lines.clear();
      std::ifstream in(log);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ifstream in(log);
    lines.clear();
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  ScratchDir scratch;
  ScopedEnv env;
  std::string log;
  // Built with a lookup that yields an empty string; in the isolated environment with no $BROWSER,
  // FindWebBrowser returns empty.
  ProgramLauncherPosix posix{[] { return std::string(); }};
  ScopedServices launcherInstalled{&PlatformServices::launcher, &posix};
};

TEST_F(WebBrowserStarted, ThreeSelectedRowsStartTheBrowserThreeTimesDetached) {
  // Only the first entry of the colon-separated $BROWSER list runs; /usr/bin/other would leave no
  // lines in the log.
  env.Set("BROWSER", Browser("bin/browser") + ":/usr/bin/other");
  // A descriptor of ours without close-on-exec must not reach the browser.
  const int stray = open("/dev/null", O_RDONLY);
  ASSERT_GE(stray, 0);
  ASSERT_EQ(dup2(stray, 57), 57);
  close(stray);
  AddRows({kLab1, kLab2, kLab3});
  Select({0, 1, 2});
  Run(ID_WEB_BROWSER);
  close(57);
  // Each start got exactly one argument, the IP address, with stdin and stdout on /dev/null.
  EXPECT_EQ(Started(3), (std::vector<std::string>{"1|10.0.0.5|/dev/null|/dev/null|closed",
                                                  "1|10.0.0.6|/dev/null|/dev/null|closed",
                                                  "1|10.0.0.7|/dev/null|/dev/null|closed"}));
  errno = 0;
  // ECHILD from waitpid(-1) means no child process is left, so each browser was started detached.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child of ours is left to reap";
  EXPECT_EQ(errno, ECHILD);
  EXPECT_TRUE(modal.Prompts().empty());
}

TEST_F(WebBrowserStarted, APathWithSpacesAndQuotesStartsExactlyThatProgram) {
  // The path contains quotes, a semicolon and $(...); if a shell parsed it, touch would create the
  // pwned files.
  const std::string program = Browser("web dir/it's \"the\" browser; touch pwned $(touch pwned2)");
  env.Set("BROWSER", program);
  const std::string here = std::filesystem::current_path().string();
  // Moving into the scratch directory makes any stray touch land where the checks below look.
  ASSERT_EQ(chdir(scratch.Path().c_str()), 0);
  // The address text carries "; touch pwned3", yet it must reach the browser as one literal
  // argument.
  AddHandMadeRows({Device{"Odd", "10.0.0.5; touch pwned3", "", "", "00-00-00-00-00-01", ""}});
  Select({0});
  Run(ID_WEB_BROWSER);
  const auto lines = Started(1);
  ASSERT_EQ(chdir(here.c_str()), 0);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"1|10.0.0.5; touch pwned3|/dev/null|/dev/null|closed"}));
  for (const char* name : {"pwned", "pwned2", "pwned3"})
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() + "/" + name)) << "a shell ran " << name;
}

TEST_F(WebBrowserStarted, NoBrowserFoundStartsNothingAndShowsNothing) {
  AddRows({kLab1});
  Select({0});
  ASSERT_EQ(posix.FindWebBrowser(), "");
  Run(ID_WEB_BROWSER);
  EXPECT_TRUE(Started(0).empty());
  EXPECT_TRUE(modal.Prompts().empty());
}

// Start returns false for a file without execute permission, a missing path, an unknown bare name,
// an empty name and a script whose interpreter does not exist; it returns true only for the
// runnable script.
TEST_F(WebBrowserStarted, AProgramThatCannotBeFoundOrRunIsNotStarted) {
  const std::string plain = scratch.Write("bin/not-executable", "#!/bin/sh\nexit 0\n");
  EXPECT_FALSE(posix.Start(plain, {"10.0.0.5"}));
  EXPECT_FALSE(posix.Start(scratch.Path() + "/bin/missing", {"10.0.0.5"}));
  EXPECT_FALSE(posix.Start("lanorix-no-such-program-here", {"10.0.0.5"}));
  EXPECT_FALSE(posix.Start("", {"10.0.0.5"}));
  const std::string broken = scratch.Write("bin/broken", "#!/no/such/interpreter\n", true);
  EXPECT_FALSE(posix.Start(broken, {"10.0.0.5"})) << "exec failed";
  EXPECT_TRUE(posix.Start(Browser("bin/browser"), {"10.0.0.5"}));
  EXPECT_EQ(Started(1).size(), 1u);
}

// A bare name is searched along PATH in order; the missing first directory is skipped and the
// script is found in scratch/bin.
TEST_F(WebBrowserStarted, ABareProgramNameIsLookedUpOnPath) {
  Browser("bin/lanorix-test-browser");
  env.Set("PATH", scratch.Path() + "/nothing-here:" + scratch.Path() + "/bin:/usr/bin:/bin");
  env.Set("BROWSER", "lanorix-test-browser");
  AddRows({kLab2});
  Select({0});
  Run(ID_WEB_BROWSER);
  EXPECT_EQ(Started(1), (std::vector<std::string>{"1|10.0.0.6|/dev/null|/dev/null|closed"}));
}

// RunForOutput passes its arguments unchanged, so "$(x)" is printed literally; a missing program
// yields "", and "sleep 3600" is killed after 200 ms and yields "".
TEST(ProgramOutput, IsReadWithoutAShellAndAProgramThatHangsIsKilledAtTheTimeout) {
  EXPECT_EQ(ProgramLauncherPosix::RunForOutput("printf", {"%s|%s\\n", "a b", "$(x)"}, 3000),
            "a b|$(x)\n");
  EXPECT_EQ(ProgramLauncherPosix::RunForOutput("lanorix-no-such-program-here", {}, 3000), "");
  // Waited out instead of killed, this would hold the test for an hour: the runner's timeout.
  EXPECT_EQ(ProgramLauncherPosix::RunForOutput("sleep", {"3600"}, 200), "");
  errno = 0;
  // No child left means the killed program was also reaped.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "the killed program was not reaped";
}

// The default lookup runs "xdg-mime query default x-scheme-handler/http" and reads the named
// desktop file's Exec line; the quoted program path loses its quotes and the %u field code is
// dropped, leaving "/opt/the web".
TEST(ProgramOutput, TheDefaultLookupAsksXdgMimeForTheHttpHandler) {
  ScratchDir scratch;
  ScopedEnv env;
  IsolateDesktop(env, scratch);
  scratch.Write("bin/xdg-mime",
                "#!/bin/sh\n"
                "[ \"$*\" = 'query default x-scheme-handler/http' ] && echo web.desktop\n",
                true);
  scratch.Write("data/applications/web.desktop", "[Desktop Entry]\nExec=\"/opt/the web\" %u\n");
  env.Set("PATH", scratch.Path() + "/bin:/usr/bin:/bin");
  EXPECT_EQ(ProgramLauncherPosix().FindWebBrowser(), "/opt/the web");
}

}  // namespace
}  // namespace commandtest
