// What each child of a <note> belongs to: the chord's rhythm, the chord as a
// whole, or the one note.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string_view>

namespace hostprogram {

// The elements of a <note> by what they belong to. A chord writes its rhythm
// (duration, type, dots, tuplet ratio, voice, staff, grace and cue) on every
// note; what belongs to the chord as a whole (stem, beams, lyrics, and the
// notations but those of one note: slurs, fermatas, articulations,
// ornaments, dynamics, arpeggios, tuplet brackets) once, on its first note;
// and what belongs to one note (pitch, accidental, notehead, ties,
// fingering, string and fret, glissandos, instrument, play) on that note.
class NoteContent {
 public:
  static bool IsRhythm(std::string_view name);
  static bool IsChordLevel(std::string_view name);
  // A child of <notations> (or of its <technical>) that belongs to one note.
  static bool IsNoteNotation(std::string_view name);
  // A child of <notations> that a rest keeps: a fermata and tuplet brackets.
  static bool IsRestNotation(std::string_view name);

  // Removes from a <notations> element what belongs to one note (keepNote
  // false) or what belongs to the chord (keepNote true), an emptied
  // <technical> with it.
  static void FilterNotations(pugi::xml_node notations, bool keepNote);
  // Removes every <notations> of a note that holds no element.
  static void RemoveEmptyNotations(pugi::xml_node note);

  // The alteration that a note's accidental sign shows; none where it shows
  // none (or hides it). A sign of quarter tones or another system shows the
  // note's own alteration.
  static std::optional<int> SignOf(pugi::xml_node note);
  // Whether the note ends a tie (a <tie> or <tied> of type stop).
  static bool EndsATie(pugi::xml_node note);
};

}  // namespace hostprogram
