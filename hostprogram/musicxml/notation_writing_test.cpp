// Guards what a musician reads from a written chord: the signs that make
// every note of an edited measure read as its pitch (and the notes whose
// reading a change altered), what belongs to the chord and what to one note
// when chord notes come and go, note values for rests that take notes, what
// a rest keeps, and that no tie or slur is left with one end.
#include <gtest/gtest.h>

#include <ostream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "hostprogram/musicxml/MusicXmlFixture.h"

namespace hostprogram {
namespace {

// A note as the case expects it: its pitch (or "rest"), sign and chord
// membership as NotesOf gives them, then its marks in braces.
std::string Marks(pugi::xml_node note) {
  // The order is fixed: the type with its dots, then the note's direct children as they come in
  // the file, then what its notations hold. A tied quarter reads "{quarter tie:start
  // instrument=KY-I1 stem tied:start}".
  std::vector<std::string> marks;
  std::string type = note.child_value("type");
  // Each dot element adds a point to the type, so a half note with one dot reads "half.".
  for (auto dot = note.child("dot"); dot; dot = dot.next_sibling("dot")) type += ".";
  if (!type.empty()) marks.push_back(type);
  for (auto child : note.children()) {
    const std::string name = child.name();
    if (name == "beam" || name == "stem" || name == "lyric") marks.push_back(name);
    if (name == "instrument")
      marks.push_back("instrument=" + std::string(child.attribute("id").value()));
    // `tie` is the sound and `tied`, found under notations below, is the drawn curve. Both are
    // listed, so a case fails if only one of them is written or removed.
    if (name == "tie") marks.push_back("tie:" + std::string(child.attribute("type").value()));
  }
  // Takes elements at every depth under notations, so a fingering inside `technical` is found. The
  // two containers are skipped because their content is listed in its own right.
  for (auto item : note.select_nodes("notations//*")) {
    const std::string name = item.node().name();
    if (name == "technical" || name == "ornaments") continue;
    std::string mark = name;
    // The type tells a start from a stop for slurs, ties and tuplets; for a fermata it only says
    // which way up it is drawn, so it is left out.
    if (item.node().attribute("type") && name != "fermata") {
      mark += ":" + std::string(item.node().attribute("type").value());
    }
    if (name == "fingering") mark += "=" + std::string(item.node().child_value());
    marks.push_back(mark);
  }
  std::string text;
  for (const auto& mark : marks) text += (text.empty() ? "" : " ") + mark;
  return "{" + text + "}";
}

// Replaces the whole entry: notes that are not listed are removed from the chord.
struct Edit {
  sim::CellAddress cell;
  size_t entry;
  std::vector<std::string> notes;  // empty for a rest
};

// One case: all edits go into the document in order, the score is saved once, and one measure is
// compared by notes and by marks. That measure need not be the edited one: the tie case edits
// measure 1 and looks at measure 2.
struct Written {
  const char* what;
  const char* file;
  std::vector<Edit> edits;
  const char* part;
  const char* measure;
  std::vector<std::string> notes;  // the measure's notes as NotesOf gives them
  // One text per note in the same order as `notes`; an empty list leaves the marks unchecked, as
  // the accidental cases do.
  std::vector<std::string> marks;  // and their marks
  // Staff, measure and pitch of notes that kept their pitch but gained a sign through the edit.
  // Signs on newly added notes are not listed: with Bb4 changed to Bb4 and B4, the flat on Bb4 is,
  // the natural on B4 is not.
  std::vector<MusicXmlScore::AddedSign> addedSigns;
};

// In chord_marks.musicxml the first chord is G4 with fingering 1 and C5 with fingering 5. When
// only C5 stays, it keeps its own 5 and takes over the chord's lyric and slur, while the 1 goes
// with G4. A rest of five eighths fits no single note value, so it becomes a dotted quarter and a
// quarter (3 + 2 eighths), tied, and one entry is written as two notes. When the tie over the bar
// line goes, the F#4 in measure 2 needs its own sharp, since the sign in measure 1 ends at the bar
// line.
const Written kWritten[] = {
    {"NewChordNotesCarryNoBeams",
     "beamed_sixteenths.musicxml",
     {{{2, 1, 0}, 0, {"E4", "C5"}}},
     "OB",
     "1",
     {"E4", "chord C5", "F4", "G4", "A4", "B4"},
     {"{16th stem beam beam}", "{16th}", "{16th stem beam beam}", "{16th stem beam beam}",
      "{16th stem beam beam}", "{quarter stem}"},
     {}},
    {"TheFirstKeptNoteTakesOverTheChord",
     "chord_marks.musicxml",
     {{{2, 1, 0}, 0, {"C5"}}},
     "KY",
     "1",
     {"C5", "D5", "E4", "F#4 sharp"},
     {"{quarter instrument=KY-I1 stem lyric fingering=5 slur:start}",
      "{quarter instrument=KY-I1 stem mordent fermata}",
      "{quarter instrument=KY-I1 stem slur:stop}",
      "{quarter tie:start instrument=KY-I1 stem tied:start}"},
     {}},
    {"ANewChordNoteGetsItsInstrumentAndNothingOfTheFirsts",
     "chord_marks.musicxml",
     {{{2, 1, 0}, 1, {"D5", "F5"}}},
     "KY",
     "1",
     {"G4", "chord C5", "D5", "chord F5", "E4", "F#4 sharp"},
     {"{quarter instrument=KY-I1 stem lyric slur:start fingering=1}",
      "{quarter instrument=KY-I1 stem fingering=5}",
      "{quarter instrument=KY-I1 stem mordent fermata}", "{quarter instrument=KY-I1}",
      "{quarter instrument=KY-I1 stem slur:stop}",
      "{quarter tie:start instrument=KY-I1 stem tied:start}"},
     {}},
    {"ARestKeepsItsFermataAndLosesTheOrnament",
     "chord_marks.musicxml",
     {{{2, 1, 0}, 1, {}}},
     "KY",
     "1",
     {"G4", "chord C5", "rest", "E4", "F#4 sharp"},
     {"{quarter instrument=KY-I1 stem lyric slur:start fingering=1}",
      "{quarter instrument=KY-I1 stem fingering=5}", "{quarter fermata}",
      "{quarter instrument=KY-I1 stem slur:stop}",
      "{quarter tie:start instrument=KY-I1 stem tied:start}"},
     {}},
    {"ASlurGoesWithTheNoteThatEndsIt",
     "chord_marks.musicxml",
     {{{2, 1, 0}, 0, {"C5"}}, {{2, 1, 0}, 2, {}}},
     "KY",
     "1",
     {"C5", "D5", "rest", "F#4 sharp"},
     {"{quarter instrument=KY-I1 stem lyric fingering=5}",
      "{quarter instrument=KY-I1 stem mordent fermata}", "{quarter}",
      "{quarter tie:start instrument=KY-I1 stem tied:start}"},
     {}},
    {"ATieIntoTheNextMeasureGoesWithItsFirstNote",
     "chord_marks.musicxml",
     {{{2, 1, 0}, 3, {}}},
     "KY",
     "2",
     {"F#4 sharp"},
     {"{whole instrument=KY-I1}"},
     {{2, 2, "F#4"}}},
    {"AMeasureRestInThreeFourTakesADottedHalf",
     "measure_rests.musicxml",
     {{{2, 1, 0}, 0, {"G4", "B4"}}},
     "SE",
     "1",
     {"G4", "chord B4"},
     {"{half.}", "{half.}"},
     {}},
    {"AMeasureRestInFiveEightTakesTiedNotesAlongItsBeats",
     "measure_rests.musicxml",
     {{{2, 2, 0}, 0, {"D5"}}},
     "SE",
     "2",
     {"D5", "D5"},
     {"{quarter. tie:start tied:start}", "{quarter tie:stop tied:stop}"},
     {}},
    {"ANewNaturalBesideTheKeysFlatSignsBoth",
     "accidentals.musicxml",
     {{{2, 1, 0}, 0, {"Bb4", "B4"}}},
     "RH",
     "1",
     {"Bb4 flat", "chord B4 natural", "F#4 sharp", "A4", "F#4"},
     {},
     {{2, 1, "Bb4"}}},
    {"ARemovedSignALaterNoteReliedOnMovesToIt",
     "accidentals.musicxml",
     {{{2, 1, 0}, 1, {"G4"}}},
     "RH",
     "1",
     {"Bb4", "G4", "A4", "F#4 sharp"},
     {},
     {{2, 1, "F#4"}}},
    {"ANewSignBeforeAnExistingNoteCancelledThere",
     "accidentals.musicxml",
     {{{2, 1, 0}, 0, {"A#4"}}},
     "RH",
     "1",
     {"A#4 sharp", "F#4 sharp", "A4 natural", "F#4"},
     {},
     {{2, 1, "A4"}}},
    {"ANewSignCountsForTheOtherVoice",
     "accidentals.musicxml",
     {{{2, 2, 0}, 1, {"G#4", "C#5"}}},
     "RH",
     "2",
     {"G#4 sharp", "G#4", "chord C#5 sharp", "A4", "C#5 sharp", "C4", "C5 natural"},
     {},
     {{2, 2, "C5"}}},
};

void PrintTo(const Written& c, std::ostream* out) { *out << c.what; }

class NotationWritingTest : public MusicXmlFixture,
                            public ::testing::WithParamInterface<Written> {};

TEST_P(NotationWritingTest, ReadsAsMeant) {
  const Written& c = GetParam();
  auto& score = Open(FixturePath(c.file));
  // All edits are made before the one save, so they are judged together. In the slur case the
  // first edit hands the slur's start to C5 and the second turns its end into a rest, so the saved
  // C5 must carry no slur at all.
  for (const Edit& edit : c.edits) SetNotes(edit.cell, edit.entry, edit.notes);
  const auto output = Scratch("out.musicxml");
  score.Save(doc(), output);
  const std::string written = ScratchFolder::Read(output);
  EXPECT_EQ(NotesOf(written, c.part, c.measure), c.notes);
  if (!c.marks.empty()) {
    pugi::xml_document tree;
    // The default parse flags are enough here, as Marks reads elements and attributes and no white
    // space between them.
    ASSERT_TRUE(tree.load_string(written.c_str()));
    std::vector<std::string> marks;
    const auto measure = tree.document_element()
                             .find_child_by_attribute("part", "id", c.part)
                             .find_child_by_attribute("measure", "number", c.measure);
    // Chord members and rests get their own text too, so the list lines up with the one from
    // NotesOf.
    for (auto note : measure.children("note")) marks.push_back(Marks(note));
    EXPECT_EQ(marks, c.marks);
  }
  // Compared in every case, so an empty list claims that no kept note gained a sign.
  EXPECT_EQ(score.AddedSigns(doc()), c.addedSigns);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotationWritingTest, ::testing::ValuesIn(kWritten),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace hostprogram
