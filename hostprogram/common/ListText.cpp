/*
 * Builds the lists; Either sets the last name apart and leaves those before it to Join.
 */
#include "hostprogram/common/ListText.h"

namespace hostprogram {

std::string ListText::Join(const std::vector<std::string>& names, size_t most) {
  // A limit below 2 never cuts, as a cut list shows at least a first and a last name.
  const bool cut = most >= 2 && names.size() > most;
  const size_t shown = cut ? most - 1 : names.size();
  std::string text;
  for (size_t i = 0; i < shown; ++i) {
    if (i > 0) text += ", ";
    text += names[i];
  }
  if (cut) {
    // With 12 names and most 10, nine lead and the last follows, leaving out 2.
    text += ", ... " + names.back() + " (and " + std::to_string(names.size() - most) + " more)";
  }
  return text;
}

std::string ListText::Either(const std::vector<std::string>& names, size_t most) {
  if (names.size() < 2) return Join(names, most);
  const bool cut = most >= 2 && names.size() > most;
  const size_t shown = cut ? most - 1 : names.size() - 1;
  const std::vector<std::string> first(names.begin(), names.begin() + static_cast<long>(shown));
  // With shown as its limit, Join never cuts first again.
  std::string text = Join(first, shown) + (cut ? ", ... or " : " or ") + names.back();
  if (cut) text += " (and " + std::to_string(names.size() - most) + " more)";
  return text;
}

}  // namespace hostprogram
