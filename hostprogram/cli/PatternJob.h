// One run of a pattern command as a user makes it in the notation program:
// select the source and choose SET SOURCE, select the destination and choose
// the command. The job prints the source passage, the destination before and
// after (the grids can be left out), which cells of the document changed,
// and why: the host program's own explanation of what the command met,
// read from the document before the module runs. The module's alerts
// appear where they come, through the host's alert listener.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "hostprogram/common/PatternCommands.h"
#include "hostprogram/explain/Explanation.h"
#include "hostprogram/explain/ExplanationText.h"
#include "hostprogram/run/ModuleCommands.h"
#include "hostprogram/run/OpenedScore.h"
#include "hostprogram/run/Passage.h"
#include "hostprogram/run/Progress.h"
#include "hostprogram/session/HostSession.h"
#include "simhost/CellAddress.h"
#include "simhost/Host.h"

namespace hostprogram {

// Runs pattern commands on the host's document through an open session of
// that host.
class PatternJob {
 public:
  // What one run came to.
  struct Result {
    // The command's answer: nonzero when it ran, 0 when the module refused
    // (with an alert) or the command was disabled after SET SOURCE.
    int16_t answer = 0;
    bool disabled = false;
    std::vector<sim::CellAddress> changed;
    Explanation explanation;
    std::vector<std::string> why;  // the explanation in words
  };

  PatternJob(sim::Host& host, HostSession& session, const ModuleCommands& commands,
             std::ostream& out, Progress& progress)
      : host_(host), session_(session), commands_(commands), out_(out), progress_(progress) {}

  void ShowGrids(bool shown) { grids_ = shown; }

  Result Run(const OpenedScore& score, const Passage& source, const Passage& destination,
             PatternCommand command);

  // How explanations name the staves, measures and lengths of score.
  static ExplanationText::Labels LabelsOf(const OpenedScore& score);

 private:
  void PrintGrid(const OpenedScore& score, const Passage& passage) const;
  // What the host's own checks of the module's frame calls found since
  // known problems were counted.
  void PrintHostProblems(size_t known) const;
  void PrintAddedSigns(const std::vector<std::string>& places) const;
  void PrintWhy(const std::vector<std::string>& why) const;

  sim::Host& host_;
  HostSession& session_;
  const ModuleCommands& commands_;
  std::ostream& out_;
  Progress& progress_;
  bool grids_ = true;
};

}  // namespace hostprogram
