// The one error of the MusicXML reader and writer.
#pragma once

#include <stdexcept>
#include <string>

namespace hostprogram {

// A score file that cannot be read, mapped or written. The message names the
// file and the place in it (line, part, staff, measure) so that it can be
// shown to the user as it stands.
class MusicXmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace hostprogram
