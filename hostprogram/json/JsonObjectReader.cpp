/*
 * Reads fields by name from a parsed object that it refers to but does not own, so the object must
 * outlive the reader and the pointers it hands out. Every typed read goes through OptionalValue,
 * which records the name in read_; Finish then compares the object's fields with that record.
 * Finish must therefore come after the last read.
 */
#include "hostprogram/json/JsonObjectReader.h"

#include <limits>

#include "hostprogram/ProgramError.h"

namespace hostprogram {

namespace {

std::string Range(int64_t min, int64_t max) {
  return "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace

JsonObjectReader::JsonObjectReader(const nlohmann::json& value, std::string place)
    : object_(value), place_(std::move(place)) {
  if (!value.is_object()) throw ProgramError(place_, "must be an object ({ ... })");
}

std::string JsonObjectReader::PlaceOf(const std::string& field) const {
  return place_.empty() ? field : place_ + "." + field;
}

// Asking this does not count as reading: a field only asked for here is still unknown to Finish.
bool JsonObjectReader::Has(const std::string& field) const { return object_.contains(field); }

int64_t JsonObjectReader::Integer(const std::string& field, int64_t min, int64_t max) {
  return IntegerValue(Value(field), PlaceOf(field), min, max);
}

std::optional<int64_t> JsonObjectReader::OptionalInteger(const std::string& field, int64_t min,
                                                         int64_t max) {
  const auto* value = OptionalValue(field);
  if (value == nullptr) return std::nullopt;
  return IntegerValue(*value, PlaceOf(field), min, max);
}

bool JsonObjectReader::Flag(const std::string& field) {
  const auto* value = OptionalValue(field);
  if (value == nullptr) return false;
  if (!value->is_boolean()) throw ProgramError(PlaceOf(field), "must be true or false");
  return value->get<bool>();
}

std::optional<std::string> JsonObjectReader::OptionalText(const std::string& field) {
  const auto* value = OptionalValue(field);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) throw ProgramError(PlaceOf(field), "must be a text (\"...\")");
  return value->get<std::string>();
}

const nlohmann::json& JsonObjectReader::Value(const std::string& field) {
  const auto* value = OptionalValue(field);
  // The message names the object's place, as the missing field has none.
  if (value == nullptr) throw ProgramError(place_, "the field \"" + field + "\" is missing");
  return *value;
}

const nlohmann::json* JsonObjectReader::OptionalValue(const std::string& field) {
  const auto it = object_.find(field);
  if (it == object_.end()) return nullptr;
  // Marked before its type is checked, and only when present.
  read_.insert(field);
  return &*it;
}

std::vector<const nlohmann::json*> JsonObjectReader::Items(const std::string& field) {
  std::vector<const nlohmann::json*> items;
  const auto* value = OptionalValue(field);
  if (value == nullptr) return items;
  if (!value->is_array()) throw ProgramError(PlaceOf(field), "must be a list ([ ... ])");
  // Pointers into the parsed value, so no item is copied.
  for (const auto& item : *value) items.push_back(&item);
  return items;
}

void JsonObjectReader::Finish() const {
  for (const auto& [field, value] : object_.items()) {
    // Stops at the first unread field in the object's order.
    if (read_.count(field) == 0) throw ProgramError(PlaceOf(field), "unknown field");
  }
}

int64_t JsonObjectReader::IntegerValue(const nlohmann::json& value, const std::string& place,
                                       int64_t min, int64_t max) {
  // The library counts unsigned numbers as integers too. One above the int64_t range, such as
  // 9223372036854775808, would turn negative in get<int64_t>, so it is refused before the
  // conversion. A number written 1.0 is a floating value and is refused as well.
  const bool fits = value.is_number_integer() &&
                    (!value.is_number_unsigned() ||
                     value.get<uint64_t>() <=
                         static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
  if (!fits) throw ProgramError(place, Range(min, max));
  const auto number = value.get<int64_t>();
  if (number < min || number > max) throw ProgramError(place, Range(min, max));
  return number;
}

}  // namespace hostprogram
