// Runs a built program as a child process with its own environment, collecting what it writes to
// standard error and standard output, so a test can start the real client the way the lobby would
// and watch it end.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kavo::testing {

class ChildProcess {
 public:
  // Starts executable with args; env entries are set (an empty value unsets the variable) on top
  // of the test's own environment.
  ChildProcess(const std::string& executable, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env);
  // Kills the child if it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // Waits at most limitMs for the child to end; its exit code (128 + signal when killed), or
  // nothing when it still runs.
  std::optional<int> Wait(int limitMs);
  bool Running();
  // Everything it wrote to standard error (and to standard output) so far.
  const std::string& Stderr();
  void Kill();

 private:
  void Drain();

  pid_t pid_ = -1;
  int err_ = -1;
  std::string stderr_;
  std::optional<int> exit_;
};

}  // namespace kavo::testing
