/*
 * Decides what answers a request by its method and path, with no HTTP library involved. Refusal is
 * meant to run first, on the head alone; Answer then looks among the page's files, next in the
 * table of API calls, and ends in a 404. Routes is built from the same file names and the same
 * table, so a call added to kCalls is both routed and answered.
 */
#include "hostprogram/studio/StudioRequests.h"

namespace hostprogram {

namespace {

using Request = StudioRequests::Request;

// Gives 0 to 15 for a hex digit of either case and -1 for anything else, which PercentDecoded uses
// as its sign to leave the text alone.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes each %XX to one byte, so "%C3%A9" becomes the two UTF-8 bytes of one letter. An
// incomplete or malformed escape, such as "%2" at the end or "%zz", stays as it is written.
std::string PercentDecoded(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    // The second digit is read only after the first was valid, which also proves that it lies
    // inside the text.
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low >= 0) {
      decoded += static_cast<char>(high * 16 + low);
      // Skips both digits, so decoded output is never decoded again: "%2541" gives "%41", not "A".
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// One call of the API: its method and path, and what answers it.
struct Call {
  const char* method;
  const char* path;
  // A plain function pointer, which the table's lambdas convert to only as long as they capture
  // nothing.
  StudioApi::Reply (*answer)(StudioApi& api, const Request& request);
};

const Call kCalls[] = {
    {"GET", "/api/score", [](StudioApi& api, const Request& r) { return api.GetScore(r.session); }},
    {"GET", "/api/result", [](StudioApi& api, const Request& r) { return api.Result(r.session); }},
    {"POST", "/api/session", [](StudioApi& api, const Request&) { return api.NewSession(); }},
    {"POST", "/api/score",
     [](StudioApi& api, const Request& r) {
       // The name comes percent-encoded in a header and is decoded here, before SafeFileName cuts
       // it at separators, so an encoded "%2F" counts as one.
       return api.OpenScore(r.session, PercentDecoded(r.fileName), r.body);
     }},
    {"POST", "/api/source",
     [](StudioApi& api, const Request& r) { return api.SetSource(r.session, r.body); }},
    {"POST", "/api/command",
     [](StudioApi& api, const Request& r) { return api.Command(r.session, r.body); }},
    {"POST", "/api/undo", [](StudioApi& api, const Request& r) { return api.Undo(r.session); }},
    {"POST", "/api/redo", [](StudioApi& api, const Request& r) { return api.Redo(r.session); }},
};

// HEAD is answered as GET, without the body.
bool IsGet(const std::string& method) { return method == "GET" || method == "HEAD"; }

}  // namespace

std::vector<StudioRequests::Route> StudioRequests::Routes() {
  std::vector<Route> routes;
  for (const auto& [path, name] : PageFiles::Names()) routes.push_back({"GET", path});
  for (const Call& call : kCalls) routes.push_back({call.method, call.path});
  return routes;
}

std::optional<StudioApi::Reply> StudioRequests::Refusal(const RequestGuard::Request& head) const {
  const auto refusal = guard_.Check(head);
  if (!refusal) return std::nullopt;
  return Refused(refusal->status, refusal->reason);
}

StudioApi::Reply StudioRequests::Answer(const Request& request) {
  const std::string method = IsGet(request.head.method) ? "GET" : request.head.method;
  // Files are looked up for GET and HEAD alone; a POST to a file's path falls through to the 404.
  // A file would win over an API call of the same path.
  if (const PageFiles::File* file = method == "GET" ? files_.Find(request.path) : nullptr) {
    return {200, file->contentType, file->bytes, ""};
  }
  for (const Call& call : kCalls) {
    if (method == call.method && request.path == call.path) return call.answer(api_, request);
  }
  return Refused(404, "the studio has no such page or call");
}

StudioApi::Reply StudioRequests::Refused(int status, const std::string& reason) {
  return {status, StudioApi::Reply().contentType, StudioApi::ErrorBody(reason), ""};
}

}  // namespace hostprogram
