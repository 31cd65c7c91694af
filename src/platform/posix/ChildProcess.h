// A helper program that this one starts and owns (the demo's device simulator): it shares our
// standard error, we read its standard output, and it ends with us, however we end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess final {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts program (a path) with args; false when it cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& args);

  enum class Wait { Line, Exited, TimedOut };
  // Waits at most timeoutMs for a whole line on the program's standard output, which goes to
  // line; Exited when the program ended (or closed its output) first.
  Wait ReadLine(std::string& line, int timeoutMs);
  bool Running();
  // Asks it to end (SIGTERM), and kills it when it has not after graceMs.
  void Stop(int graceMs = 2000);

 private:
  pid_t m_pid = -1;
  int m_output = -1;
  std::string m_buffer;
};
