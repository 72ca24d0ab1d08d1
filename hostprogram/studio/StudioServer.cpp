#include "hostprogram/studio/StudioServer.h"

#include <httplib.h>
#include <malloc.h>

#include "hostprogram/studio/RequestGuard.h"
#include "hostprogram/studio/StudioRequests.h"

namespace hostprogram {

namespace {

constexpr const char* kSessionHeader = "X-Studio-Session";
constexpr const char* kFileNameHeader = "X-Studio-File-Name";

// The headers of every answer: nothing is cached, sniffed, framed or
// fetched from elsewhere. Fonts come only as data: the engraver's SVG
// carries its music font inside it, which draws tempo marks and every text
// in that font.
void Harden(httplib::Response& response) {
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("X-Frame-Options", "DENY");
  response.set_header("Referrer-Policy", "no-referrer");
  response.set_header("Cross-Origin-Resource-Policy", "same-origin");
  response.set_header(
      "Content-Security-Policy",
      "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
      "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; font-src data:; "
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

RequestGuard::Request HeadOf(const httplib::Request& request) {
  RequestGuard::Request head{request.method,
                             request.get_header_value("Host"),
                             std::nullopt,
                             request.get_header_value("Content-Length"),
                             request.get_header_value("Transfer-Encoding"),
                             request.get_header_value("Content-Type")};
  if (request.has_header("Origin")) head.origin = request.get_header_value("Origin");
  return head;
}

StudioRequests::Request RequestOf(const httplib::Request& request, std::string body) {
  return {HeadOf(request), request.path, request.get_header_value(kSessionHeader),
          request.get_header_value(kFileNameHeader), std::move(body)};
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

}  // namespace

bool StudioServer::Serve(const std::string& address, uint16_t port, std::ostream& out,
                         std::ostream& err) {
  httplib::Server server;
  const int bound = port == 0                            ? server.bind_to_any_port(address)
                    : server.bind_to_port(address, port) ? port
                                                         : -1;
  if (bound <= 0) {
    err << "error: cannot listen on " << Address(address, port) << "\n";
    return false;
  }
  const RequestGuard guard(address, static_cast<uint16_t>(bound), StudioApi::kMaxUpload);
  StudioRequests requests(guard, files_, api_);
  server.set_payload_max_length(StudioApi::kMaxUpload);
  // One request per connection: a refused request's body is never read, not
  // even as the next request on the connection.
  server.set_keep_alive_max_count(1);
  server.set_pre_routing_handler(
      [&requests](const httplib::Request& request, httplib::Response& response) {
        Harden(response);
        const auto refusal = requests.Refusal(HeadOf(request));
        if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
        Send(response, *refusal);
        return httplib::Server::HandlerResponse::Handled;
      });
  // What the library refuses itself (a path it has no route for, a request
  // it cannot read) is answered as the studio's own refusals are.
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const std::string reason = response.status == 404 ? "the studio has no such page or call"
                                                          : "the studio cannot read this request";
        Send(response, StudioRequests::Refused(response.status, reason));
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        Send(response, StudioRequests::Refused(500, "the studio failed to answer this request"));
      });

  for (const auto& route : StudioRequests::Routes()) {
    if (route.method == "GET") {
      server.Get(Route(route.path),
                 [&requests](const httplib::Request& request, httplib::Response& response) {
                   Send(response, requests.Answer(RequestOf(request, "")));
                 });
      continue;
    }
    // The body is read as it came, whatever its type: the library would
    // take a form-encoded one (as curl sends a file by default) apart and
    // refuse it beyond 8 KB.
    server.Post(Route(route.path), [&requests](const httplib::Request& request,
                                               httplib::Response& response,
                                               const httplib::ContentReader& reader) {
      std::string body;
      const bool whole = reader([&body](const char* data, size_t length) {
        body.append(data, length);
        return true;
      });
      Send(response, whole ? requests.Answer(RequestOf(request, std::move(body)))
                           : StudioRequests::Refused(400, "the request's body did not come whole"));
      // A call reads and writes the score afresh, in memory freed again as it
      // ends; the allocator gives it back to the system rather than keeping
      // the most any call took.
      malloc_trim(0);
    });
  }

  out << Address(address, bound) << std::endl;
  return server.listen_after_bind();
}

std::string StudioServer::Address(const std::string& address, int port) {
  const std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  return "http://" + host + ":" + std::to_string(port) + "/";
}

}  // namespace hostprogram
