// A voice of a staff that the reader left out of the document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostprogram {

// A voice beyond the host's layers: the voices of a staff take its layers
// in the order they first appear on it, and the notes of any further voice
// stay exactly as the file has them, like grace and cue notes.
struct LeftOutVoice {
  uint16_t staff = 0;                 // document staff
  std::string voice;                  // as the file names it
  std::vector<std::string> measures;  // the file's numbers of the measures it sounds in
};

}  // namespace hostprogram
