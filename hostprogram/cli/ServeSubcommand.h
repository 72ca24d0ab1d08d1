// The serve subcommand of the program's command line, listed in its help
// where the studio is built.
#pragma once

#include "hostprogram/common/ServeOptions.h"

namespace CLI {
class App;
}

namespace hostprogram {

// The serve subcommand's options on the command line.
class ServeSubcommand {
 public:
  // Adds the serve subcommand with its options, read into options, to app;
  // returns the subcommand, which app owns.
  static CLI::App* AddTo(CLI::App& app, ServeOptions& options);
};

}  // namespace hostprogram
