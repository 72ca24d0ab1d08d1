// Where a value stands in a JSON score, as messages name it: its members and
// items from the top ("staves[1].cells[0].measure"). A place is a chain of
// small links on the reader's stack and becomes text only when a message
// needs it, so that reading a large score builds no text for its places.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hostprogram {

// One link of a place: a member of the place before it, or an item of it.
struct JsonPlace {
  const JsonPlace* parent = nullptr;
  std::string_view field;  // the member's name; empty for an item
  size_t index = 0;        // the item's number from 0

  static JsonPlace Member(const JsonPlace& parent, std::string_view field) {
    return {&parent, field, 0};
  }
  static JsonPlace Item(const JsonPlace& list, size_t index) { return {&list, {}, index}; }

  // "staves[1].number"; empty for the top.
  std::string Text() const;
};

}  // namespace hostprogram
