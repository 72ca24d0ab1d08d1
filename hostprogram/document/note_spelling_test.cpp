// Guards the spelling of note names into the document's pitch words and
// back: under the key in effect where the entry stands (a key change, an
// independent cell key where the staff allows one), and under no key where
// the staff ignores key signatures, from the very position where a settings
// change says so. A name that is not a pitch is refused with its place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/document/NoteName.h"
#include "hostprogram/document/ScoreDocument.h"
#include "hostprogram/model/KeyCode.h"

namespace hostprogram {
namespace {

constexpr uint16_t kGMajor = 0x0001;
constexpr uint16_t kDMajor = 0x0002;
constexpr uint16_t kFMajor = 0x00FF;

// Staff 5 plain; staff 6 ignores the key from measure 1 position 2048 on;
// staff 7 takes independent keys, with D major in its cell of measure 2.
Score KeyedScore() {
  Score score;
  score.measureCount = 3;
  score.keys = {{3, kFMajor}, {1, kGMajor}};  // out of order, as a file may give them
  Score::Staff plain{5, "", {}, {}, {}, {}};
  Score::Staff ignoring{6, "", {}, {{1, 2048, {true, false}}}, {}, {}};
  Score::Staff independent{7, "", {false, true}, {}, {{2, kDMajor}}, {}};
  score.staves = {plain, ignoring, independent};
  return score;
}

Score::Cell OneEntry(uint16_t measure, int32_t position, std::string name) {
  return {measure, 1, {{1024, position, {std::move(name)}}}};
}

struct Spelling {
  uint16_t staff;
  Score::Cell cell;
  int16_t pitchWord1;
  int16_t pitchWord2;
};

TEST(NoteSpelling, NamesAreSpelledUnderTheKeyAMusicianReadsThemIn) {
  const Spelling cases[] = {
      {5, OneEntry(1, 0, "F#4"), 3, 0},   // G major gives the F its sharp
      {5, OneEntry(1, 0, "F4"), 3, -1},   // a natural against the key
      {5, OneEntry(3, 0, "Bb3"), -1, 0},  // F major from measure 3
      {5, OneEntry(3, 0, "B3"), -1, 1},
      {6, OneEntry(1, 1024, "F#4"), 3, 0},  // before the change: the key counts
      {6, OneEntry(1, 2048, "F#4"), 3, 1},  // from the change on: no key
      {6, OneEntry(2, 0, "F4"), 3, 0},
      {7, OneEntry(2, 0, "C#5"), 7, 0},  // the cell's own D major
      {7, OneEntry(1, 0, "C#5"), 7, 1},  // measure 1 has no cell key: G major
      {5, OneEntry(2, 0, "C#5"), 7, 1},  // staff 5 ignores cell keys (it has none either)
  };
  for (const auto& c : cases) {
    Score score = KeyedScore();
    score.FindStaff(c.staff)->cells = {c.cell};
    sim::Document document;
    ScoreDocument::Build(score, document);
    const auto& entries = document.Entries({c.staff, c.cell.measure, 0});
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].notes.size(), 1u);
    const sim::Note& note = entries[0].notes[0];
    EXPECT_EQ(note.pitchWord1, c.pitchWord1) << c.cell.entries[0].notes[0] << " on " << c.staff;
    EXPECT_EQ(note.pitchWord2, c.pitchWord2) << c.cell.entries[0].notes[0] << " on " << c.staff;
    EXPECT_EQ(ScoreDocument::CellsOf(document, c.staff), std::vector<Score::Cell>{c.cell});
  }
}

TEST(NoteSpelling, AStaffThatIgnoresCellKeysUsesTheMeasureKey) {
  Score score = KeyedScore();
  score.staves[0].cellKeys = {{1, kDMajor}};
  score.staves[0].cells = {OneEntry(1, 0, "C#5")};
  sim::Document document;
  ScoreDocument::Build(score, document);
  EXPECT_EQ(document.Entries({5, 1, 0}).at(0).notes.at(0).pitchWord2, 1);
}

TEST(NoteSpelling, TheDocumentHoldsTheScoreAsGiven) {
  Score score = KeyedScore();
  score.layerCount = 3;
  score.hiddenLayers = {2};
  score.staves[2].cells = {{1, 3, {{512, 0, {"E4", "G4"}}, {512, 512, {}}, {1024, 2048, {"Cx5"}}}}};
  sim::Document document;
  ScoreDocument::Build(score, document);
  EXPECT_EQ(document.ScoreOrder(), (std::vector<uint16_t>{5, 6, 7}));
  EXPECT_EQ(document.MeasureCount(), 3);
  EXPECT_EQ(document.KeyOf(1), kGMajor);
  EXPECT_EQ(document.KeyOf(2), kGMajor);
  EXPECT_EQ(document.KeyOf(3), kFMajor);
  EXPECT_EQ(document.MaxLayers(), 3);
  EXPECT_TRUE(document.LayerShown(0));
  EXPECT_FALSE(document.LayerShown(1));
  const auto& entries = document.Entries({7, 1, 2});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].entryFlags, hostabi::kEntryIsNote);
  EXPECT_EQ(entries[0].notes.size(), 2u);
  EXPECT_EQ(entries[0].notes[1].noteId, 2);
  EXPECT_TRUE(entries[1].IsRest());
  EXPECT_EQ(entries[1].entryFlags, 0u);
  EXPECT_EQ(entries[2].measurePosition, 2048);
  EXPECT_EQ(ScoreDocument::CellsOf(document, 7), score.staves[2].cells);
}

