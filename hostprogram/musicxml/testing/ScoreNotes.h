// The notes of a partwise MusicXML score as a reader of the notation meets
// them, read afresh from the text: a reading of its own for the tests, which
// shares nothing with the host program's reader that it checks.
#pragma once

#include <compare>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hostprogram/model/AccidentalRule.h"
#include "hostprogram/musicxml/testing/Quarters.h"

namespace hostprogram {

// For each part and measure (in file order), every <note> with its staff,
// its time from the measure's start in quarter notes (<backup> and
// <forward> move it; a <chord/> note shares its chord's time; grace notes
// take none), its written pitch and what it carries; the written key of
// each staff; and the measure's text, to tell the measures a writer changed.
class ScoreNotes {
 public:
  struct Pitch {
    char step = 'C';
    int alter = 0;
    int octave = 4;

    // "Bb4", "F#4", "Cx5", "G#x3".
    std::string Name() const;
    auto operator<=>(const Pitch&) const = default;
  };

  // A <tie> or a <tied> or <slur> of the note's notations.
  struct Span {
    std::string kind;    // "tie", "tied" or "slur"
    std::string type;    // "start", "stop", "continue", ...
    std::string number;  // a slur's number ("1" when it has none); empty for ties
  };

  struct Note {
    size_t number = 0;  // 1, 2, ... among the measure's <note> elements
    int staff = 1;
    Quarters onset;
    Quarters duration;                           // as <duration> says; grace notes have none
    int graceOrder = AccidentalRule::kMainNote;  // grace notes: their order in the measure
    bool chord = false;
    bool grace = false;
    bool cue = false;
    bool rest = false;
    std::optional<Pitch> pitch;      // <pitch>
    std::optional<Pitch> unpitched;  // <unpitched>: its display step and octave
    std::optional<int> sign;         // the alteration that its <accidental> shows
    bool tiedOver = false;           // it has <tie type="stop"/> or <tied type="stop"/>
    std::vector<Span> spans;
    std::string type;  // <type>; empty when it has none
    int dots = 0;
    Quarters tupletRatio = Quarters(1, 1);  // normal-notes / actual-notes
    bool beam = false;
    bool lyric = false;
    bool stem = false;
    int instrumentsWithoutId = 0;
    bool percussionClef = false;  // a percussion clef is in effect on its staff

    // "note 2 (B4)", "note 4 (rest)", "note 5 (unpitched E4)".
    std::string Describe() const;
    // The pitch that ties join: the pitch, or an unpitched note's display.
    std::optional<Pitch> TiePitch() const { return pitch ? pitch : unpitched; }
  };

  // The written keys in effect: one for every staff, and the staves that a
  // <key number="n"> gives a key of their own.
  struct Keys {
    int fifths = 0;
    std::map<int, int> ofStaff;

    int Of(int staff) const;
  };

  struct Measure {
    std::string number;  // its number attribute
    std::string text;    // the element as text, to compare with another score's
    Keys keys;           // in effect at the measure's end
    std::vector<Note> notes;
  };

  struct Part {
    std::string id;
    std::vector<Measure> measures;
  };

  // Throws std::runtime_error when text is no XML or no partwise score.
  explicit ScoreNotes(const std::string& text);

  const std::vector<Part>& Parts() const { return parts_; }
  // The part of that id; nullptr when there is none.
  const Part* PartWithId(const std::string& id) const;

  // The measures, by part id and index among the part's measures, whose
  // text differs from other's measure of the same part id and index, or
  // that other lacks.
  std::set<std::pair<std::string, size_t>> ChangedFrom(const ScoreNotes& other) const;

 private:
  // What holds from measure to measure while a part is read.
  struct PartState {
    long long divisions = 1;
    Keys keys;
    std::map<int, bool> percussion;
  };

  // The reading position inside one measure.
  struct Cursor {
    Quarters position;
    Quarters chordOnset;
    int chordGraceOrder = AccidentalRule::kMainNote;
    int graces = 0;
  };

  static Measure ReadMeasure(const pugi::xml_node& measure, PartState& state);
  static void ReadAttributes(const pugi::xml_node& attributes, PartState& state);
  static Note ReadNote(const pugi::xml_node& note, const PartState& state, Cursor& cursor);
  static void ReadMarks(const pugi::xml_node& element, Note& note);

  std::vector<Part> parts_;
};

}  // namespace hostprogram
