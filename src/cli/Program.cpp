/*
 * Turns a parsed command line into a running program. AnswerWithoutRunning settles help, version
 * and bad command lines before anything is set up. Program's constructor puts its own profile
 * store and launcher into the platform services for as long as it lives. Begin then writes the
 * addressing and buffer options into the process-wide settings, sets up the signals and may start
 * the demo's devices. RunCommand hands the invocation to the broker or to the subcommand's runner.
 */
#include "cli/Program.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "cli/BrokerHook.h"
#include "cli/Signals.h"
#include "engine/EngineSettings.h"
#include "platform/system/SocketSettings.h"

namespace cli {
namespace {

// The demo's simulated devices listen on loopback.
constexpr std::uint32_t kDemoBroadcast = 0x7FFFFFFFu;  // 127.255.255.255
constexpr std::uint16_t kDemoDevicePort = 3636;

std::uint32_t AddressOf(const std::string& text) {
  in_addr a{};
  inet_pton(AF_INET, text.c_str(), &a);
  return ntohl(a.s_addr);
}

}  // namespace

// Help is checked before version, and version before an error, so "--help" with a bad option still
// prints usage with status 0.
int AnswerWithoutRunning(const Invocation& invocation, const char* version) {
  if (invocation.help) {
    std::fputs(UsageText(invocation.command).c_str(), stdout);
    return kExitOk;
  }
  if (invocation.version) {
    std::printf("lanorix %s\n", version);
    return kExitOk;
  }
  if (!invocation.error.empty()) {
    std::fprintf(stderr, "lanorix: %s (lanorix --help lists the options)\n",
                 invocation.error.c_str());
    return kExitUsage;
  }
  return -1;
}

// readlink does not end the path with a NUL, so n bytes are copied, and one byte of the buffer is
// kept spare. For example, /opt/x/bin/lanorix gives /opt/x/bin. A failed readlink, or a path with
// no slash, gives ".".
std::string ProgramDirectory() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string exe(path, static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "." : exe.substr(0, slash);
}

// m_profile and m_launcher are declared before m_installed, so they are destroyed after the
// services that point at them are taken out again.
Program::Program(const Invocation& invocation)
    : m_invocation(invocation),
      m_profile(invocation.Has("--profile") ? invocation.Value("--profile")
                                            : IniProfileStore::DefaultPath()) {
  PlatformServices services = AfxServices();
  services.profile = &m_profile;
  services.launcher = &m_launcher;
  m_installed = std::make_unique<ScopedServices>(services);
}

Program::~Program() = default;

// The demo's defaults are set first, so an explicit --broadcast or --device-port overrides them.
// With --demo --device-port 4000, the demo's devices start on 4000, because Start reads
// settings.devicePort.
bool Program::Begin() {
  EngineSettings& settings = EngineSettings::Process();
  const bool demo = m_invocation.Has("--demo");
  if (demo) {
    settings.broadcastAddress = kDemoBroadcast;
    settings.devicePort = kDemoDevicePort;
  }
  if (m_invocation.Has("--broadcast"))
    settings.broadcastAddress = AddressOf(m_invocation.Value("--broadcast"));
  if (m_invocation.Has("--device-port"))
    settings.devicePort =
        static_cast<std::uint16_t>(std::atoi(m_invocation.Value("--device-port").c_str()));
  if (m_invocation.Has("--local-port"))
    settings.localPort =
        static_cast<std::uint16_t>(std::atoi(m_invocation.Value("--local-port").c_str()));
  if (m_invocation.Has("--receive-buffer"))
    SocketSettings::Get().receiveBufferLimit =
        static_cast<std::uint32_t>(std::atoll(m_invocation.Value("--receive-buffer").c_str()));
  ExitLoopOnSignals(m_invocation.Window());
  return !demo || m_demo.Start(ProgramDirectory(), settings.devicePort);
}

// The broker is asked first. A command with no runner gives kExitUsage.
int Program::RunCommand() {
  if (WantsBroker(m_invocation)) return RunBrokerCommand(m_invocation);
  const CommandRunner run = RunnerOf(m_invocation.command);
  return run != nullptr ? run(m_invocation) : kExitUsage;
}

}  // namespace cli
