// The MusicXML that the engraver is given for an opened score as the
// document now holds it: a MusicXML score's own text with the document's
// changes written in, or a JSON score set out as MusicXML.
#pragma once

#include <string>

#include "hostprogram/run/OpenedScore.h"
#include "simhost/Document.h"

namespace hostprogram {

// The text to engrave.
class EngravingText {
 public:
  static std::string Of(const OpenedScore& score, const sim::Document& document);
};

}  // namespace hostprogram
