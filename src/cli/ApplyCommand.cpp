// lanorix apply PLAN.csv: the plan read and checked as a whole before the network is asked
// anything; a line that cannot be read refuses it (status 65) without a discovery.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

// What the messages call the plan's source: "-" is standard input.
std::string PlanName(const std::string& path) {
  return path == "-" ? "standard input" : path;
}

// Appends, growing bytes into a new buffer and wiping the old one: a plan may hold passwords,
// and a string that grows by itself leaves its old buffers unwiped.
void AppendWiping(std::string& bytes, const char* more, std::size_t n) {
  if (bytes.size() + n > bytes.capacity()) {
    std::string grown;
    grown.reserve(std::max(bytes.capacity() * 2, bytes.size() + n));
    grown.assign(bytes);
    SecureWipe(bytes);
    bytes.swap(grown);
  }
  bytes.append(more, n);
}

// The file's bytes ("-": standard input's, to its end); false with errno's text when it cannot
// be read (or is far too large).
bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
  const int fd = path == "-" ? ::dup(STDIN_FILENO) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  bool good = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      good = false;
      break;
    }
    if (n == 0) break;
    AppendWiping(bytes, buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kLargestPlan) {
      error = "larger than 16 MiB: not a plan";
      good = false;
      break;
    }
  }
  SecureWipe(buffer, sizeof buffer);
  ::close(fd);
  return good;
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
  std::string Source() const override { return PlanName(m_invocation.operands.front()); }
  bool EveryLineHasItsPassword() const override {
    for (const PlanEntry& entry : m_plan.entries)
      if (!entry.password) return false;
    return true;
  }

 private:
  PlanText m_plan;
};

}  // namespace

int RunApply(const Invocation& invocation) {
  const std::string& path = invocation.operands.front();
  const std::string name = PlanName(path);
  QuietTerminalForPassword(invocation);
  // A plan may hold passwords.
  KeepSecretsOutOfCoreDumps();
  std::string bytes;
  std::string error;
  if (!ReadFile(path, bytes, error)) {
    SecureWipe(bytes);
    std::fprintf(stderr, "lanorix: %s cannot be read: %s\n", name.c_str(), error.c_str());
    return kExitCannotRun;
  }
  PlanText plan = ReadPlan(bytes);
  SecureWipe(bytes);
  if (!plan.Ok()) {
    for (const std::string& e : plan.errors)
      std::fprintf(stderr, "lanorix: %s: %s\n", name.c_str(), Neutralised(e).c_str());
    std::fprintf(stderr, "lanorix: refused: nothing was sent\n");
    return kExitRefused;
  }
  if (plan.hasPasswordColumn && path != "-")
    if (const std::string warning = ReadableByOthersWarning(path); !warning.empty())
      std::fprintf(stderr, "lanorix: warning: %s\n", Neutralised(warning).c_str());
  ApplySession session(invocation, std::move(plan));
  return session.Run();
}

}  // namespace cli
