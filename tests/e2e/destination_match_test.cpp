// Guards the pattern run from the host's menu: what happens without a
// source or a region record, which command numbers run which operation,
// which destination staves and layers are skipped, examined and rewritten,
// the alert when nothing matches, and source passages that lie after the
// destination or reach past its end.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/PluginFixture.h"

namespace {

// Pattern runs between staves of the four-staff score.
class DestinationMatchTest : public PluginFixture {
 protected:
  // Two measures in slot 1 against two in slot 2.
  void WriteTwoMeasurePair() {
    // Under DIFFERENCES this pair would become "E4 | rest" in measure 1 and "F4" in measure 2, so
    // a run that went ahead would show in the destination.
    score().Write(Score::Cell(1, 1, 0), {"C4 E4", "G4"});
    score().Write(Score::Cell(1, 2, 0), {"D4"});
    score().Write(Score::Cell(2, 1, 0), {"C4", "G4"});
    score().Write(Score::Cell(2, 2, 0), {"D4 F4"});
  }

  void ExpectNothingSaved() {
    EXPECT_EQ(Calls("FX_SaveTGF"), 0u);
    EXPECT_TRUE(host().Frames().Saves().empty());
  }
};

TEST_F(DestinationMatchTest, WithoutSourceNothingHappens) {
  WriteTwoMeasurePair();
  for (const int16_t command : {kDifferences, kMerge, kUnisons}) {
    EXPECT_EQ(Run(command, Score::Slot(2, 1, 2)), 0) << command;
  }
  // The silence sets this case apart from a run that finds no match, which also returns 0 but
  // raises an alert.
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(Calls("FX_LoadTGF"), 0u);
  ExpectNothingSaved();
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "C4 | G4");
}

TEST_F(DestinationMatchTest, WithoutRegionRecordNoDestinationMatches) {
  WriteTwoMeasurePair();
  ASSERT_EQ(SetSource(Score::Slot(1, 1, 2)), 0);
  // The source is set, so the run gets past the silent return of the test above and ends in the
  // no-match alert.
  EXPECT_EQ(InvokeWithoutRecord(kDifferences), 0);
  ExpectOnlyAlert(kNoMatchText, kNoMatchTitle);
  ExpectNothingSaved();
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "C4 | G4");
}

// Command numbers outside the table, with a source set.
class CommandNumberTest : public DestinationMatchTest,
                          public ::testing::WithParamInterface<int16_t> {};

TEST_P(CommandNumberTest, UnknownCommandRunsDifferences) {
  score().Write(Score::Cell(1, 1, 0), {"C4 E4"});
  score().Write(Score::Cell(2, 1, 0), {"C4"});
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 1), GetParam(), Score::Slot(2, 1, 1)), 1);
  // The result names the operation: from C4 E4 against C4, DIFFERENCES drops the shared C4 and
  // adds E4, while MERGE would give "C4 E4" and UNISONS "C4".
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "E4");
}

INSTANTIATE_TEST_SUITE_P(OutsideTheTable, CommandNumberTest,
                         ::testing::Values(int16_t{4}, int16_t{7}, int16_t{-1}, int16_t{32767}));

// A destination on the source staff, and the two measures it leaves.
struct Overlap {
  const char* what;
  sim::Region destination;
  const char* firstMeasure;
  const char* secondMeasure;
  // Whether a save is expected. The return value cannot tell, as a skipped source staff also gives
  // 1 without an alert.
  bool processed;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const Overlap& c, std::ostream* os) { *os << c.what; }

constexpr const char* kFirstMeasure = "C4 | E4 | G4 | B4";
constexpr const char* kSecondMeasure = "D4 | F4 | A4 | C5";

// The staff of slot 1 holds four quarters in each of measures 1 and 2; the
// source is the first two of measure 1 (positions 0 and 256), ending at 256.
// MERGE adds C4 and E4 to a processed destination.
class OverlapTest : public DestinationMatchTest, public ::testing::WithParamInterface<Overlap> {};

TEST_P(OverlapTest, SourceStaffIsSkippedOnlyWhereItOverlapsTheSource) {
  score().Write(Score::Cell(1, 1, 0), {"C4", "E4", "G4", "B4"});
  score().Write(Score::Cell(1, 2, 0), {"D4", "F4", "A4", "C5"});
  // The fields run slot context, slot, measure and position for the start, then the same four for
  // the end. The end position counts as inside: E4 at 256 belongs to this source.
  const sim::Region source{0, 1, 1, 0, 0, 1, 1, Score::kQuarter};
  const Overlap& c = GetParam();
  EXPECT_EQ(RunFrom(source, kMerge, c.destination), 1);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(score().Passage(Score::Cell(1, 1, 0)), c.firstMeasure);
  EXPECT_EQ(score().Passage(Score::Cell(1, 2, 0)), c.secondMeasure);
  EXPECT_EQ(Calls("FX_SaveTGF"), c.processed ? 1u : 0u);
}

