// Where an element read from a score text lies in that text.
#pragma once

#include <cstddef>
#include <pugixml.hpp>
#include <string>

namespace hostprogram {

// The byte range of an element in the text it was parsed from, and the start
// of the whitespace that precedes it on its own (its indentation), so that
// the element can be replaced, removed or followed by new text while every
// other byte stays as it is.
struct NodeSpan {
  size_t start = 0;       // the element's '<'
  size_t end = 0;         // one past its closing '>'
  size_t spaceStart = 0;  // start of the whitespace-only text before it, else start

  // Throws ProgramError when the element's range cannot be found (a node
  // not read from text).
  static NodeSpan Of(pugi::xml_node element, const std::string& text);

  // The offset where a node read from the text begins ('<' of markup, first
  // character of text).
  static size_t StartOf(pugi::xml_node node);
};

}  // namespace hostprogram
