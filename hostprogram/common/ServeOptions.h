// What `tonvex-host serve` is asked to do: the studio's options, which the
// command line reads (see ServeSubcommand) and the studio runs with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hostprogram {

// The serve command's options.
struct ServeOptions {
  uint16_t port = 0;
  std::string address = "127.0.0.1";
  std::string module;
  std::optional<std::string> hostVersion;
  std::string score;
};

}  // namespace hostprogram
