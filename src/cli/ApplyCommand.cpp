// lanorix apply PLAN.csv: the plan read and checked as a whole before the network is asked
// anything; a line that cannot be read refuses it (status 65) without a discovery.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/ChangeSession.h"
#include "cli/PasswordInput.h"
#include "cli/Subcommands.h"
#include "engine/PlanReader.h"
#include "platform/system/SecretProcess.h"
#include "text/RecordWriter.h"

namespace cli {
namespace {

constexpr std::size_t kLargestPlan = 16 * 1024 * 1024;

// The file's bytes; false with errno's text when it cannot be read (or is far too large).
bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kLargestPlan) {
      error = "larger than 16 MiB: not a plan";
      ::close(fd);
      return false;
    }
  }
  SecureWipe(buffer, sizeof buffer);
  ::close(fd);
  return true;
}

class ApplySession final : public ChangeSession {
 public:
  ApplySession(const Invocation& invocation, PlanText plan)
      : ChangeSession(invocation, true), m_plan(std::move(plan)) {}

 protected:
  Made MakePlan(const DeviceEngine& engine) override {
    Made made;
    made.check = CheckPlan(m_plan.entries, engine);
    return made;
  }
  std::string Source() const override { return m_invocation.operands.front(); }

 private:
  PlanText m_plan;
};

}  // namespace

int RunApply(const Invocation& invocation) {
  const std::string& path = invocation.operands.front();
  // A plan may hold passwords.
  KeepSecretsOutOfCoreDumps();
  std::string bytes;
  std::string error;
  if (!ReadFile(path, bytes, error)) {
    SecureWipe(bytes);
    std::fprintf(stderr, "lanorix: %s cannot be read: %s\n", path.c_str(), error.c_str());
    return kExitCannotRun;
  }
  PlanText plan = ReadPlan(bytes);
  SecureWipe(bytes);
  if (!plan.Ok()) {
    for (const std::string& e : plan.errors)
      std::fprintf(stderr, "lanorix: %s: %s\n", path.c_str(), Neutralised(e).c_str());
    std::fprintf(stderr, "lanorix: refused: nothing was sent\n");
    return kExitRefused;
  }
  if (plan.hasPasswordColumn)
    if (const std::string warning = ReadableByOthersWarning(path); !warning.empty())
      std::fprintf(stderr, "lanorix: warning: %s\n", Neutralised(warning).c_str());
  ApplySession session(invocation, std::move(plan));
  return session.Run();
}

}  // namespace cli
