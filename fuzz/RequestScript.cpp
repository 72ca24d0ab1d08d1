/*
 * Cuts a fuzz input into requests and parses each piece leniently, so no bytes are rejected. The
 * constructor feeds the pieces in order to Parse, which sets defaults first, lets header lines
 * overwrite them, and derives a POST's missing length last, once the body is known.
 */
#include "fuzz/RequestScript.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

using hostprogram::StudioRequests;

constexpr std::string_view kSeparator("\xFE\xED\xFA\xCE", 4);

std::string Lower(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for negative char values, which fuzz
  // bytes can give.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Sets the header a line names; a line that is no header is passed over.
void SetHeader(StudioRequests::Request& request, const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return;
  const std::string name = Lower(line.substr(0, colon));
  const size_t start = line.find_first_not_of(' ', colon + 1);
  const std::string value = start == std::string::npos ? "" : line.substr(start);
  auto& head = request.head;
  // A repeated header overwrites the earlier one, and an empty value clears a default.
  if (name == "host") head.host = value;
  if (name == "origin") head.origin = value;
  if (name == "content-length") head.contentLength = value;
  if (name == "transfer-encoding") head.transferEncoding = value;
  if (name == "content-type") head.contentType = value;
  if (name == "x-studio-session") request.session = value;
  if (name == "x-studio-file-name") request.fileName = value;
}

}  // namespace

RequestScript::RequestScript(const uint8_t* data, size_t size, const std::string& session) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  // With <=, empty input or a trailing separator still yields an empty request: 10 bytes with the
  // separator at 6 give a second piece at 10, then at becomes 14 and the loop ends.
  while (at <= input.size() && requests_.size() < kMostRequests) {
    const size_t end = std::min(input.find(kSeparator, at), input.size());
    requests_.push_back(Parse(std::string(input.substr(at, end - at)), session));
    at = end + kSeparator.size();
  }
}

StudioRequests::Request RequestScript::Parse(const std::string& text, const std::string& session) {
  StudioRequests::Request request;
  const size_t lineEnd = std::min(text.find('\n'), text.size());
  const std::string first = text.substr(0, lineEnd);
  const size_t space = first.find(' ');
  request.head.method = first.substr(0, space);
  request.path = space == std::string::npos ? "" : first.substr(space + 1);
  request.head.host = kHost;
  if (request.head.method == "POST") request.head.origin = std::string("http://") + kHost;
  request.session = session;
  // Searching from lineEnd lets the empty line follow the first line directly: in "POST /a\n\nhi"
  // both ends are 7, no header is read and the body starts at 9.
  const size_t headEnd = std::min(text.find("\n\n", lineEnd), text.size());
  for (size_t line = lineEnd + 1; line < headEnd;) {
    const size_t next = std::min(text.find('\n', line), headEnd);
    SetHeader(request, text.substr(line, next - line));
    line = next + 1;
  }
  request.body = headEnd + 2 <= text.size() ? text.substr(headEnd + 2) : "";
  // A nonempty Content-Length from the input stays even when it disagrees with the body.
  if (request.head.contentLength.empty() && request.head.method == "POST") {
    request.head.contentLength = std::to_string(request.body.size());
  }
  return request;
}
