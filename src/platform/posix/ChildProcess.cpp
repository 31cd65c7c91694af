/*
 * Runs a helper program with fork and execv, with its standard output going into a pipe that this
 * process reads. ReadLine collects the output in a buffer and hands it out one line at a time.
 * Stop, which the destructor also calls, sends SIGTERM, waits out a grace period, then kills and
 * reaps the child and closes the pipe.
 */
#include "platform/posix/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace {

long long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // A monotonic clock keeps the deadlines unaffected by changes to the wall clock.
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

ChildProcess::~ChildProcess() {
  Stop();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args) {
  if (m_pid > 0) return false;
  int out[2];
  // With O_CLOEXEC neither pipe end survives exec; dup2 clears the flag on the child's new
  // standard output only.
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  // argv is built before fork so that the child allocates nothing before exec.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The parent's pid is taken before fork so the child can detect that its parent ended before the
  // death signal was armed.
  const pid_t parent = getpid();

  const pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    return false;
  }
  if (pid == 0) {
    // Between fork and exec: async-signal-safe calls only.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);  // we are gone already
    sigset_t none;
    sigemptyset(&none);
    // exec keeps the signal mask, so the mask is emptied for the program.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    dup2(out[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, STDIN_FILENO);
    execv(program.c_str(), argv.data());
    // A failed exec still lets Start return true; the parent then sees the output close, and
    // ReadLine answers Exited.
    _exit(127);
  }
  // The parent must close its copy of the write end, or the pipe would never report end of file.
  close(out[1]);
  m_pid = pid;
  m_output = out[0];
  return true;
}

ChildProcess::Wait ChildProcess::ReadLine(std::string& line, int timeoutMs) {
  const long long end = NowMs() + timeoutMs;
  for (;;) {
    if (const std::size_t nl = m_buffer.find('\n'); nl != std::string::npos) {
      line = m_buffer.substr(0, nl);
      m_buffer.erase(0, nl + 1);
      return Wait::Line;
    }
    if (m_output < 0) return Wait::Exited;
    const long long left = end - NowMs();
    if (left <= 0) return Wait::TimedOut;
    pollfd p{m_output, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) return Wait::Exited;
    // An interrupted or empty poll loops back, and the deadline is checked again.
    if (ready <= 0) continue;
    char chunk[256];
    const ssize_t n = read(m_output, chunk, sizeof chunk);
    if (n > 0) {
      m_buffer.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      close(m_output);
      m_output = -1;
    }
  }
}

bool ChildProcess::Running() {
  if (m_pid <= 0) return false;
  int status = 0;
  // Reaps the child when it has ended, so the pid is never signalled again.
  if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
    m_pid = -1;
    return false;
  }
  return true;
}

void ChildProcess::Stop(int graceMs) {
  if (Running()) {
    kill(m_pid, SIGTERM);
    const long long end = NowMs() + graceMs;
    while (Running() && NowMs() < end) {
      timespec pause{0, 20 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
      m_pid = -1;
    }
  }
  if (m_output >= 0) close(m_output);
  m_output = -1;
}
