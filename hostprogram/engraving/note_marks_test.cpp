// Guards the marks of changed notes: the notes a command added are marked in
// the after text, the ones it took away in the before text, and a note that
// stayed as it was is never marked, even where a new note of the same chord
// stands beside it.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/engraving/NoteMarks.h"

namespace hostprogram {
namespace {

std::string Fixture(const std::string& name) {
  return ScratchFolder::Read(std::string(ZT_MUSICXML_FIXTURES) + "/" + name);
}

// The notes of a marked text with the given ids, as "P2 G4 chord" texts.
std::vector<std::string> NotesWithIds(const std::string& text,
                                      const std::vector<std::string>& ids) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_string(text.c_str()));
  std::vector<std::string> notes;
  for (const auto& id : ids) {
    const auto found = document.select_node(("//note[@id='" + id + "']").c_str()).node();
    const auto pitch = found.child("pitch");
    notes.push_back(std::string(found.parent().parent().attribute("id").value()) + " " +
                    pitch.child_value("step") + pitch.child_value("octave") +
                    (found.child("chord") ? " chord" : ""));
  }
  return notes;
}

TEST(NoteMarks, MergeMarksTheAddedNotesOnly) {
  const auto marks =
      NoteMarks::Between(Fixture("chorale.musicxml"), Fixture("chorale_merge_alto.musicxml"));
  EXPECT_TRUE(marks.before.changed.empty());
  EXPECT_EQ(NotesWithIds(marks.after.text, marks.after.changed),
            (std::vector<std::string>{"P2 G4 chord", "P2 G4 chord", "P2 F4 chord", "P2 E4 chord",
                                      "P2 D4 chord", "P2 G4 chord", "P2 A4 chord", "P2 B4 chord"}));
}

TEST(NoteMarks, TakenAwayNotesAreMarkedBefore) {
  const auto marks =
      NoteMarks::Between(Fixture("chorale_merge_alto.musicxml"), Fixture("chorale.musicxml"));
  EXPECT_TRUE(marks.after.changed.empty());
  EXPECT_EQ(marks.before.changed.size(), 8u);
}

TEST(NoteMarks, EveryNoteGetsAnIdAndTheChangedOnesTheColour) {
  const std::string chorale = Fixture("chorale.musicxml");
  const auto marks = NoteMarks::Between(chorale, Fixture("chorale_merge_alto.musicxml"), "#D62728");
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(marks.after.text.c_str()));
  const auto notes = document.select_nodes("//note");
  EXPECT_EQ(notes.size(), 44u);
  EXPECT_EQ(document.select_nodes("//note[@color='#D62728']").size(), 8u);
  EXPECT_STREQ(notes.first().node().attribute("id").value(), "after-1");
  const std::string ids = NoteMarks::Ids(chorale);
  EXPECT_NE(ids.find("id=\"score-36\""), std::string::npos);
  EXPECT_EQ(ids.find("id=\"score-37\""), std::string::npos);
  EXPECT_EQ(ids.find("color="), std::string::npos);
}

TEST(NoteMarks, UnchangedScoreHasNoMarks) {
  const std::string chorale = Fixture("chorale.musicxml");
  const auto marks = NoteMarks::Between(chorale, chorale, "#D62728");
  EXPECT_TRUE(marks.before.changed.empty());
  EXPECT_TRUE(marks.after.changed.empty());
}

TEST(NoteMarks, TextThatIsNoScoreIsAnError) {
  EXPECT_THROW(NoteMarks::Between("<opus/>", Fixture("chorale.musicxml")), ProgramError);
  EXPECT_THROW(NoteMarks::Ids("not xml"), ProgramError);
}

}  // namespace
}  // namespace hostprogram
