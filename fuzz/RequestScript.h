// The requests that a studio_request_fuzzer input sends, one after another
// in one session of the studio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hostprogram/studio/StudioRequests.h"

// An input holds requests cut apart at the bytes FE ED FA CE. Each is written
// as HTTP writes it, with plain line ends: "METHOD PATH", header lines
// "Name: value" (names in any case), an empty line, and the body; a request
// without a line end is its first line alone. What a request leaves out is
// what the studio's own page sends: the Host and, for a POST, the Origin of
// the server at kHost, the body's length, and the session that the fuzz
// target opened. At most kMostRequests are read.
class RequestScript {
 public:
  static constexpr const char* kHost = "127.0.0.1:8080";
  static constexpr size_t kMostRequests = 16;

  // data holds size bytes; session is the id that requests are sent under.
  RequestScript(const uint8_t* data, size_t size, const std::string& session);

  const std::vector<hostprogram::StudioRequests::Request>& Requests() const { return requests_; }

 private:
  static hostprogram::StudioRequests::Request Parse(const std::string& text,
                                                    const std::string& session);

  std::vector<hostprogram::StudioRequests::Request> requests_;
};
