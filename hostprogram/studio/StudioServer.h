// The studio's HTTP server: the page's files and the JSON API on one port,
// answered by StudioRequests. Every request passes the RequestGuard before
// anything of its body is read; API requests name their page's session in
// the X-Studio-Session header, and an opened file's name comes in
// X-Studio-File-Name (percent-encoded).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "hostprogram/studio/PageFiles.h"
#include "hostprogram/studio/StudioApi.h"

namespace hostprogram {

// Serves one studio until the process ends.
class StudioServer {
 public:
  StudioServer(const PageFiles& files, StudioApi& api) : files_(files), api_(api) {}

  // Listens on address and port (0: any free port), writes the address to
  // open as the first line of out, and serves. false, with the reason on
  // err, when it cannot listen.
  bool Serve(const std::string& address, uint16_t port, std::ostream& out, std::ostream& err);

  // "http://127.0.0.1:8080/", an IPv6 address in brackets.
  static std::string Address(const std::string& address, int port);

 private:
  const PageFiles& files_;
  StudioApi& api_;
};

}  // namespace hostprogram