// Both ends are inclusive, so a destination starting at 256 shares E4 with the source and is
// skipped, while one starting at 257 is processed. That one ends at 768 and takes in G4 at 512 and
// B4 at 768, two quarters for the source's two. LaterMeasure repeats the source's positions in
// measure 2, so positions alone cannot decide an overlap.
INSTANTIATE_TEST_SUITE_P(
    Regions, OverlapTest,
    ::testing::Values(Overlap{"SameSelection",
                              {0, 1, 1, 0, 0, 1, 1, Score::kQuarter},
                              kFirstMeasure,
                              kSecondMeasure,
                              false},
                      Overlap{"TouchingAtSourceEnd",
                              {0, 1, 1, Score::kQuarter, 0, 1, 1, 2 * Score::kQuarter},
                              kFirstMeasure,
                              kSecondMeasure,
                              false},
                      Overlap{"JustAfterSourceEnd",
                              {0, 1, 1, Score::kQuarter + 1, 0, 1, 1, 3 * Score::kQuarter},
                              "C4 | E4 | G4 C4 | B4 E4",
                              kSecondMeasure,
                              true},
                      Overlap{"LaterMeasure",
                              {0, 1, 2, 0, 0, 1, 2, Score::kQuarter},
                              kFirstMeasure,
                              "D4 C4 | F4 E4 | A4 | C5",
                              true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DestinationMatchTest, TouchingRegionSkipsOnlyTheSourceStaff) {
  score().Write(Score::Cell(1, 1, 0), {"C4", "E4", "G4"});
  score().Write(Score::Cell(2, 1, 0), {"D4", "D4", "D4"});
  const sim::Region source{0, 1, 1, 0, 0, 1, 1, Score::kQuarter};
  // The destination spans slots 1 and 2 from 256 to 512. Slot 1 shares position 256 with the
  // source and is left alone; in slot 2 the entries at 256 and 512 take C4 and E4, and the D4 at 0
  // lies before the region.
  const sim::Region destination{0, 1, 1, Score::kQuarter, 0, 2, 1, 2 * Score::kQuarter};
  EXPECT_EQ(RunFrom(source, kMerge, destination), 1);
  EXPECT_EQ(score().Passage(Score::Cell(1, 1, 0)), "C4 | E4 | G4");
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "D4 | D4 C4 | D4 E4");
}

TEST_F(DestinationMatchTest, OnlyMatchingStavesAndLayersAreSaved) {
  for (const uint16_t layer : {uint16_t{0}, uint16_t{1}}) {
    score().Write(Score::Cell(1, 1, layer), {"C4", "E4"});
  }
  score().Write(Score::Cell(2, 1, 0), {"D4", "D4"});         // matches in layer 0
  score().Write(Score::Cell(2, 1, 1), {"D4", "D4", "D4"});   // three entries
  score().Write(Score::Cell(3, 1, 0), {{"D4", 512}, "D4"});  // other durations
  score().Write(Score::Cell(3, 1, 1), {"D4", "D4"});         // matches in layer 1
  score().Write(Score::Cell(4, 1, 0), {"D4"});               // one entry
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 1), kMerge, sim::Region::Slots(2, 4, 1, 1)), 1);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(host().Frames().Saves().size(), 2u);
  EXPECT_EQ(host().Frames().AcceptedSaveCount(Score::Cell(2, 1, 0)), 1);
  EXPECT_EQ(host().Frames().AcceptedSaveCount(Score::Cell(3, 1, 1)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "D4 C4 | D4 E4");
  EXPECT_EQ(score().Passage(Score::Cell(3, 1, 1)), "D4 C4 | D4 E4");
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 1)), "D4 | D4 | D4");
  EXPECT_EQ(score().Passage(Score::Cell(3, 1, 0)), "D4 | D4");
  EXPECT_EQ(score().Passage(Score::Cell(4, 1, 0)), "D4");
}

TEST_F(DestinationMatchTest, NoMatchAnywhereIsAlertedAndSavesNothing) {
  score().Write(Score::Cell(1, 1, 0), {"C4", "E4"});
  score().Write(Score::Cell(2, 1, 0), {"D4"});
  // This single entry lasts as long as the source's two quarters together, yet it is no match:
  // entries are compared one by one, not by total length. Slot 4 is empty and does not match
  // either.
  score().Write(Score::Cell(3, 1, 0), {{"D4", 512}});
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 1), kDifferences, sim::Region::Slots(2, 4, 1, 1)), 0);
  ExpectOnlyAlert(kNoMatchText, kNoMatchTitle);
  ExpectNothingSaved();
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "D4");
}

