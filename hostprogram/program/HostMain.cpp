// The host program's entry: one run of HostProgram on the process's own
// command line, output and host, with no exception let through.
#include <iostream>

#include "hostprogram/program/HostProgram.h"
#include "hostprogram/program/ProgramGuard.h"
#include "simhost/Host.h"

int main(int argc, char** argv) {
  return hostprogram::ProgramGuard::Run(
      [&] {
        return hostprogram::HostProgram(sim::TheHost(), std::cout, std::cerr).Run(argc, argv);
      },
      std::cerr);
}
