/*
 * Lowers text byte by byte.
 */
#include "hostprogram/common/LetterCase.h"

#include <algorithm>
#include <cctype>

namespace hostprogram {

std::string LetterCase::Lower(std::string text) {
  // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace hostprogram
