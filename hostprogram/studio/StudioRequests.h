// Every request that the studio's server answers, apart from HTTP: what the
// server read of a request passes the RequestGuard's checks before its body
// is read, then goes by its method and path to the page's files or to the
// API. The server (StudioServer) and the fuzz target drive it alike, so that
// what the fuzzer finds is what a client meets.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hostprogram/studio/PageFiles.h"
#include "hostprogram/studio/RequestGuard.h"
#include "hostprogram/studio/StudioApi.h"

namespace hostprogram {

// The answers to the studio's requests.
class StudioRequests {
 public:
  // What the studio reads of a request; a header that is absent is empty.
  struct Request {
    // The method, the Host and Origin, and the body's length and type.
    RequestGuard::Request head;
    std::string path;
    // The page's session (X-Studio-Session).
    std::string session;
    // The opened file's name, percent-encoded (X-Studio-File-Name).
    std::string fileName;
    std::string body;
  };

  // One method and path that the studio answers.
  struct Route {
    std::string method;
    std::string path;
  };

  StudioRequests(const RequestGuard& guard, const PageFiles& files, StudioApi& api)
      : guard_(guard), files_(files), api_(api) {}

  // The page's files (GET) and the API's calls; every other method and path
  // is answered 404.
  static std::vector<Route> Routes();

  // The refusal of a request by its head alone, before its body is read.
  std::optional<StudioApi::Reply> Refusal(const RequestGuard::Request& head) const;
  // The answer to a request that the guard let through.
  StudioApi::Reply Answer(const Request& request);

  // {"error": reason} as the body of a reply of that status.
  static StudioApi::Reply Refused(int status, const std::string& reason);

 private:
  const RequestGuard& guard_;
  const PageFiles& files_;
  StudioApi& api_;
};

}  // namespace hostprogram
