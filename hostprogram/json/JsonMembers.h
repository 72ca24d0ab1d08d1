// The members of one object of a JSON score, read from a cursor in the
// text's order: each value checked for its kind and range as it is taken,
// each problem a ProgramError that names the member's place (such as
// "staves[1].cells[0].measure"). A member given twice is refused with the
// line and column of its second key; a member that no reader asks for is an
// unknown field, so that a misspelt name is not silently passed over.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "hostprogram/json/JsonCursor.h"
#include "hostprogram/json/JsonPlace.h"

namespace hostprogram {

// One object's members, walked with Next until it answers false; the value
// of each member is taken with one of the Take functions, or the member is
// refused with Unknown.
class JsonMembers {
 public:
  // Enters the object at the cursor; throws when the value there is none.
  JsonMembers(JsonCursor& cursor, std::string_view text, const JsonPlace& place)
      : cursor_(cursor), text_(text), place_(place) {
    if (cursor_.Next() != JsonCursor::Kind::Object) NotAnObject();
    cursor_.EnterObject();
  }

  // Inline, with the cursor's own steps, as it is asked for at every
  // member of a large score.
  bool Next() {
    if (!cursor_.Member()) return false;
    key_ = cursor_.Key();
    if (Seen(key_)) GivenTwice();
    if (cursor_.KeyIsText() && keyCount_ < kKeysInPlace) {
      keys_[keyCount_++] = key_;
    } else {
      KeepKey();
    }
    return true;
  }
  std::string_view Key() const { return key_; }
  const JsonPlace& Place() const { return place_; }
  // The place of the member just read.
  JsonPlace Here() const { return JsonPlace::Member(place_, key_); }
  JsonCursor& Cursor() { return cursor_; }

  int64_t TakeInteger(int64_t min, int64_t max) { return IntegerValue(cursor_, Here(), min, max); }
  bool TakeFlag();
  std::string TakeText();
  // The same as a view, valid until the cursor reads the next string.
  std::string_view TakeTextView();
  // The items of an array member: item(place) for each, the cursor at the
  // item's value.
  template <typename Item>
  void TakeItems(Item item) {
    Items(cursor_, Here(), item);
  }
  // Refuses the member, naming the known field nearest to its key where one
  // is near enough to be a slip.
  [[noreturn]] void Unknown(std::initializer_list<std::string_view> known) const;

  // The number the cursor's next value holds, when a whole number from min
  // to max.
  static int64_t IntegerValue(JsonCursor& cursor, const JsonPlace& place, int64_t min,
                              int64_t max) {
    if (cursor.Next() == JsonCursor::Kind::Number) {
      const JsonCursor::Number number = cursor.TakeNumber();
      if (number.integer && *number.integer >= min && *number.integer <= max) {
        return *number.integer;
      }
    }
    OutOfRange(place, min, max);
  }
  // The items of the array the cursor's next value is.
  template <typename Item>
  static void Items(JsonCursor& cursor, const JsonPlace& place, Item item) {
    EnterArray(cursor, place);
    for (size_t index = 0; cursor.Item(); ++index) item(JsonPlace::Item(place, index));
  }

 private:
  static void EnterArray(JsonCursor& cursor, const JsonPlace& place);
  [[noreturn]] static void OutOfRange(const JsonPlace& place, int64_t min, int64_t max);
  [[noreturn]] void NotAnObject() const;
  bool Seen(std::string_view key) const {
    for (size_t i = 0; i < keyCount_; ++i) {
      if (keys_[i] == key) return true;
    }
    return !moreKeys_.empty() && SeenAmongMore(key);
  }
  bool SeenAmongMore(std::string_view key) const;
  [[noreturn]] void GivenTwice() const;
  // Keeps the key just read among moreKeys_, and a copy of it where it
  // holds an escape, as the cursor's decoded copy lasts only until the
  // next string.
  void KeepKey();

  // The keys read so far: the first few as views of the text, where they
  // hold no escape, the others decoded in a list.
  static constexpr size_t kKeysInPlace = 8;

  JsonCursor& cursor_;
  std::string_view text_;
  const JsonPlace& place_;
  // The member just read's key: a view of the text, or of escapedKey_.
  std::string_view key_;
  std::string escapedKey_;
  std::array<std::string_view, kKeysInPlace> keys_;
  size_t keyCount_ = 0;
  std::vector<std::string> moreKeys_;
};

}  // namespace hostprogram
