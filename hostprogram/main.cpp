// The host program's entry: one run of HostProgram on the process's own
// command line, output and host, with no exception let through;
// `tonvex-host serve ...` runs the studio where it is built. A closed
// standard output (the output piped into a program that stops reading) is a
// failed write the program handles, not a signal that ends it before its
// results are written. Once the run is done and its output flushed, the
// process ends at once: the system takes back a large score's memory in one
// piece, where freeing the document and the host's frames one by one would
// keep the user waiting. An interrupt (Ctrl+C, SIGTERM, SIGHUP) ends a run
// on a score file with every temporary file removed (see Interrupts).
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "hostprogram/cli/HostProgram.h"
#include "hostprogram/cli/ProgramGuard.h"
#include "hostprogram/common/Interrupts.h"
#include "simhost/Host.h"
#ifdef ZT_WITH_STUDIO
#include "hostprogram/studio/ServeCommand.h"
#endif

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>

#include <csignal>
#endif

namespace {

bool ErrorsOnTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  std::signal(SIGPIPE, SIG_IGN);
  return isatty(STDERR_FILENO) != 0;
#endif
}

// The studio keeps its own Ctrl+C, which ends it where it stands; every
// other run catches the interrupts once its command line is read, before
// any thread starts.
int RunProgram(int argc, char** argv) {
  const bool terminal = ErrorsOnTerminal();
  hostprogram::HostProgram program(sim::TheHost(), std::cout, std::cerr);
  program.ErrorsOnTerminal(terminal);
#ifdef ZT_WITH_STUDIO
  program.Serves([](const hostprogram::ServeOptions& options) {
    return hostprogram::ServeCommand(sim::TheHost(), std::cout, std::cerr).Run(options);
  });
#endif
  program.CatchInterrupts();
  return program.Run(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  const int status =
      hostprogram::ProgramGuard::Run([&] { return RunProgram(argc, argv); }, std::cerr);
  std::cout.flush();
  std::cerr.flush();
  hostprogram::Interrupts::Exit(status);
}
