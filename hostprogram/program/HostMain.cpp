// The host program's entry: one run of HostProgram on the process's own
// command line, output and host. A closed standard output (the output piped
// into a program that stops reading) is a failed write the program handles,
// not a signal that ends it before its results are written. Once the run is
// done and its output flushed, the process ends at once: the system takes
// back a large score's memory in one piece, where freeing the document and
// the host's frames one by one would keep the user waiting.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "hostprogram/program/HostProgram.h"
#include "simhost/Host.h"

#ifdef _WIN32
#include <io.h>
#else
#include <csignal>
#include <unistd.h>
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

}  // namespace

int main(int argc, char** argv) {
  hostprogram::HostProgram program(sim::TheHost(), std::cout, std::cerr);
  program.ErrorsOnTerminal(ErrorsOnTerminal());
  const int status = program.Run(argc, argv);
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(status);
}
