// Which notes of a MusicXML score a command changed, found by comparing the
// score's text before and after: the writer rewrites only the changed chords
// and keeps every other note element as it was, so a note element of the
// after text that the before text lacks is a note the command added (or a
// rest it filled), and one of the before text that the after text lacks is
// a note it took away. The two texts come back with an id on every note, for
// the page to find them in the engraving, and optionally the changed notes
// in a colour, for pictures.
#pragma once

#include <string>
#include <vector>

namespace hostprogram {

// The notes of two versions of one score, marked.
class NoteMarks {
 public:
  // One version: its text with ids on the notes, and the ids of its notes
  // that the other version lacks.
  struct Marked {
    std::string text;
    std::vector<std::string> changed;
  };

  struct Pair {
    Marked before;
    Marked after;
  };

  // Notes are compared measure by measure of each part, in file order. The
  // ids are "before-N" and "after-N", N counting every note of the text.
  // With a colour (such as "#D62728"), the changed notes carry it as their
  // color attribute. Throws ProgramError when a text is not a partwise score.
  static Pair Between(const std::string& before, const std::string& after,
                      const std::string& colour = "");

  // The text with ids "score-N" on its notes, nothing changed.
  static std::string Ids(const std::string& text);
};

}  // namespace hostprogram
