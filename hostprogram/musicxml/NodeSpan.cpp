#include "hostprogram/musicxml/NodeSpan.h"

#include <cstring>
#include <vector>

#include "hostprogram/common/ProgramError.h"

namespace hostprogram {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsWhitespaceText(pugi::xml_node node) {
  if (node.type() != pugi::node_pcdata) return false;
  for (const char* c = node.value(); *c != 0; ++c) {
    if (!IsSpace(*c)) return false;
  }
  return true;
}

// The parser keeps each closing tag of an element that has no following
// sibling right before the first node after it. Walks back over the closing
// tag "</name" spaces ">" that ends at end; npos when it is not there.
size_t BeforeClosingTag(const std::string& text, size_t end, const std::string& name) {
  if (end == 0 || text[end - 1] != '>') return std::string::npos;
  size_t at = end - 1;
  while (at > 0 && IsSpace(text[at - 1])) --at;
  const size_t length = name.size() + 2;
  if (at < length || text.compare(at - length, length, "</" + name) != 0) {
    return std::string::npos;
  }
  return at - length;
}

// The end of the root element's closing tag "</name" spaces ">", the last
// one before limit: what follows the root element (comments, processing
// instructions, and text that the parser passes over) comes after it.
size_t RootEnd(const std::string& text, size_t limit, const std::string& name) {
  const std::string tag = "</" + name;
  for (size_t at = text.rfind(tag, limit); at != std::string::npos && at > 0;
       at = text.rfind(tag, at - 1)) {
    size_t end = at + tag.size();
    while (end < limit && IsSpace(text[end])) ++end;
    if (end < limit && text[end] == '>') return end + 1;
  }
  return std::string::npos;
}

}  // namespace

size_t NodeSpan::StartOf(pugi::xml_node node) {
  const ptrdiff_t offset = node.offset_debug();
  if (offset < 0) throw ProgramError("", "a node of the score has no place in its text");
  const auto at = static_cast<size_t>(offset);
  switch (node.type()) {
    case pugi::node_element:
    case pugi::node_declaration:
      return at - 1;
    case pugi::node_pi:
      return at - 2;
    case pugi::node_comment:
      return at - std::strlen("<!--");
    case pugi::node_cdata:
      return at - std::strlen("<![CDATA[");
    default:
      return at;
  }
}

NodeSpan NodeSpan::Of(pugi::xml_node element, const std::string& text) {
  NodeSpan span;
  span.start = StartOf(element);
  const auto before = element.previous_sibling();
  span.spaceStart = before && IsWhitespaceText(before) ? StartOf(before) : span.start;
  std::vector<std::string> closed;
  pugi::xml_node node = element;
  while (!node.next_sibling() && node.parent().type() == pugi::node_element) {
    node = node.parent();
    closed.push_back(node.name());
  }
  const bool topLevel = node.parent().type() != pugi::node_element;
  size_t end = node.next_sibling() ? StartOf(node.next_sibling()) : text.size();
  if (topLevel) end = RootEnd(text, end, node.name());
  for (auto it = closed.rbegin(); it != closed.rend() && end != std::string::npos; ++it) {
    end = BeforeClosingTag(text, end, *it);
  }
  if (end == std::string::npos || end <= span.start) {
    throw ProgramError("", "the end of the <" + std::string(element.name()) +
                               "> element cannot be found in the text");
  }
  span.end = end;
  return span;
}

}  // namespace hostprogram
