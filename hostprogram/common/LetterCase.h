// Text in lower case, for every comparison of the host program that ignores
// case: names of staves, commands, options, extensions, header names.
#pragma once

#include <string>

namespace hostprogram {

// ASCII letter case.
class LetterCase {
 public:
  // The text with its ASCII letters in lower case.
  static std::string Lower(std::string text);
};

}  // namespace hostprogram
