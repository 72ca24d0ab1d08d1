// One run of a pattern command as a user makes it in the notation program:
// select the source and choose SET SOURCE, select the destination and choose
// the command. The job prints the source passage, the destination before and
// after, and which cells of the document changed; the module's alerts appear where they come,
// through the host's alert listener.
#pragma once

#include <cstdint>
#include <ostream>

#include "hostprogram/program/ModuleCommands.h"
#include "hostprogram/program/OpenedScore.h"
#include "hostprogram/program/Passage.h"
#include "hostprogram/program/PatternCommands.h"
#include "hostprogram/score/Score.h"
#include "hostprogram/session/HostSession.h"
#include "simhost/Host.h"

namespace hostprogram {

// Runs pattern commands on the host's document through an open session of
// that host.
class PatternJob {
 public:
  PatternJob(sim::Host& host, HostSession& session, const ModuleCommands& commands,
             std::ostream& out)
      : host_(host), session_(session), commands_(commands), out_(out) {}

  // The command's answer: nonzero when it ran, 0 when the module refused
  // (with an alert) or the command was disabled after SET SOURCE.
  int16_t Run(const OpenedScore& score, const Passage& source, const Passage& destination,
              PatternCommand command);

 private:
  void PrintGrid(const OpenedScore& score, const Passage& passage) const;
  // What the host's own checks of the module's frame calls found since
  // known problems were counted.
  void PrintHostProblems(size_t known) const;
  // Every cell of the document that the command changed, wherever it is.
  void PrintChanges(const OpenedScore& score, const Score& before, const Score& after) const;

  sim::Host& host_;
  HostSession& session_;
  const ModuleCommands& commands_;
  std::ostream& out_;
};

}  // namespace hostprogram
