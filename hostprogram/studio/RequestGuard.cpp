/*
 * Decides from a request's headers and method whether it may be served, and otherwise gives the
 * HTTP status and reason to answer with. The constructor builds the set of host:port names in
 * lower case; Check compares Host and, for a POST, Origin with that one set, then hands over to
 * CheckBody. The checks run in a fixed order and the first that fails decides the answer, so a
 * wrong Host gives 403 whatever else is wrong.
 */
#include "hostprogram/studio/RequestGuard.h"

#include <algorithm>
#include <cctype>

#include "hostprogram/common/LetterCase.h"

namespace hostprogram {

namespace {

std::string Lower(std::string text) { return LetterCase::Lower(std::move(text)); }

bool IsDigits(const std::string& text) {
  // Nineteen digits at most: the largest such number, 9999999999999999999, is below 2^64, so
  // std::stoull in CheckBody can neither overflow nor throw. Signs, spaces and an empty text fail
  // too.
  return !text.empty() && text.size() <= 19 &&
         std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

RequestGuard::RequestGuard(const std::string& address, uint16_t port, size_t maxBody)
    : maxBody_(maxBody) {
  const std::string suffix = ":" + std::to_string(port);
  // An IPv6 address stands in brackets before its port: "::1" with port 8080 is matched as
  // "[::1]:8080". A listened address that repeats a fixed name falls together with it in the set.
  const std::string listened =
      address.find(':') != std::string::npos ? "[" + address + "]" : address;
  for (const std::string& name : {std::string("127.0.0.1"), std::string("localhost"),
                                  std::string("[::1]"), Lower(listened)}) {
    hosts_.insert(name + suffix);
  }
}

std::optional<RequestGuard::Refusal> RequestGuard::Check(const Request& request) const {
  if (hosts_.count(Lower(request.host)) == 0) {
    return Refusal{403, "the Host header does not name this server"};
  }
  const bool change = request.method == "POST";
  if (!change && request.method != "GET" && request.method != "HEAD") {
    return Refusal{405, "the studio answers GET and POST only"};
  }
  if (change) {
    const std::string origin = Lower(request.origin.value_or(""));
    const bool own = origin.rfind("http://", 0) == 0 && hosts_.count(origin.substr(7)) != 0;
    if (!own) return Refusal{403, "a change must come from the studio's own page (its Origin)"};
  }
  return CheckBody(request);
}

// A form upload wraps the file in parts with headers of their own; the
// studio takes a file's bytes as the body itself, as the page sends them. A
// body declared form-encoded (curl's default for --data-binary) is taken as
// it is too.
std::optional<RequestGuard::Refusal> RequestGuard::CheckBody(const Request& request) const {
  if (!request.transferEncoding.empty()) {
    return Refusal{411, "a body must come with its length (Content-Length), not in chunks"};
  }
  if (request.contentLength.empty()) {
    if (request.method != "POST") return std::nullopt;
    return Refusal{411, "a change must give its body's length (Content-Length), 0 for none"};
  }
  if (!IsDigits(request.contentLength)) return Refusal{400, "the Content-Length is not a number"};
  // Must follow the IsDigits check, which keeps this conversion from throwing. A body of exactly
  // maxBody_ bytes passes.
  if (std::stoull(request.contentLength) > maxBody_) {
    return Refusal{413, "the file is larger than the studio takes (" +
                            std::to_string(maxBody_ / (1024 * 1024)) + " MiB)"};
  }
  // Only the start is compared, because the type is followed by its boundary parameter.
  if (Lower(request.contentType).rfind("multipart/form-data", 0) == 0) {
    return Refusal{415,
                   "the studio takes a score file as the request's body itself, not as a form "
                   "upload (multipart/form-data): send the file's bytes as they are (curl: "
                   "--data-binary @FILE)"};
  }
  return std::nullopt;
}

}  // namespace hostprogram
