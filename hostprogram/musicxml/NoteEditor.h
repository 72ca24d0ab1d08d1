// Edits of one <note> element.
#pragma once

#include <pugixml.hpp>
#include <string>

#include "simhost/PitchSpelling.h"

namespace hostprogram {

// Changes what a <note> element says about its pitch and leaves everything
// else in it as it is. Children are placed in the order the note's content
// model gives them.
class NoteEditor {
 public:
  explicit NoteEditor(pugi::xml_node note) : note_(note) {}

  // Writes the pitch into the note's <pitch> (in place), or puts a <pitch>
  // where its <rest> was.
  void SetPitch(sim::PitchSpelling::Written pitch);
  // Replaces the note's accidental sign; an empty value removes it.
  void SetAccidental(const std::string& value);
  // Makes the note a rest: <rest/> in place of its pitch, and no tie,
  // accidental, stem or notehead of the pitch that went.
  void MakeRest();
  // Removes <tie> and the <tied> notations (and notations left empty).
  void RemoveTies();
  // Takes the pitch, accidental and ties of another note of the chord.
  void TakePitchOf(pugi::xml_node other);
  // Turns a copy of a chord's head into a further note of the chord: <chord/>
  // first, and none of the head's lyrics, notations, ties, accidental or ids.
  void MakeChordMember();

  void RemoveAll(const char* name);
  pugi::xml_node Insert(const char* name);
  pugi::xml_node InsertCopy(pugi::xml_node source);

 private:
  static int Rank(const std::string& name);
  pugi::xml_node FirstAfter(const std::string& name) const;
  void RemoveEmptyNotations();

  pugi::xml_node note_;
};

}  // namespace hostprogram
