/*
 * Gives note names as a transposing part shows them, using the transposition table of a MusicXML
 * score. For another kind of score there is no table, and names come back unchanged.
 */
#include "hostprogram/run/WrittenPitches.h"

#include "hostprogram/run/MusicXmlOpenedScore.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

WrittenPitches::WrittenPitches(const OpenedScore& score) {
  if (const auto* musicXml = dynamic_cast<const MusicXmlOpenedScore*>(&score)) {
    // Borrowed from the score, which must outlive this object.
    table_ = &musicXml->Score().Transpositions();
  }
}

bool WrittenPitches::Transposes(uint16_t staff, uint16_t measure) const {
  if (table_ == nullptr) return false;
  const Transposition transposition = table_->At(staff, measure);
  // Steps count even without semitones, since a note that sounds the same but is written a step
  // away has another name.
  return transposition.steps != 0 || transposition.semitones != 0;
}

// A note name tells its letter, alteration and octave whatever the key, so
// that it is read and written under C major.
std::vector<std::string> WrittenPitches::Of(uint16_t staff, uint16_t measure,
                                            const std::vector<std::string>& concert) const {
  if (!Transposes(staff, measure)) return concert;
  using sim::PitchSpelling;
  const Transposition transposition = table_->At(staff, measure);
  std::vector<std::string> written;
  for (const auto& name : concert) {
    const auto pitch = PitchSpelling::ToWritten(PitchSpelling::FromName(name, 0), 0);
    const auto words = PitchSpelling::HeldFromWritten(transposition.ToWritten(pitch), 0);
    // A pitch that cannot be held keeps its concert name, so the result still has one name for
    // each name given.
    written.push_back(words ? PitchSpelling::ToName(*words, 0) : name);
  }
  return written;
}

}  // namespace hostprogram
