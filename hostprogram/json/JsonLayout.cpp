/*
 * Formats a JSON value by recursion: Append spreads a value over lines and calls itself for each
 * child, until FitsOnOneLine lets AppendOneLine finish that branch. Both add to one string, and
 * the caller of Append has already indented the line on which the value starts.
 */
#include "hostprogram/json/JsonLayout.h"

namespace hostprogram {

namespace {

using Json = nlohmann::ordered_json;

void Indent(std::string& out, size_t depth) { out.append(2 * depth, ' '); }

bool IsList(const Json& value) { return value.is_array() || value.is_object(); }

}  // namespace

std::string JsonLayout::Format(const Json& value) {
  std::string out;
  Append(out, value, 0);
  out += '\n';
  return out;
}

// An array fits when none of its items is an array or object; an object fits when each of its
// values fits. So {"cells": [{"measure": 1}]} is spread, as is its list, while the inner object
// stays on one line.
bool JsonLayout::FitsOnOneLine(const Json& value) {
  if (value.is_array()) {
    for (const auto& item : value) {
      if (IsList(item)) return false;
    }
    return true;
  }
  if (value.is_object()) {
    for (const auto& item : value) {
      if (!FitsOnOneLine(item)) return false;
    }
  }
  return true;
}

void JsonLayout::Append(std::string& out, const Json& value, size_t depth) {
  if (FitsOnOneLine(value) || value.empty()) {
    AppendOneLine(out, value);
    return;
  }
  const bool object = value.is_object();
  out += object ? "{\n" : "[\n";
  size_t index = 0;
  for (auto it = value.begin(); it != value.end(); ++it, ++index) {
    Indent(out, depth + 1);
    // Dumping the key as a JSON string adds its quotes and escapes. Only object iterators have a
    // key.
    if (object) out += Json(it.key()).dump() + ": ";
    Append(out, *it, depth + 1);
    out += index + 1 < value.size() ? ",\n" : "\n";
  }
  Indent(out, depth);
  out += object ? '}' : ']';
}

void JsonLayout::AppendOneLine(std::string& out, const Json& value) {
  if (!IsList(value)) {
    out += value.dump();
    return;
  }
  const bool object = value.is_object();
  out += object ? '{' : '[';
  bool first = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!first) out += ", ";
    first = false;
    if (object) out += Json(it.key()).dump() + ": ";
    AppendOneLine(out, *it);
  }
  out += object ? '}' : ']';
}

}  // namespace hostprogram
