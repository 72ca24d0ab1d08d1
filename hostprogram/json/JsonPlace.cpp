/*
 * Builds a place's text by recursion from the top link down, with no dot after an empty top.
 */
#include "hostprogram/json/JsonPlace.h"

namespace hostprogram {

std::string JsonPlace::Text() const {
  if (parent == nullptr) return std::string(field);
  std::string text = parent->Text();
  if (field.empty()) return text + "[" + std::to_string(index) + "]";
  return text.empty() ? std::string(field) : text + "." + std::string(field);
}

}  // namespace hostprogram
