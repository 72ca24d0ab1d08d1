// The text layout of written JSON score files: readable and stable, so that
// a file written twice is the same file. Objects and lists that hold lists
// of objects are spread over lines, two spaces deeper for each level; every
// other object or list is written on one line, such as one entry of a cell:
//   {"duration": 1024, "notes": ["C4", "E4"]}
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace hostprogram {

// Lays out a JSON value as text.
class JsonLayout {
 public:
  // The text of value, ending with a line break.
  static std::string Format(const nlohmann::ordered_json& value);

 private:
  static bool FitsOnOneLine(const nlohmann::ordered_json& value);
  static void Append(std::string& out, const nlohmann::ordered_json& value, size_t depth);
  static void AppendOneLine(std::string& out, const nlohmann::ordered_json& value);
};

}  // namespace hostprogram
