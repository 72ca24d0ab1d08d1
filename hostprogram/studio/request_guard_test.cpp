// Guards the checks every request passes before its body is read: another
// site's name in Host, a change from another Origin (or none), an unknown
// method, a body over the cap or of no declared length, and a form upload
// are refused; the studio's own page is let through under every name of the
// loopback address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostprogram/studio/RequestGuard.h"

namespace hostprogram {
namespace {

struct GuardCase {
  std::string what;
  RequestGuard::Request request;
  int status;  // 0: served
};

TEST(RequestGuard, RefusesWhatDoesNotComeFromTheStudiosOwnPage) {
  const RequestGuard guard("127.0.0.1", 8080, 1000);
  const std::string own = "http://127.0.0.1:8080";
  const std::vector<GuardCase> cases = {
      {"page", {"GET", "127.0.0.1:8080", std::nullopt, "", "", ""}, 0},
      {"localhost", {"GET", "LocalHost:8080", std::nullopt, "", "", ""}, 0},
      {"ipv6 loopback", {"POST", "[::1]:8080", "http://[::1]:8080", "10", "", ""}, 0},
      {"change from own page", {"POST", "127.0.0.1:8080", own, "1000", "", ""}, 0},
      {"rebound name", {"GET", "evil.example:8080", std::nullopt, "", "", ""}, 403},
      {"other port", {"GET", "127.0.0.1:8081", std::nullopt, "", "", ""}, 403},
      {"no host", {"GET", "", std::nullopt, "", "", ""}, 403},
      {"other origin", {"POST", "127.0.0.1:8080", "http://evil.example", "2", "", ""}, 403},
      {"origin of another port",
       {"POST", "127.0.0.1:8080", "http://127.0.0.1:9999", "2", "", ""},
       403},
      {"change without origin", {"POST", "127.0.0.1:8080", std::nullopt, "2", "", ""}, 403},
      {"opaque origin", {"POST", "127.0.0.1:8080", "null", "2", "", ""}, 403},
      {"unknown method", {"PUT", "127.0.0.1:8080", own, "2", "", ""}, 405},
      {"over the cap", {"POST", "127.0.0.1:8080", own, "1001", "", ""}, 413},
      {"huge length", {"POST", "127.0.0.1:8080", own, "99999999999999999999999", "", ""}, 400},
      {"length not a number", {"POST", "127.0.0.1:8080", own, "12x", "", ""}, 400},
      {"chunked", {"POST", "127.0.0.1:8080", own, "", "chunked", ""}, 411},
      {"change without length", {"POST", "127.0.0.1:8080", own, "", "", ""}, 411},
      {"form upload",
       {"POST", "127.0.0.1:8080", own, "20", "", "multipart/form-data; boundary=x"},
       415},
      {"form upload in capitals",
       {"POST", "127.0.0.1:8080", own, "20", "", "Multipart/Form-Data"},
       415},
      {"form-encoded body",
       {"POST", "127.0.0.1:8080", own, "20", "", "application/x-www-form-urlencoded"},
       0},
      {"file's own type", {"POST", "127.0.0.1:8080", own, "20", "", "application/octet-stream"}, 0},
  };
  for (const auto& c : cases) {
    const auto refusal = guard.Check(c.request);
    EXPECT_EQ(refusal ? refusal->status : 0, c.status) << c.what;
  }
}

TEST(RequestGuard, AnswersToTheAddressItWasToldToListenOn) {
  const RequestGuard guard("::1", 80, 10);
  EXPECT_FALSE(guard.Check({"GET", "[::1]:80", std::nullopt, "", "", ""}));
  const RequestGuard other("127.0.0.5", 80, 10);
  EXPECT_FALSE(other.Check({"POST", "127.0.0.5:80", "http://127.0.0.5:80", "0", "", ""}));
  EXPECT_TRUE(other.Check({"GET", "127.0.0.6:80", std::nullopt, "", "", ""}));
}

}  // namespace
}  // namespace hostprogram
