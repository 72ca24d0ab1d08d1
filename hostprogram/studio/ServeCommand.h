// `tonvex-host serve [--port N] [--address ADDRESS] [SCORE]`: the studio, a
// local web page on which the user opens a score, sees it engraved, selects
// the source and the destination on the music and runs the module's
// commands. It loads the module as the command line does, opens SCORE (if
// given) in every page that loads, and prints the address to open as its
// first line.
#pragma once

#include <ostream>

#include "hostprogram/common/ServeOptions.h"
#include "simhost/Host.h"

namespace hostprogram {

// One run of the serve command.
class ServeCommand {
 public:
  ServeCommand(sim::Host& host, std::ostream& out, std::ostream& err)
      : host_(host), out_(out), err_(err) {}

  // The options the command line gave after "serve"; the program's exit
  // status, as the command line's: 1 for a command line or score that
  // cannot be used (or a port that cannot be had), 2 for a module that
  // cannot be loaded.
  int Run(const ServeOptions& options);

 private:
  int Serve(const ServeOptions& options);

  sim::Host& host_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace hostprogram
