// Reads a score that a command wrote as a musician reads its notation, and
// says where it reads wrong.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hostprogram/musicxml/testing/ScoreNotes.h"

namespace hostprogram {

// The checks of a written score against the score it was written from. In
// every measure whose text differs from the input's (same part id, same
// place among the part's measures):
// - every pitched note reads as its pitch by AccidentalRule::Read, staff by
//   staff with all voices together, under the written key in effect (cue
//   notes are another player's and are left out);
// - no <chord/> note carries <beam>, <lyric> or <stem>, no rest a tie or a
//   slur, and every <instrument> has an id;
// - where the input writes <type>, every pitched note but grace notes has
//   one, and its type, dots and tuplet give its <duration>;
// - no <pitch> stands on a percussion staff (a percussion clef in effect,
//   or a staff whose notes in the input are all unpitched).
// Over each whole part: every start of a <tie> or <tied> has its stop on a
// later note of the same staff and written pitch and every stop its start,
// and every <slur> start its stop by number, and the reverse.
//
// A fault that the input has too is the user's and not the writer's, so a
// problem counts only where the input has fewer of it: both scores are
// checked over the same measures, and each problem is matched with the
// input's by its place (part, measure, staff, what it is and on which
// pitch), not by the note's number, which added notes shift.
class NotationReader {
 public:
  // The problems of written, which a command wrote from input (both UTF-8
  // MusicXML texts), in words: "part P1 measure 3: note 2 (B4) reads as
  // Bb4". Empty when it reads right.
  static std::vector<std::string> Problems(const std::string& written, const std::string& input);

 private:
  // A problem in words, and its place without note numbers.
  struct Problem {
    std::string text;
    std::string place;
  };
  // Measures by part id and index among the part's measures.
  using Measures = std::set<std::pair<std::string, size_t>>;

  NotationReader(const ScoreNotes& score, const ScoreNotes& input, const Measures& changed);

  static Measures ChangedMeasures(const ScoreNotes& written, const ScoreNotes& input,
                                  std::vector<std::string>& problems);
  std::vector<Problem> Find();
  void CheckMeasure(const ScoreNotes::Part& part, size_t index);
  void CheckReadings(const ScoreNotes::Part& part, size_t index, int staff);
  void CheckNote(const ScoreNotes::Part& part, size_t index, const ScoreNotes::Note& note);
  void CheckRhythm(const ScoreNotes::Part& part, size_t index, const ScoreNotes::Note& note);
  void CheckTies(const ScoreNotes::Part& part, const std::string& kind);
  void CheckSlurs(const ScoreNotes::Part& part);
  void Report(const ScoreNotes::Part& part, size_t index, const std::string& text,
              const std::string& place);
  // The input's part of the same id, else the part itself.
  const ScoreNotes::Part& Reference(const ScoreNotes::Part& part) const;

  const ScoreNotes& score_;
  const ScoreNotes& input_;
  const Measures& changed_;
  bool typed_;                     // the input writes <type>
  std::set<int> unpitchedStaves_;  // of the part being checked, in the input
  std::vector<Problem> found_;
};

}  // namespace hostprogram
