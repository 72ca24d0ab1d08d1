// Reads the fields of one object of a parsed JSON score: each field with its
// type and range checked, each problem thrown as a ProgramError that names the
// field's place (such as "staves[1].cells[0].measure"). A field that nobody
// asked for is an error too, so that a misspelt name is not silently
// ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hostprogram {

// The fields of one JSON object, read one by one, then Finish().
class JsonObjectReader {
 public:
  // Throws when value is not an object.
  JsonObjectReader(const nlohmann::json& value, std::string place);

  std::string PlaceOf(const std::string& field) const;

  bool Has(const std::string& field) const;
  int64_t Integer(const std::string& field, int64_t min, int64_t max);
  std::optional<int64_t> OptionalInteger(const std::string& field, int64_t min, int64_t max);
  // An optional true or false; absent reads as false.
  bool Flag(const std::string& field);
  std::optional<std::string> OptionalText(const std::string& field);
  // The value of a field that must be there, or null when an optional one
  // is not.
  const nlohmann::json& Value(const std::string& field);
  const nlohmann::json* OptionalValue(const std::string& field);
  // The items of an array field, empty when the field is absent.
  std::vector<const nlohmann::json*> Items(const std::string& field);

  // Throws when the object has a field that was not read.
  void Finish() const;

  // The number a JSON value holds, when it is a whole number from min to max.
  static int64_t IntegerValue(const nlohmann::json& value, const std::string& place, int64_t min,
                              int64_t max);

 private:
  const nlohmann::json& object_;
  std::string place_;
  std::set<std::string> read_;
};

}  // namespace hostprogram
