// The host program's entry: one run of HostProgram on the process's own
// command line, output and host, with no exception let through;
// `tonvex-host serve ...` runs the studio where it is built.
#include <iostream>
#include <string>

#include "hostprogram/program/HostProgram.h"
#include "hostprogram/program/ProgramGuard.h"
#include "simhost/Host.h"
#ifdef ZT_WITH_STUDIO
#include "hostprogram/studio/ServeCommand.h"
#endif

int main(int argc, char** argv) {
  return hostprogram::ProgramGuard::Run(
      [&] {
#ifdef ZT_WITH_STUDIO
        if (argc > 1 && std::string(argv[1]) == "serve") {
          return hostprogram::ServeCommand(sim::TheHost(), std::cout, std::cerr)
              .Run(argc - 1, argv + 1);
        }
#endif
        return hostprogram::HostProgram(sim::TheHost(), std::cout, std::cerr).Run(argc, argv);
      },
      std::cerr);
}
