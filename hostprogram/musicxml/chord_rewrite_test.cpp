// Guards the writing of changed chords: the changed chord's notes say what
// the entry holds now (added and removed chord notes, a rest becoming a note
// and the reverse, accidentals that follow the key and the measure, the
// written pitch of transposing parts), what belongs to the chord as a whole
// stays with it, and every byte outside the changed notes is the input's.
#include <gtest/gtest.h>

#include <ostream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "hostprogram/musicxml/MusicXmlFixture.h"
#include "hostprogram/musicxml/NodeSpan.h"

namespace hostprogram {
namespace {

// One case: the entry is set to `notes`, the score is saved, and the measure named by `part` and
// `measure` must read back as `written`. Cells address the document while part and measure address
// the file, so a case needs both. In pickup.musicxml, for example, document measure 2 is the
// measure numbered "1".
struct Rewrite {
  const char* what;
  const char* file;
  // Staff, measure, then one line of entries within them. Staves count from 1 through the whole
  // score, not per part: staff 2 is part P2 in chorale.musicxml but the second staff of P1 in
  // piano.musicxml. The last number counts from 0.
  sim::CellAddress cell;
  // Counts from 0, and a whole chord or a rest is one entry. Entry 1 of piano.musicxml's {2, 1, 0}
  // is therefore the second D3 and A3 pair, not the A3 of the first pair.
  size_t entry;
  std::vector<std::string> notes;  // the entry's notes now; empty for a rest
  const char* part;
  const char* measure;
  // "chord" in front marks a note that joins the one before it, and a word behind the pitch is the
  // sign printed with it. "F#4" and "F#4 sharp" have the same pitch, but the first relies on the
  // key or on an earlier sign in the measure.
  std::vector<std::string> written;  // the measure's notes as written now
};

// The `written` lists hold the notes of every voice and staff of the measure, so a change that
// spills over to a neighbour fails too. Notes come out in the order the entry gives them, not
// sorted by pitch: {"A3", "F#3"} is written as A3 and then chord F#3. For transposing parts the
// entry is in sounding pitch and the list in written pitch: for the B flat clarinet G4 and B4
// become A4 and C#5, and after its change to A, G4 and Eb4 become Bb4 and Gb4.
const Rewrite kRewrites[] = {
    {"NoteGainsAChordMember",
     "chorale.musicxml",
     {2, 1, 0},
     0,
     {"D4", "G4"},
     "P2",
     "1",
     {"D4", "chord G4", "D4", "D4", "B3"}},
    {"HeadTakesANewPitch",
     "chorale.musicxml",
     {1, 1, 0},
     0,
     {"B4"},
     "P1",
     "1",
     {"B4", "G4", "F#4", "E4"}},
    {"NoteBecomesRest",
     "chorale.musicxml",
     {3, 1, 0},
     3,
     {},
     "P3",
     "1",
     {"B3", "B3", "A3", "rest"}},
    {"AccidentalGoesWhereTheKeyGivesTheLetter",
     "chorale.musicxml",
     {2, 2, 0},
     2,
     {"C4"},
     "P2",
     "2",
     {"A3", "B3", "C4", "D4"}},
    {"NaturalAgainstTheKey",
     "chorale.musicxml",
     {2, 2, 0},
     3,
     {"F4", "Bb3"},
     "P2",
     "2",
     {"A3", "B3", "C#4 sharp", "F4 natural", "chord Bb3 flat"}},
    {"ChordLosesItsMember",
     "piano.musicxml",
     {2, 1, 0},
     0,
     {"D3"},
     "P1",
     "1",
     {"F#4", "F#4", "G4", "A4", "D4", "D4", "D3", "D3", "chord A3"}},
    {"HeadTakesTheRemainingMembersPitch",
     "piano.musicxml",
     {2, 1, 0},
     1,
     {"A3", "F#3"},
     "P1",
     "1",
     {"F#4", "F#4", "G4", "A4", "D4", "D4", "D3", "chord A3", "A3", "chord F#3"}},
    {"RestBecomesChord",
     "piano.musicxml",
     {2, 2, 0},
     4,
     {"A3", "C#4"},
     "P1",
     "2",
     {"A4", "grace A4", "G4", "F#4", "E4", "C#4", "A2", "chord E3", "A2", "C#3", "E3", "A3",
      "chord C#4"}},
    {"TupletNoteTakesAPitch",
     "piano.musicxml",
     {2, 2, 0},
     1,
     {"B2"},
     "P1",
     "2",
     {"A4", "grace A4", "G4", "F#4", "E4", "C#4", "A2", "chord E3", "B2", "C#3", "E3", "rest"}},
    {"WrittenWithoutWhitespace",
     "pickup.musicxml",
     {2, 2, 0},
     1,
     {"D4", "B4"},
     "A",
     "1",
     {"D4", "D4", "chord B4"}},
    {"TransposedPartSpelledInItsOwnKey",
     "transposing.musicxml",
     {2, 1, 0},
     0,
     {"A4", "Eb4"},  // concert pitch: written B4 and F4 under the written G major
     "CL",
     "1",
     {"B4", "chord F4 natural", "B4", "B4", "B4"}},
    {"BFlatClarinetWritesTheSoundingPitchAMajorSecondUp",
     "transposing_parts.musicxml",
     {2, 1, 0},
     0,
     {"G4", "B4"},
     "CL",
     "1",
     {"A4", "chord C#5", "A4", "B4", "C#5"}},
    {"ClarinetChangedToAWritesAMinorThirdUp",
     "transposing_parts.musicxml",
     {2, 3, 0},
     3,
     {"G4", "Eb4"},
     "CL",
     "3",
     {"G4", "G4", "A4", "Bb4", "chord Gb4 flat"}},
    {"HornWithoutKeySignatureShowsEverySign",
     "transposing_parts.musicxml",
     {4, 2, 0},
     0,
     {"D4", "Eb4"},
     "HN",
     "2",
     {"A4", "chord Bb4 flat", "F#4 sharp"}},
    {"NaturalAfterTheMeasuresSharp",
     "natural_after_sharp.musicxml",
     {1, 1, 0},
     2,
     {"A4", "F4"},
     "V1",
     "1",
     {"F#4 sharp", "G4", "A4", "chord F4 natural", "B4"}},
    {"NoSignWhereTheMeasureGivesTheLetter",
     "natural_after_sharp.musicxml",
     {1, 2, 0},
     2,
     {"E5", "C#5"},
     "V1",
     "2",
     {"C#5 sharp", "D5", "E5", "chord C#5", "D5"}},
    {"FifthVoiceStaysAsItIs",
     "five_voices.musicxml",
     {1, 1, 0},
     0,
     {"E5", "G5"},
     "P1",
     "1",
     {"E5", "chord G5", "D5", "C5", "D5", "C5", "B4", "G4", "E4", "C4"}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Rewrite. Without it a failure prints the struct's raw bytes instead of the case's name.
void PrintTo(const Rewrite& c, std::ostream* out) { *out << c.what; }

class ChordRewriteTest : public MusicXmlFixture, public ::testing::WithParamInterface<Rewrite> {};

TEST_P(ChordRewriteTest, OnlyTheChangedChordIsRewritten) {
  const Rewrite& c = GetParam();
  const auto input = FixturePath(c.file);
  // Kept as raw bytes, because the node spans below are used as offsets into them.
  const std::string original = ScratchFolder::Read(input);
  auto& score = Open(input);
  SetNotes(c.cell, c.entry, c.notes);
  // One edited entry must count as one changed chord. The check has to stop the test here, since
  // front() on an empty list is undefined.
  ASSERT_EQ(score.ChangedChords(doc()).size(), 1u);
  const auto& chord = *score.ChangedChords(doc()).front();
  // The unchanged front part ends where the white space before the chord's first note starts, so
  // that white space is not compared.
  const size_t head = NodeSpan::Of(chord.notes.front(), original).spaceStart;
  // A length counted from the end, because added or removed notes shift every later offset. With
  // an input of 1000 bytes and a chord ending at 400, the tail is 600 bytes; in an output of 1080
  // bytes it starts at 480.
  const size_t tail = original.size() - NodeSpan::Of(chord.notes.back(), original).end;
  const auto output = Scratch("out.musicxml");
  score.Save(doc(), output);
  const std::string written = ScratchFolder::Read(output);
  EXPECT_EQ(NotesOf(written, c.part, c.measure), c.written);
  EXPECT_EQ(score.EditedText(doc()), written) << "a second writing differs";

  // Everything before the chord's first note and after its last note is the
  // input's, byte for byte.
  ASSERT_GE(written.size(), head + tail);
  EXPECT_EQ(written.substr(0, head), original.substr(0, head));
  // The sizes are unsigned, so without the size check above a too short output would make this
  // start wrap round to a huge number and substr would throw.
  EXPECT_EQ(written.substr(written.size() - tail), original.substr(original.size() - tail));
}

// GoogleTest needs names that are unique in the suite and made of letters, digits and underscores,
// so a new case's `what` has to keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, ChordRewriteTest, ::testing::ValuesIn(kRewrites),
                         [](const auto& info) { return std::string(info.param.what); });

class ChordContentTest : public MusicXmlFixture {
 protected:
  // The written score's notes of one measure of one part.
  pugi::xml_node Note(pugi::xml_document& out, const char* part, const char* measure,
                      size_t index) {
    // The file is read from the scratch folder, so a test has to save to "out.musicxml" before it
    // calls this.
    const auto text = ScratchFolder::Read(Scratch("out.musicxml"));
    // White space between elements is kept as text nodes, and line ends are left as they are, so
    // that tests can check indentation and CRLF; the default flags would drop the first and turn
    // the second into "\n". load_buffer copies the text, so `text` may go, but the returned node
    // points into `out`, which the caller must keep alive.
    out.load_buffer(text.data(), text.size(),
                    (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol);
    auto notes = out.document_element()
                     .find_child_by_attribute("part", "id", part)
                     .find_child_by_attribute("measure", "number", measure)
                     .children("note");
    auto it = notes.begin();
    // `index` counts from 0 over all note elements, with chord members, grace notes and rests
    // included, and must be below their number, as nothing stops the loop at the end.
    for (size_t i = 0; i < index; ++i) ++it;
    return *it;
  }
};

TEST_F(ChordContentTest, ChordMemberHoldsTheChordsRhythmAlone) {
  auto& score = Open(FixturePath("chorale.musicxml"));
  SetNotes({1, 1, 0}, 0, {"G4", "D5"});
  score.Save(doc(), Scratch("out.musicxml"));
  pugi::xml_document out;
  const auto head = Note(out, "P1", "1", 0);
  const auto member = head.next_sibling("note");
  EXPECT_STREQ(head.child("lyric").child_value("text"), "All");
  EXPECT_TRUE(member.child("chord"));
  EXPECT_FALSE(member.child("lyric"));
  // Duration and voice are repeated on the member, while the lyric and the stem stay on the first
  // note alone.
  EXPECT_STREQ(member.child_value("duration"), "2");
  EXPECT_FALSE(member.child("stem")) << "the stem is the chord's, written on its first note";
  EXPECT_STREQ(member.child_value("voice"), "1");
  EXPECT_STREQ(member.child("pitch").child_value("step"), "D");
  EXPECT_STREQ(member.child("pitch").child_value("octave"), "5");
  // The sibling before the member is the white space text node that Note's parse flags keep.
  EXPECT_STREQ(member.previous_sibling().value(), "\n      ") << "indented like its head";
}

TEST_F(ChordContentTest, HeadKeepsTieTupletAndLyricWhenItsPitchChanges) {
  auto& score = Open(FixturePath("piano.musicxml"));
  SetNotes({2, 2, 0}, 1, {"B2"});
  SetNotes({1, 1, 1}, 0, {"D4", "F#4"});
  score.Save(doc(), Scratch("out.musicxml"));
  pugi::xml_document out;
  // Index 8 passes the six notes of the upper staff, one of them a grace note, and then the A2 and
  // E3 chord, and lands on the changed B2.
  const auto triplet = Note(out, "P1", "2", 8);
  EXPECT_STREQ(triplet.child("notations").child("tuplet").attribute("type").value(), "start");
  EXPECT_STREQ(triplet.child("time-modification").child_value("actual-notes"), "3");
  EXPECT_STREQ(triplet.child("beam").child_value(), "begin");
  // A second document, because loading into `out` again would destroy the tree that `triplet`
  // points into.
  pugi::xml_document again;
  const auto tied = Note(again, "P1", "1", 4);
  EXPECT_STREQ(tied.child("tie").attribute("type").value(), "start");
  const auto member = tied.next_sibling("note");
  EXPECT_TRUE(member.child("chord"));
  // A tie joins two notes of one pitch. The D4 keeps its own, but the added F#4 has no partner and
  // must not copy it.
  EXPECT_FALSE(member.child("tie"));
  EXPECT_FALSE(member.child("notations"));
  EXPECT_STREQ(member.previous_sibling().value(), "\r\n            ") << "the file's CRLF";
}

// Two chords of one measure changed: the second's sign follows the first's
// new pitch, not the file's.
TEST_F(ChordContentTest, LaterChangeFollowsTheEarlierOne) {
  auto& score = Open(FixturePath("natural_after_sharp.musicxml"));
  SetNotes({1, 1, 0}, 2, {"A4", "F4"});
  // The F4 added to the third entry already shows a natural, which holds to the end of the
  // measure, so this F4 needs no sign.
  SetNotes({1, 1, 0}, 3, {"B4", "F4"});
  SetNotes({1, 2, 0}, 0, {"C5"});
  // With the file's C#5 still first in the measure this C#5 would need no sign, as the
  // NoSignWhereTheMeasureGivesTheLetter case shows. The edit above took that sharp away, so the
  // sign has to appear here.
  SetNotes({1, 2, 0}, 2, {"E5", "C#5"});
  score.Save(doc(), Scratch("out.musicxml"));
  const std::string written = ScratchFolder::Read(Scratch("out.musicxml"));
  EXPECT_EQ(
      NotesOf(written, "V1", "1"),
      (std::vector<std::string>{"F#4 sharp", "G4", "A4", "chord F4 natural", "B4", "chord F4"}));
  EXPECT_EQ(NotesOf(written, "V1", "2"),
            (std::vector<std::string>{"C5", "D5", "E5", "chord C#5 sharp", "D5"}))
      << "the first note's sharp went with its pitch";
}

// The score is written as the document holds it at each writing, not as it
// held it at the one before (the edit is worked out once per state).
TEST_F(ChordContentTest, EachWritingFollowsTheDocumentAsItIsThen) {
  auto& score = Open(FixturePath("chorale.musicxml"));
  SetNotes({1, 1, 0}, 0, {"G4", "D5"});
  const std::string first = score.EditedText(doc());
  SetNotes({1, 1, 0}, 0, {"A4"});
  const std::string second = score.EditedText(doc());
  EXPECT_NE(second, first);
  EXPECT_EQ(NotesOf(second, "P1", "1").front(), "A4");
  // Back to the first state: the text must equal the first one byte for byte, so nothing of the A4
  // in between may remain.
  SetNotes({1, 1, 0}, 0, {"G4", "D5"});
  EXPECT_EQ(score.EditedText(doc()), first);
}

TEST_F(ChordContentTest, RestTakesAPitchWhereItsRestWas) {
  auto& score = Open(FixturePath("piano.musicxml"));
  SetNotes({2, 2, 0}, 4, {"A3"});
  score.Save(doc(), Scratch("out.musicxml"));
  pugi::xml_document out;
  const auto note = Note(out, "P1", "2", 11);
  EXPECT_FALSE(note.child("rest"));
  // first_child() is the white space inside the note, so its next sibling is the first element.
  // The pitch must stand there, ahead of the duration, because MusicXML fixes the order of a
  // note's children.
  EXPECT_EQ(std::string(note.first_child().next_sibling().name()), "pitch");
  EXPECT_STREQ(note.child_value("duration"), "6");
}

}  // namespace
}  // namespace hostprogram
