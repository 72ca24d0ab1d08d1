// What every request to the studio's server must show before the server
// reads its body: a Host that names the server itself (so that a web site
// whose name was pointed at this machine cannot reach it), for a change an
// Origin of the server itself (so that another site's page cannot drive it),
// a method the server knows, and a body of a declared length within the cap
// that comes as it is, not as a form upload.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace hostprogram {

// The checks of one server's requests.
class RequestGuard {
 public:
  // The parts of a request that the checks read; a header that is absent is
  // empty.
  struct Request {
    std::string method;
    std::string host;
    std::optional<std::string> origin;
    std::string contentLength;
    std::string transferEncoding;
    std::string contentType;
  };

  // A refusal: the HTTP status and the reason shown to the client.
  struct Refusal {
    int status = 0;
    std::string reason;
  };

  // The server answers to host names "127.0.0.1", "localhost", "[::1]" and
  // the address it listens on, each with its port.
  RequestGuard(const std::string& address, uint16_t port, size_t maxBody);

  // None when the request may be served.
  std::optional<Refusal> Check(const Request& request) const;

 private:
  std::optional<Refusal> CheckBody(const Request& request) const;

  std::set<std::string> hosts_;
  size_t maxBody_;
};

}  // namespace hostprogram
