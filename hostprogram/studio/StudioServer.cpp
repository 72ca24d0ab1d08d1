/*
 * Puts the page's files and the StudioApi calls behind one HTTP server. Serve binds the port
 * first, since the guard needs the real one, then registers the handlers, prints the address and
 * blocks while it serves. A request meets the pre-routing handler first, which sets the common
 * headers and may end it there; otherwise its route calls the API, and Send turns the Reply into a
 * response. The library runs handlers on several threads, and it is StudioApi's own lock that puts
 * the calls in turn.
 */
#include "hostprogram/studio/StudioServer.h"

#include <httplib.h>

#include <functional>
#include <map>

#include "hostprogram/studio/RequestGuard.h"

namespace hostprogram {

namespace {

constexpr const char* kSessionHeader = "X-Studio-Session";
constexpr const char* kFileNameHeader = "X-Studio-File-Name";

// The headers of every answer: nothing is cached, sniffed, framed or
// fetched from elsewhere.
void Harden(httplib::Response& response) {
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("X-Frame-Options", "DENY");
  response.set_header("Referrer-Policy", "no-referrer");
  response.set_header("Cross-Origin-Resource-Policy", "same-origin");
  // Scripts and other content come from this server alone, with room for what the page may need:
  // compiling WebAssembly, inline styles, and images from data and blob URLs. Tightening one of
  // these stops page code that relies on it.
  response.set_header("Content-Security-Policy",
                      "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
                      "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
                      "frame-ancestors 'none'; form-action 'none'; base-uri 'none'");
}

// A file name in the reply makes the browser save the body instead of showing it; JSON replies
// leave it empty.
void Send(httplib::Response& response, const StudioApi::Reply& reply) {
  response.status = reply.status;
  if (!reply.fileName.empty()) {
    response.set_header("Content-Disposition", "attachment; filename=\"" + reply.fileName + "\"");
  }
  response.set_content(reply.body, reply.contentType.c_str());
}

// Has the same {"error": ...} shape as StudioApi's own errors, so the page can read both alike.
std::string Refusal(const std::string& reason) { return nlohmann::json{{"error", reason}}.dump(); }

// The value of one hexadecimal digit of either case, so 'b' and 'B' give 11; -1 for any other
// character, which PercentDecoded takes as "no escape here".
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX and leaves everything else as it stands, a plus sign included. "a%20b" gives 2 * 16
// + 0 = 32, a space; "100%" and "%zz" come out unchanged, as there are no two hex digits after the
// sign. The result is raw bytes and may hold slashes, so it still has to pass SafeFileName.
std::string PercentDecoded(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low >= 0) {
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// The library matches a route as a regular expression; the route of a
// path matches that path alone.
std::string Route(const std::string& path) {
  // A dot is the usual case: "/page.js" becomes "/page\.js", where the bare dot would also match
  // "/pagexjs".
  std::string route;
  for (const char c : path) {
    if (std::string(".^$|()[]{}*+?\\").find(c) != std::string::npos) route += '\\';
    route += c;
  }
  return route;
}

using Call = std::function<StudioApi::Reply(const httplib::Request&, const std::string& session)>;

}  // namespace

bool StudioServer::Serve(const std::string& address, uint16_t port, std::ostream& out,
                         std::ostream& err) {
  httplib::Server server;
  // Both ways end in one number: the port in use, or -1 on failure. With port 0 the system picks
  // the port, and only this value tells which.
  const int bound = port == 0                            ? server.bind_to_any_port(address)
                    : server.bind_to_port(address, port) ? port
                                                         : -1;
  if (bound <= 0) {
    err << "error: cannot listen on " << Address(address, port) << "\n";
    return false;
  }
  // Made from the bound port, not the requested one, which may be 0. The handler below holds the
  // guard by reference; that works because this function does not return while the server runs.
  const RequestGuard guard(address, static_cast<uint16_t>(bound), StudioApi::kMaxUpload);
  server.set_payload_max_length(StudioApi::kMaxUpload);
  // One request per connection: a refused request's body is never read, not
  // even as the next request on the connection.
  server.set_keep_alive_max_count(1);
  server.set_pre_routing_handler(
      [&guard](const httplib::Request& request, httplib::Response& response) {
        RequestGuard::Request seen{request.method, request.get_header_value("Host"), std::nullopt,
                                   request.get_header_value("Content-Length"),
                                   request.get_header_value("Transfer-Encoding")};
        // An absent header reads as an empty string, so Origin is set only when present: the guard
        // can then tell a request without one from a request with an empty one.
        if (request.has_header("Origin")) seen.origin = request.get_header_value("Origin");
        // Set before the check, so that refusals carry these headers as well.
        Harden(response);
        const auto refusal = guard.Check(seen);
        if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
        response.status = refusal->status;
        response.set_content(Refusal(refusal->reason), StudioApi::Reply().contentType.c_str());
        return httplib::Server::HandlerResponse::Handled;
      });
  // Catches what a handler lets through, such as an exception other than ProgramError from an API
  // call. The page gets a fixed message without the exception's text.
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content(Refusal("the studio failed to answer this request"),
                             StudioApi::Reply().contentType.c_str());
      });

  // One exact route per page file. The path is copied into the handler, which runs long after this
  // loop has ended.
  for (const auto& [urlPath, name] : PageFiles::Names()) {
    server.Get(Route(urlPath),
               [this, path = urlPath](const httplib::Request&, httplib::Response& response) {
                 const PageFiles::File* file = files_.Find(path);
                 response.set_content(file->bytes, file->contentType.c_str());
               });
  }
  // Registers one API call: the handler takes the session id from its header and sends the reply.
  // Any method other than "GET" is registered as POST. An absent session header gives an empty id,
  // which the API answers like any unknown session.
  const auto api = [&server](const std::string& method, const std::string& path, Call call) {
    const auto handler = [call](const httplib::Request& request, httplib::Response& response) {
      Send(response, call(request, request.get_header_value(kSessionHeader)));
    };
    if (method == "GET") {
      server.Get(Route(path), handler);
    } else {
      server.Post(Route(path), handler);
    }
  };
  StudioApi& studio = api_;
  api("POST", "/api/session",
      [&studio](const httplib::Request&, const std::string&) { return studio.NewSession(); });
  api("GET", "/api/score",
      [&studio](const httplib::Request&, const std::string& s) { return studio.GetScore(s); });
  api("POST", "/api/score", [&studio](const httplib::Request& request, const std::string& s) {
    return studio.OpenScore(s, PercentDecoded(request.get_header_value(kFileNameHeader)),
                            request.body);
  });
  api("POST", "/api/source", [&studio](const httplib::Request& request, const std::string& s) {
    return studio.SetSource(s, request.body);
  });
  api("POST", "/api/command", [&studio](const httplib::Request& request, const std::string& s) {
    return studio.Command(s, request.body);
  });
  api("POST", "/api/undo",
      [&studio](const httplib::Request&, const std::string& s) { return studio.Undo(s); });
  api("POST", "/api/redo",
      [&studio](const httplib::Request&, const std::string& s) { return studio.Redo(s); });
  api("GET", "/api/result",
      [&studio](const httplib::Request&, const std::string& s) { return studio.Result(s); });

  // std::endl flushes, which is needed because the next call blocks: a program waiting for the
  // address would otherwise not see it.
  out << Address(address, bound) << std::endl;
  return server.listen_after_bind();
}

std::string StudioServer::Address(const std::string& address, int port) {
  const std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  return "http://" + host + ":" + std::to_string(port) + "/";
}

}  // namespace hostprogram
