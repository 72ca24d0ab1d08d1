// The host program's list of a module's commands: one line per command with
// its name, menu path, menu state and flags word, and a line for every way in
// which the module's two kinds of command record disagree.
#pragma once

#include <ostream>
#include <vector>

#include "hostprogram/session/HostSession.h"
#include "simhost/CommandInfo.h"

namespace hostprogram {

// Prints the commands a session lists.
class CommandListing {
 public:
  // commands are what session listed.
  static void Print(const HostSession& session, const std::vector<sim::CommandInfo>& commands,
                    std::ostream& out);
};

}  // namespace hostprogram
