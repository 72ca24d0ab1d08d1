// Helper programs that a run starts and waits for, such as the engraver:
// each is listed while it runs, so that an interrupted run can end it (see
// Interrupts). A helper starts with the interrupts and a broken pipe back
// at their defaults, whatever the program does with them, and with its
// output and errors in a log file. Not built for Windows, where the
// program starts no helper.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hostprogram {

// Running a helper program to its end.
class ChildProcess {
 public:
  // Runs command (the program, found on the PATH, and its arguments) with
  // its output and errors written to log, and returns its exit status, -1
  // when a signal ended it. A helper that an interrupt ended ends the run
  // as interrupted (Interrupts::Stop). Throws a ProgramError when the
  // program cannot be started.
  static int Run(const std::vector<std::string>& command, const std::filesystem::path& log);

  // Ends every helper that runs now and waits until it has ended, and keeps
  // the list locked for good, so that no helper starts after: for a run
  // that is interrupted.
  static void EndAll();
};

}  // namespace hostprogram
