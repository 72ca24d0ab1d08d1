// Runs other programs for the tests' second readers, several at a time.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace hostprogram {

// A program run with its standard output and error into one log file.
class ProgramRuns {
 public:
  struct Command {
    std::vector<std::string> arguments;    // the program (looked up on the PATH) first
    std::vector<std::string> environment;  // NAME=VALUE set on top of this process's
    std::filesystem::path log;
  };

  struct Outcome {
    bool started = false;
    bool timedOut = false;
    int exitStatus = -1;  // when it exited
    int signal = 0;       // when a signal ended it

    bool Succeeded() const { return started && !timedOut && signal == 0 && exitStatus == 0; }
    // "exit status 1", "signal 11 (Segmentation fault)", "no end within its time",
    // "not started".
    std::string Text() const;
  };

  // Runs every command, as many at once as the machine has cores, each
  // ended when it runs past the limit; the outcomes in the commands' order.
  static std::vector<Outcome> RunAll(const std::vector<Command>& commands,
                                     std::chrono::seconds limit);

  // The program's path on the PATH; empty when it is not there.
  static std::filesystem::path OnPath(const std::string& program);

 private:
  static Outcome Run(const Command& command, std::chrono::seconds limit);
  static Outcome Wait(int process, std::chrono::seconds limit);
};

}  // namespace hostprogram
