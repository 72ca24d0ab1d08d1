// How a transposing part's written pitches relate to the pitches it sounds.
#pragma once

#include <pugixml.hpp>
#include <string>

#include "hostprogram/musicxml/XmlNumber.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

// What a part's <transpose> adds to a written pitch to give the sounding
// (concert) pitch: letter steps and semitones, octaves included, so that a
// B flat clarinet is -1 step and -2 semitones and a horn in F -4 and -7.
// A part may also be doubled an octave below or above what it plays, which
// leaves its own pitches as they are.
struct Transposition {
  enum class Doubling { None, Below, Above };

  int steps = 0;
  int semitones = 0;
  Doubling doubling = Doubling::None;

  // Reads a <transpose> element: <chromatic> (0 when missing), <diatonic>
  // (taken from the chromatic interval when missing, as a notation program
  // spells it: 2 semitones a second, 3 a third ...), <octave-change> and
  // <double>. Throws ProgramError at place for a number that is not a whole
  // one or lies beyond eight octaves.
  static Transposition Read(pugi::xml_node transpose, const XmlNumber::Place& place);

  bool IsNone() const { return steps == 0 && semitones == 0 && doubling == Doubling::None; }

  // The concert pitch of a written pitch, and the written pitch of a concert
  // pitch.
  sim::PitchSpelling::Written ToConcert(sim::PitchSpelling::Written written) const;
  sim::PitchSpelling::Written ToWritten(sim::PitchSpelling::Written concert) const;

  // The fifths that the interval adds to a written key signature to give the
  // concert key (-2 for a B flat instrument, -1 for a horn in F, 3 for an A
  // instrument).
  int KeyFifths() const { return 7 * semitones - 12 * steps; }

  // How the part is written against concert pitch, for the user: "written a
  // major 2nd higher", "written an octave lower, doubled an octave below",
  // "written at concert pitch".
  std::string Describe() const;

  bool operator==(const Transposition&) const = default;
};

}  // namespace hostprogram
