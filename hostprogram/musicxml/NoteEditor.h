// Edits of one <note> element.
#pragma once

#include <pugixml.hpp>
#include <string>

#include "simhost/PitchSpelling.h"

namespace hostprogram {

// Changes what a <note> element says and leaves everything else in it as it
// is; NoteContent tells what belongs to the chord and what to one note.
// Children are placed in the order the note's content model gives them.
class NoteEditor {
 public:
  explicit NoteEditor(pugi::xml_node note) : note_(note) {}

  // Writes the pitch into the note's <pitch> (in place), or puts a <pitch>
  // where its <rest> was.
  void SetPitch(sim::PitchSpelling::Written pitch);
  // Replaces the note's accidental sign; an empty value removes it.
  void SetAccidental(const std::string& value);
  // Gives a note without a note value its <type> and dots.
  void SetNoteValue(const std::string& type, int dots);
  // Sets the <duration> (in the part's divisions).
  void SetDuration(int64_t divisions);
  // Makes the note a rest that keeps only what a rest carries: its rhythm,
  // voice, staff, beams, a fermata and tuplet brackets.
  void MakeRest();
  // Takes away what belonged to the note's own pitch (accidental, notehead,
  // ties, fingering and the like), so that another pitch can be written in.
  void RemoveOwnNotes();
  // Makes a note of a chord its first note in place of head: no <chord/>,
  // and head's rhythm, stem, beams, lyrics and the chord's notations instead
  // of any of its own; its own ties, fingering and the like stay.
  void BecomeFirstInPlaceOf(pugi::xml_node head);
  // Keeps only the chord's rhythm and an <instrument> reference: what a new
  // note of the chord holds besides its pitch. Attributes go too.
  void KeepRhythmOnly();
  // Makes the note a further note of its chord.
  void MakeChordMember();
  // Adds a tie of the given type ("start", "stop") with its notation.
  void AddTie(const char* type);
  // Removes the ties of a type (the <tie> and the <tied> notation).
  void RemoveTie(const std::string& type);
  // Removes the slurs of a number and type.
  void RemoveSlur(const std::string& number, const std::string& type);

  void RemoveAll(const char* name);
  pugi::xml_node Insert(const char* name);
  pugi::xml_node InsertCopy(pugi::xml_node source);

 private:
  static int Rank(const std::string& name);
  pugi::xml_node FirstAfter(const std::string& name) const;
  pugi::xml_node Notations();

  pugi::xml_node note_;
};

}  // namespace hostprogram
