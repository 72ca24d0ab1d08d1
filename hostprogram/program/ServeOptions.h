// What `tonvex-host serve` is asked to do: the studio's options, a
// subcommand of the program's command line (see CommandLine), listed in its
// help where the studio is built.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace hostprogram {

// The serve command's options.
struct ServeOptions {
  uint16_t port = 0;
  std::string address = "127.0.0.1";
  std::string module;
  std::optional<std::string> hostVersion;
  std::string score;

  // Adds the serve subcommand with its options, read into options, to app;
  // the subcommand.
  static CLI::App* AddTo(CLI::App& app, ServeOptions& options);
};

}  // namespace hostprogram