TEST_F(DestinationMatchTest, EmptySourceLayersExamineNoDestination) {
  score().Write(Score::Cell(2, 1, 0), {"D4"});
  // With no source entries there is nothing to compare, so the run ends with 1 and no alert,
  // unlike a comparison that fails, which gives 0.
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 1), kDifferences, Score::Slot(2, 1, 1)), 1);
  EXPECT_TRUE(Alerts().empty());
  ExpectNothingSaved();
  for (const auto& call : host().Log().Of("FX_LoadTGF")) {
    EXPECT_EQ(call.Arg("slot"), 1) << "a destination was loaded: " << call.ToString();
  }
}

TEST_F(DestinationMatchTest, NoEntriesInsideEitherRegionStillMatches) {
  // Source entries at 0 and 256 lie before the source region's start.
  score().Write(Score::Cell(1, 1, 0), {"C4", "E4"});
  score().Write(Score::Cell(2, 1, 0), {"D4", "D4"});
  // Positions 600 to 700 lie past both quarters of each staff, so zero entries face zero entries.
  // The source layer itself is not empty, so the destination is still examined, matches, and is
  // saved unchanged.
  const sim::Region source{0, 1, 1, 600, 0, 1, 1, 700};
  const sim::Region destination{0, 2, 1, 600, 0, 2, 1, 700};
  EXPECT_EQ(RunFrom(source, kDifferences, destination), 1);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(host().Frames().AcceptedSaveCount(Score::Cell(2, 1, 0)), 1) << "a match is saved";
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "D4 | D4");
}

TEST_F(DestinationMatchTest, RestAgainstNoteOfSameDurationMatches) {
  score().Write(Score::Cell(1, 1, 0), {"rest", "C4", "rest"});
  score().Write(Score::Cell(2, 1, 0), {"C4 E4", "rest", "rest"});
  // The durations agree pairwise, and a rest counts as an entry without notes. Rest against C4 E4,
  // C4 against rest and rest against rest have no common note, so UNISONS leaves three rests.
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 1), kUnisons, Score::Slot(2, 1, 1)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "rest | rest | rest");
  EXPECT_EQ(host().Frames().AcceptedSaveCount(Score::Cell(2, 1, 0)), 1);
}

TEST_F(DestinationMatchTest, PositionsOfMatchingEntriesDoNotCount) {
  score().Write(Score::Cell(1, 1, 0), {"C4 E4", "G4"});
  score().Write(Score::Cell(2, 3, 0), {"C4"});
  score().Write(Score::Cell(2, 4, 0), {"rest"});
  // The source's quarters stand at 0 and 256 of one measure, the destination's at 0 of two
  // measures. They pair in order: C4 E4 against C4 gives E4, and G4 against the rest gives G4.
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 1), kDifferences, Score::Slot(2, 3, 4)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 3, 0)), "E4");
  EXPECT_EQ(score().Passage(Score::Cell(2, 4, 0)), "G4");
}

TEST_F(DestinationMatchTest, SourceAfterTheDestinationIsApplied) {
  const std::vector<const char*> source = {"C4 E4", "D4 F4", "E4 G4", "F4 A4"};
  for (uint16_t i = 0; i < 4; ++i) {
    score().Write(Score::Cell(1, static_cast<uint16_t>(9 + i), 0), {source[i]});
    score().Write(Score::Cell(2, static_cast<uint16_t>(1 + i), 0), {"C5"});
  }
  EXPECT_EQ(RunFrom(Score::Slot(1, 9, 12), kMerge, Score::Slot(2, 1, 4)), 1);
  EXPECT_TRUE(Alerts().empty());
  // C5 occurs in no source chord, so the whole chord is appended behind it; the names follow note
  // order, not pitch, as in "C5 C4 E4".
  for (uint16_t i = 0; i < 4; ++i) {
    EXPECT_EQ(score().Passage(Score::Cell(2, static_cast<uint16_t>(1 + i), 0)),
              std::string("C5 ") + source[i]);
  }
}

