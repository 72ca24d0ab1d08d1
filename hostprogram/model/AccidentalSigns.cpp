#include "hostprogram/model/AccidentalSigns.h"

#include <utility>

namespace hostprogram {

namespace {

// The signs from three flats to three sharps, as they are written.
constexpr std::string_view kNames[] = {"triple-flat", "flat-flat",    "flat",        "natural",
                                       "sharp",       "double-sharp", "triple-sharp"};
constexpr int kMostAlteration = 3;

// The other names of signs, with the alteration each shows.
constexpr std::pair<std::string_view, int> kOtherNames[] = {
    {"sharp-sharp", 2}, {"natural-sharp", 1}, {"natural-flat", -1}};

}  // namespace

std::optional<std::string_view> AccidentalSigns::NameOf(int alteration) {
  if (alteration < -kMostAlteration || alteration > kMostAlteration) return std::nullopt;
  return kNames[alteration + kMostAlteration];
}

std::optional<int> AccidentalSigns::AlterationOf(std::string_view name) {
  for (int alteration = -kMostAlteration; alteration <= kMostAlteration; ++alteration) {
    if (kNames[alteration + kMostAlteration] == name) return alteration;
  }
  for (const auto& [other, alteration] : kOtherNames) {
    if (other == name) return alteration;
  }
  return std::nullopt;
}

}  // namespace hostprogram
