// Guards the three pitch operations as the document shows them after a
// pattern command: which notes a destination entry keeps, gains or loses,
// in which order, when it becomes a rest or takes over the source's notes,
// and that a full destination gains nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/PluginFixture.h"

namespace {

// One pitch operation on one entry pair and the destination it leaves.
struct Rewrite {
  const char* what;
  int16_t command;
  const char* source;
  const char* destination;
  const char* result;
};

void PrintTo(const Rewrite& c, std::ostream* os) { *os << c.what; }

const char* const kTwelveNotes = "D4 E4 F4 G4 A4 B4 D5 E5 F5 G5 A5 B5";

// Each rewrite case through the host's menu.
class PitchRewriteTest : public PluginFixture, public ::testing::WithParamInterface<Rewrite> {};

// Source in slot 1 and destination in slot 3, one entry each in measure 2.
TEST_P(PitchRewriteTest, DestinationEntryIsRewritten) {
  const Rewrite& c = GetParam();
  score().Write(Score::Cell(1, 2, 0), {c.source});
  score().Write(Score::Cell(3, 2, 0), {c.destination});
  EXPECT_EQ(RunFrom(Score::Slot(1, 2, 2), c.command, Score::Slot(3, 2, 2)), 1);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(score().Passage(Score::Cell(3, 2, 0)), c.result);
  EXPECT_EQ(score().Passage(Score::Cell(1, 2, 0)), Score::Chord(c.source).pitches)
      << "the source changed";
  EXPECT_EQ(host().Frames().AcceptedSaveCount(Score::Cell(3, 2, 0)), 1);
  EXPECT_EQ(host().Frames().Saves().size(), 1u);
  EXPECT_EQ(doc().Entries(Score::Cell(3, 2, 0))[0].entryFlags2 & hostabi::kEntryLegacyEdited, 0)
      << "marked under a current host";
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, PitchRewriteTest,
    ::testing::Values(
        Rewrite{"DifferencesRemovesThenMakesOnlyNote", 1, "C4 E4", "C4", "E4"},
        Rewrite{"DifferencesAppendsThenRemoves", 1, "E4 C4", "C4", "E4"},
        Rewrite{"DifferencesOfEqualNotesIsRest", 1, "C4", "C4", "rest"},
        Rewrite{"DifferencesKeepsOwnThenAddsSources", 1, "C4 G4 A4", "E4 G4", "E4 C4 A4"},
        Rewrite{"DifferencesRemovesOneOfTwinNotes", 1, "C4", "C4 C4", "C4"},
        Rewrite{"DifferencesTwinSourceRestoresEmptiedNote", 1, "C4 C4", "C4", "C4"},
        Rewrite{"DifferencesEmptiesThenMakesOnlyNote", 1, "C4 E4 G4", "C4 E4", "G4"},
        Rewrite{"DifferencesRestTakesSourceNotes", 1, "C4 E4", "rest", "C4 E4"},
        Rewrite{"DifferencesRestSourceLeavesNotes", 1, "rest", "C4 E4", "C4 E4"},
        Rewrite{"DifferencesRestSourceLeavesRest", 1, "rest", "rest", "rest"},
        Rewrite{"DifferencesFullDestinationDropsPitch", 1, "C4", kTwelveNotes, kTwelveNotes},
        Rewrite{"MergeAppendsWhatIsLacking", 2, "C4 G4", "E4 G4", "E4 G4 C4"},
        Rewrite{"MergeOfEqualNotesChangesNothing", 2, "C4", "C4 E4", "C4 E4"},
        Rewrite{"MergeKeepsTwinNotes", 2, "C4", "C4 C4", "C4 C4"},
        Rewrite{"MergeRestTakesSourceNotes", 2, "C4 E4", "rest", "C4 E4"},
        Rewrite{"MergeRestSourceLeavesNotes", 2, "rest", "C4 E4", "C4 E4"},
        Rewrite{"MergeRestSourceLeavesRest", 2, "rest", "rest", "rest"},
        Rewrite{"MergeFullDestinationUnchanged", 2, "C4", kTwelveNotes, kTwelveNotes},
        Rewrite{"MergeFillsUpToTwelve", 2, "C5 C6", "D4 E4 F4 G4 A4 B4 D5 E5 F5 G5 A5",
                "D4 E4 F4 G4 A4 B4 D5 E5 F5 G5 A5 C5"},
        Rewrite{"UnisonsKeepsShared", 3, "C4 G4", "C4 E4 G4", "C4 G4"},
        Rewrite{"UnisonsWithoutSharedIsRest", 3, "C4", "E4", "rest"},
        Rewrite{"UnisonsKeepsTwinNotes", 3, "C4", "C4 C4 E4", "C4 C4"},
        Rewrite{"UnisonsRestSourceMakesRest", 3, "rest", "C4 E4", "rest"},
        Rewrite{"UnisonsRestSourceKeepsRest", 3, "rest", "rest", "rest"},
        Rewrite{"UnisonsRestDestinationUnchanged", 3, "C4 E4", "rest", "rest"},
        Rewrite{"OctavesAreDifferentPitches", 3, "C5", "C4", "rest"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
