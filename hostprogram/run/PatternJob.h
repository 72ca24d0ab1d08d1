// One run of a pattern command as a user makes it in the notation program,
// told as the command line tells it: select the source and choose SET
// SOURCE, select the destination and choose the command (see ScoreRun).
// The job prints the source passage, the destination before and after (the
// grids can be left out), the module's alerts where they come (where asked
// for), which cells of the document changed, and why: the host program's
// own explanation of what the command met, read from the document before
// the module runs. The command line prints it on its output; the studio
// keeps it as the run's transcript.
#pragma once

#include <cstdint>
#include <ostream>

#include "hostprogram/common/PatternCommands.h"
#include "hostprogram/run/OpenedScore.h"
#include "hostprogram/run/Passage.h"
#include "hostprogram/run/Progress.h"
#include "hostprogram/run/RunOutcome.h"
#include "hostprogram/run/ScoreRun.h"

namespace hostprogram {

// Runs pattern commands through a run of the module, printing as it goes.
class PatternJob {
 public:
  // What one run came to.
  struct Result {
    SourceOutcome source;
    CommandPlan plan;
    // Left as it is (answer 0) where the command was disabled.
    CommandOutcome outcome;

    int16_t Answer() const { return outcome.answer; }
  };

  // run, out and progress are the caller's and outlive the job.
  PatternJob(ScoreRun& run, std::ostream& out, Progress& progress)
      : run_(run), out_(out), progress_(progress) {}

  void ShowGrids(bool shown) { grids_ = shown; }
  // Prints the module's alerts as the host's message box would show them,
  // "<title>: <text>", where they come.
  void ShowAlerts(bool shown) { alerts_ = shown; }
  // The outcome lists every changed entry with its notes before and after.
  void ListEntries(bool listed) { entries_ = listed; }

  Result Run(const OpenedScore& score, const Passage& source, const Passage& destination,
             PatternCommand command);

 private:
  void PrintGrid(const OpenedScore& score, const Passage& passage) const;
  void PrintAlerts(const std::vector<sim::Alert>& alerts) const;
  void PrintHostProblems(const std::vector<std::string>& problems) const;
  void PrintAddedSigns(const std::vector<std::string>& places) const;
  void PrintWhy(const std::vector<std::string>& why) const;

  ScoreRun& run_;
  std::ostream& out_;
  Progress& progress_;
  bool grids_ = true;
  bool alerts_ = false;
  bool entries_ = false;
};

}  // namespace hostprogram
