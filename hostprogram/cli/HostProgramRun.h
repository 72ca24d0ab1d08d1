// For tests: one in-process run of the host program on the process's
// simulated host, with the module the build made, and what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "hostprogram/cli/HostProgram.h"
#include "simhost/Host.h"

namespace hostprogram {

// The exit status and output of one run.
struct HostProgramRun {
  int status = -1;
  std::string out;
  std::string err;

  // Runs the program with the arguments after the program's name.
  static HostProgramRun With(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"tonvex-host"};
    for (const auto& argument : arguments) argv.push_back(argument.c_str());
    std::ostringstream out;
    std::ostringstream err;
    HostProgramRun run;
    run.status =
        HostProgram(sim::TheHost(), out, err).Run(static_cast<int>(argv.size()), argv.data());
    run.out = out.str();
    run.err = err.str();
    return run;
  }
};

}  // namespace hostprogram
