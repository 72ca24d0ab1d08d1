/*
 * Supplies the out-of-line half of reading one object's members: the refusals, the takers of flags
 * and texts, and the slower way of remembering keys. The inline Next in the header calls
 * GivenTwice and KeepKey. The takers ask the cursor for the kind of the next value before taking
 * it, so a wrong kind becomes a ProgramError with the member's place.
 */
#include "hostprogram/json/JsonMembers.h"

#include <algorithm>
#include <vector>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/Suggestion.h"
#include "hostprogram/json/TextPosition.h"

namespace hostprogram {

namespace {

std::string Range(int64_t min, int64_t max) {
  return "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// A key as the text writes it, for messages.
std::string Quoted(std::string_view key) {
  std::string quoted = "\"";
  for (const char c : key) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

void JsonMembers::NotAnObject() const {
  throw ProgramError(place_.Text(), "must be an object ({ ... })");
}

bool JsonMembers::SeenAmongMore(std::string_view key) const {
  return std::find(moreKeys_.begin(), moreKeys_.end(), key) != moreKeys_.end();
}

void JsonMembers::GivenTwice() const {
  // Both members have the same place path, so only the line and column of the second key tell them
  // apart.
  throw ProgramError(TextPosition::At(text_, cursor_.KeyOffset()).ToString(),
                     "the field " + Quoted(key_) + " is given twice in one object");
}

void JsonMembers::KeepKey() {
  // Reached for a key with an escape, and for a plain one once keys_ holds eight. A plain key_
  // already views the text and needs no copy here. An escaped one must be moved to escapedKey_
  // first, as reading the member's value may overwrite the cursor's decoded string while Here and
  // Unknown still need the key.
  if (!cursor_.KeyIsText()) {
    escapedKey_ = key_;
    key_ = escapedKey_;
  }
  moreKeys_.emplace_back(key_);
}

bool JsonMembers::TakeFlag() {
  const auto kind = cursor_.Next();
  if (kind != JsonCursor::Kind::True && kind != JsonCursor::Kind::False) {
    throw ProgramError(Here().Text(), "must be true or false");
  }
  return cursor_.TakeBool();
}

std::string JsonMembers::TakeText() { return std::string(TakeTextView()); }

std::string_view JsonMembers::TakeTextView() {
  if (cursor_.Next() != JsonCursor::Kind::String) {
    throw ProgramError(Here().Text(), "must be a text (\"...\")");
  }
  return cursor_.TakeStringView();
}

void JsonMembers::Unknown(std::initializer_list<std::string_view> known) const {
  const std::vector<std::string> names(known.begin(), known.end());
  throw ProgramError(Here().Text(), "unknown field" + Suggestion::Phrase(std::string(key_), names));
}

void JsonMembers::OutOfRange(const JsonPlace& place, int64_t min, int64_t max) {
  throw ProgramError(place.Text(), Range(min, max));
}

void JsonMembers::EnterArray(JsonCursor& cursor, const JsonPlace& place) {
  if (cursor.Next() != JsonCursor::Kind::Array) {
    throw ProgramError(place.Text(), "must be a list ([ ... ])");
  }
  cursor.EnterArray();
}

}  // namespace hostprogram
