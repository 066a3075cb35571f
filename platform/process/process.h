// The application facilities the system's code expects of its run time: the command line, the
// program folder, the previous-instance test, the random generator and ending the program at once.
// One Process object holds them (the Client owns it, tests make their own), so nothing here is a
// process-wide variable and a test can set the command line and the folder it wants.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/process/vb_random.h"

namespace kavo {

// The folder of the running executable, absolute and without a trailing "/" (but "/" itself), read
// from /proc/self/exe however long it is; nothing, errno telling why, when it cannot be read.
std::optional<std::string> ExecutableFolder();

// Thrown by EndNow in test mode: the test sees where the program would have ended. It derives from
// nothing (no RuntimeError, no std::exception), so no error handler of the system catches it.
struct ProgramEnded {
  int exitCode = 0;
};

// Overwrites the text of every argument after the program's name, in place: the arguments stay in
// the process's memory, where any user's process list reads them, and the lobby's line carries the
// login key and the proxy password. The command line must have been taken before.
void BlankArgumentMemory(std::span<char* const> argv);

class Process {
 public:
  // The real program: the command line from argv[1..], the folder of the executable, EndNow ends
  // the process. name names the previous-instance lock ("instance-<name>.lock").
  Process(std::string name, int argc, const char* const* argv);
  // Tests: an empty command line, the folder of the test executable, EndNow throws ProgramEnded.
  static Process ForTests(std::string name);

  ~Process();
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // The arguments after the program's name, joined by single blanks, as the original platform hands
  // the command line over.
  const std::string& Command() const { return command_; }
  void SetCommand(std::string command) { command_ = std::move(command); }

  // The folder of the executable, without a trailing "/" (App.Path).
  const std::string& AppPath() const { return appPath_; }
  // Sets App.Path and the program folder both (tests give a client a folder of their own).
  void SetAppPath(std::string path) {
    programFolder_ = path;
    appPath_ = std::move(path);
  }
  // The folder of the executable, and nothing when it is not known: never the working directory,
  // so nothing that is loaded or run from the program folder can be planted there.
  const std::optional<std::string>& ProgramFolder() const { return programFolder_; }

  const std::string& Name() const { return name_; }

  // True when another running copy holds the lock file <runtime folder>/instance-<name>.lock. The
  // first call takes the lock when it is free and keeps it for the life of this object; later calls
  // repeat the first answer. False when the runtime folder is refused (no test is possible then).
  bool PrevInstance();

  // The run time's random generator (Rnd, Randomize), seedable through Random().
  double Rnd() { return random_.Rnd(); }
  void Randomize(double number) { random_.Randomize(number); }
  VbRandom& Random() { return random_; }

  // Ends the program at once, without unloading anything (the run time's End): std::_Exit(exitCode),
  // after flushing the standard streams. In test mode it throws ProgramEnded{exitCode} instead.
  [[noreturn]] void EndNow(int exitCode = 0);
  void SetEndThrows(bool throws) { endThrows_ = throws; }
  bool EndThrows() const { return endThrows_; }

 private:
  Process(std::string name, std::string command, bool endThrows);
  void ReleaseLock();

  std::string name_;
  std::string command_;
  std::string appPath_;
  std::optional<std::string> programFolder_;
  bool endThrows_ = false;
  VbRandom random_;
  bool instanceTested_ = false;
  bool prevInstance_ = false;
  int lockFd_ = -1;
};

}  // namespace kavo
