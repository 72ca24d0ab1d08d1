// `tonvex-host serve [--port N] [--address ADDRESS] [SCORE]`: the studio, a
// local web page on which the user opens a score, sees it engraved, selects
// the source and the destination on the music and runs the module's
// commands. It loads the module as the command line does, opens SCORE (if
// given) in every page that loads, and prints the address to open as its
// first line.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "simhost/Host.h"

namespace hostprogram {

// One run of the serve command.
class ServeCommand {
 public:
  // What the command line asks for.
  struct Options {
    uint16_t port = 0;
    std::string address = "127.0.0.1";
    std::string module;
    std::optional<std::string> hostVersion;
    std::string score;
  };

  ServeCommand(sim::Host& host, std::ostream& out, std::ostream& err)
      : host_(host), out_(out), err_(err) {}

  // The arguments after "serve"; the program's exit status, as the command
  // line's: 1 for a command line or score that cannot be used (or a port
  // that cannot be had), 2 for a module that cannot be loaded.
  int Run(int argc, const char* const* argv);

 private:
  int Serve(const Options& options);

  sim::Host& host_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace hostprogram