TEST(NoteSpelling, ANameThatIsNoPitchIsRefusedWithItsPlace) {
  for (const char* name : {"H4", "c4", "C", "#4", "C4.5", "C 4", "C1234", "Cq4"}) {
    Score score = KeyedScore();
    score.staves[1].cells = {{2, 1, {{1024, 0, {"C4"}}, {1024, 1024, {"E4", name}}}}};
    sim::Document document;
    try {
      ScoreDocument::Build(score, document);
      ADD_FAILURE() << name << " was read as a pitch";
    } catch (const ProgramError& error) {
      EXPECT_THAT(error.what(),
                  ::testing::StartsWith("staff 6, measure 2, layer 1, entry 2: \"" +
                                        std::string(name) + "\" is not a pitch name"));
    }
  }
}

// A name is taken only in the form the program writes it back, so that no
// pitch is stored as another pitch or under another name: mixed
// accidentals, sharps in another order or count, and leading zeros are
// refused with the form to write instead; an alteration beyond what a pitch
// word holds under the key is refused, never wrapped.
TEST(NoteSpelling, NamesAreTakenOnlyInTheFormTheProgramWrites) {
  const std::string doubles(16383, 'x');  // with a sharp first, 32767 semitones up
  const struct {
    std::string name;
    uint16_t key;
    const char* problem;  // null: taken, and written back as given
  } cases[] = {
      {"C4", 0, nullptr},
      {"F#4", kGMajor, nullptr},
      {"Bb3", kFMajor, nullptr},
      {"Cx5", 0, nullptr},
      {"Ebb-1", 0, nullptr},
      {"G#x4", 0, nullptr},
      {"Dbbb2", 0, nullptr},
      {"Cxx4", 0, nullptr},
      {"B-999", 0, nullptr},
      {"C999", 0, nullptr},
      {"C0", 0, nullptr},
      {"C#b4", 0, "\"C#b4\" mixes sharps and flats; write the alteration one way, as C4"},
      {"Dbx4", 0, "\"Dbx4\" mixes sharps and flats; write the alteration one way, as D#4"},
      {"C##4", 0, "\"C##4\" is written Cx4 (one '#' first, then an 'x' for each double sharp"},
      {"Cx#4", 0, "\"Cx#4\" is written C#x4"},
      {"C#x#4", 0, "\"C#x#4\" is written Cxx4"},
      {"C04", 0, "\"C04\" is written C4"},
      {"C-0", 0, "\"C-0\" is written C0"},
      {"E-01", 0, "\"E-01\" is written E-1"},
      {"C1234", 0, "\"C1234\" is not a pitch name"},
      {"eb5", 0,
       "\"eb5\" is not a pitch name (a letter A-G, accidentals #, x or b, and an "
       "octave, such as F#4 or Bb3); did you mean Eb5?"},
      {"F#" + doubles + "4", 0, nullptr},
      {"F" + doubles + "x4", kGMajor, nullptr},  // the key's own sharp takes one off
      {"F" + doubles + "x4", 0,
       "\"Fxxxxxxxxxxxxxxxxxxx...\" (16386 characters): an alteration of 32768 semitones is "
       "beyond what the document's pitch words hold"},
      {"F#" + doubles + "#4", kGMajor,
       "\"F#xxxxxxxxxxxxxxxxxx...\" (16387 characters) is written Fxxxxxxxxxxxxxxxxxxx..."},
      {"C" + std::string(70001, 'b') + "4", 0,
       "\"Cbbbbbbbbbbbbbbbbbbb...\" (70003 characters): an alteration of so many semitones is "
       "beyond what the document's pitch words hold"},
  };
  for (const auto& c : cases) {
    const std::string shown = c.name.substr(0, 12);
    try {
      const auto words = NoteName::Read(c.name, c.key);
      EXPECT_EQ(c.problem, nullptr) << shown << " was taken";
      if (c.problem == nullptr && c.name.size() < 100) {
        EXPECT_EQ(sim::PitchSpelling::ToName(words, c.key), c.name);
      }
    } catch (const ProgramError& error) {
      ASSERT_NE(c.problem, nullptr) << shown << ": " << error.what();
      EXPECT_THAT(error.what(), ::testing::StartsWith(c.problem));
    }
  }
}

}  // namespace
}  // namespace hostprogram