TEST_F(DestinationMatchTest, SourceReachingPastTheDestinationEndIsNotCutShort) {
  for (uint16_t m = 3; m <= 6; ++m) score().Write(Score::Cell(1, m, 0), {"C4 E4"});
  for (uint16_t m = 1; m <= 4; ++m) score().Write(Score::Cell(2, m, 0), {"C4"});
  // Source measures 5 and 6 lie beyond the destination's last measure. Cutting the source at
  // measure 4 would leave two entries against four and end in the no-match alert.
  EXPECT_EQ(RunFrom(Score::Slot(1, 3, 6), kDifferences, Score::Slot(2, 1, 4)), 1);
  EXPECT_TRUE(Alerts().empty());
  for (uint16_t m = 1; m <= 4; ++m) EXPECT_EQ(score().Passage(Score::Cell(2, m, 0)), "E4") << m;
  for (uint16_t m = 3; m <= 6; ++m) EXPECT_EQ(score().Passage(Score::Cell(1, m, 0)), "C4 E4") << m;
}

TEST_F(DestinationMatchTest, RegionEdgesInsideMeasuresBoundTheEntries) {
  score().Write(Score::Cell(1, 3, 0), {"C5", "D5", "E5", "F5"});
  score().Write(Score::Cell(2, 1, 0), {"C4", "C4", "C4", "C4"});
  score().Write(Score::Cell(2, 2, 0), {"C4", "C4", "C4", "C4"});
  // The region takes 512 and 768 of measure 1 and 0 and 256 of measure 2, four quarters for the
  // source's four. The other four entries must keep their plain C4.
  const sim::Region destination{0, 2, 1, 2 * Score::kQuarter, 0, 2, 2, Score::kQuarter};
  EXPECT_EQ(RunFrom(Score::Slot(1, 3, 3), kMerge, destination), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "C4 | C4 | C4 C5 | C4 D5");
  EXPECT_EQ(score().Passage(Score::Cell(2, 2, 0)), "C4 E5 | C4 F5 | C4 | C4");
}

TEST_F(DestinationMatchTest, SourceInAnotherSlotContextIsFound) {
  // Slot 1 of the reversed context holds the staff of slot 4.
  score().Write(Score::Cell(4, 1, 0), {"C4 E4"});
  score().Write(Score::Cell(2, 1, 0), {"C4"});
  // Slot 1 in context 0 is empty here, so a lookup that ignored the context would find no source
  // and leave C4 unchanged. The end position 0x7FFFFFFF takes in the whole measure.
  const sim::Region source{sim::Document::kReversedContext, 1, 1, 0,
                           sim::Document::kReversedContext, 1, 1, 0x7FFFFFFF};
  EXPECT_EQ(RunFrom(source, kDifferences, Score::Slot(2, 1, 1)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "E4");
}

TEST_F(DestinationMatchTest, EveryLayerTheHostHasIsWalked) {
  doc().SetMaxLayers(6);
  score().Write(Score::Cell(1, 1, 5), {"C4 E4"});
  score().Write(Score::Cell(2, 1, 5), {"C4"});
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 1), kDifferences, Score::Slot(2, 1, 1)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 5)), "E4");
}

TEST_F(DestinationMatchTest, NoLayerPastTheHostsCountIsLoaded) {
  doc().SetMaxLayers(2);
  score().Write(Score::Cell(1, 1, 1), {"C4 E4"});
  score().Write(Score::Cell(2, 1, 1), {"C4"});
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 1), kDifferences, Score::Slot(2, 1, 1)), 1);
  // Layer 1 is the last of two and must still be processed, so the loop below cannot pass merely
  // because nothing was loaded.
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 1)), "E4");
  for (const auto& call : host().Log().Of("FX_LoadTGF")) {
    EXPECT_LT(call.Arg("layer"), 2) << call.ToString();
  }
}

TEST_F(DestinationMatchTest, SecondRunWorksOnWhatTheFirstSaved) {
  score().Write(Score::Cell(1, 1, 0), {"C4 E4", "G4"});
  score().Write(Score::Cell(2, 1, 0), {"C4", "rest"});
  ASSERT_EQ(RunFrom(Score::Slot(1, 1, 1), kDifferences, Score::Slot(2, 1, 1)), 1);
  ASSERT_EQ(score().Passage(Score::Cell(2, 1, 0)), "E4 | G4");
  // Run keeps the source that RunFrom set. C4 E4 against the saved E4 gives C4, and G4 against G4
  // gives a rest, which restores the start; MERGE then adds E4 and G4. Working from the notes
  // before the first run would repeat "E4 | G4" here.
  EXPECT_EQ(Run(kDifferences, Score::Slot(2, 1, 1)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "C4 | rest");
  EXPECT_EQ(Run(kMerge, Score::Slot(2, 1, 1)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "C4 E4 | G4");
}

}  // namespace
