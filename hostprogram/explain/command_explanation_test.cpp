// Guards the host program's explanation of what a pattern command meets:
// for every layer of every destination staff the outcome the module's run
// comes to (rewritten; passed over for another number of entries, for the
// first pair of entries whose durations differ, for a source staff without
// entries in the layer, for a hidden layer; the source staff skipped where
// the destination overlaps the source), the chords of MERGE and DIFFERENCES
// that cannot take all the source's pitches (pitches compared as written
// under matching keys and by sound otherwise), and the same in words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostprogram/explain/CommandExplainer.h"
#include "hostprogram/explain/ExplanationText.h"

namespace hostprogram {
namespace {

using ::testing::ElementsAre;
using Outcome = Explanation::Outcome;

constexpr uint16_t kQuarter = 1024;
constexpr uint16_t kHalf = 2048;

void Chords(sim::Document& document, sim::CellAddress cell,
            const std::vector<std::pair<uint16_t, std::vector<std::string>>>& chords) {
  for (const auto& [duration, pitches] : chords) document.AppendChord(cell, duration, pitches);
}

// Staff 1 the source; staff 2 has its rhythm, staff 3 one entry fewer,
// staff 4 its entries with other durations; layer 2 holds nothing on the
// source staff, layer 3 is hidden.
sim::Document Quartet() {
  sim::Document document;
  for (uint16_t staff = 1; staff <= 4; ++staff) document.AddStaff(staff);
  document.SetMeasureCount(2);
  document.SetMaxLayers(3);
  document.SetLayerShown(2, false);
  for (uint16_t measure = 1; measure <= 2; ++measure) {
    Chords(document, {1, measure, 0}, {{kQuarter, {"C4"}}, {kQuarter, {}}, {kHalf, {"E4", "G4"}}});
    Chords(document, {2, measure, 0}, {{kQuarter, {"D4"}}, {kQuarter, {"F4"}}, {kHalf, {}}});
    Chords(document, {3, measure, 0}, {{kHalf, {"A3"}}, {kHalf, {"B3"}}});
    Chords(document, {4, measure, 0}, {{kQuarter, {"C3"}}, {kHalf, {"D3"}}, {kQuarter, {"E3"}}});
    Chords(document, {2, measure, 1}, {{kHalf, {"C5"}}});
    Chords(document, {1, measure, 2}, {{kHalf, {"C5"}}});
  }
  return document;
}

Explanation::Layer Verdict(uint16_t staff, uint16_t layer, Outcome outcome, size_t source = 0,
                           size_t destination = 0) {
  Explanation::Layer verdict;
  verdict.staff = staff;
  verdict.layer = layer;
  verdict.outcome = outcome;
  verdict.sourceEntries = source;
  verdict.destinationEntries = destination;
  return verdict;
}

ExplanationText::Labels Labels() {
  return {[](uint16_t staff) { return std::to_string(staff) + " Staff"; },
          [](uint16_t measure) { return std::to_string(measure); },
          [](int64_t length) { return length; }};
}

TEST(CommandExplanation, EveryDestinationLayerHasItsOutcomeAndItsReason) {
  const sim::Document document = Quartet();
  const sim::Region source = sim::Region::Slots(1, 1, 1, 1);
  const sim::Region destination = sim::Region::Slots(1, 4, 1, 1);
  const Explanation explanation =
      CommandExplainer(document, source, destination).Explain(PatternCommand::Merge);
  ASSERT_EQ(explanation.layers.size(), 12u);
  const struct {
    uint16_t staff;
    uint16_t layer;
    Outcome outcome;
  } expected[] = {
      {1, 1, Outcome::OverlapsSource},    {2, 1, Outcome::Matched},
      {3, 1, Outcome::EntryCountsDiffer}, {4, 1, Outcome::DurationsDiffer},
      {1, 2, Outcome::SourceLayerEmpty},  {4, 2, Outcome::SourceLayerEmpty},
      {1, 3, Outcome::LayerHidden},       {4, 3, Outcome::LayerHidden},
  };
  for (const auto& e : expected) {
    const auto found =
        std::find_if(explanation.layers.begin(), explanation.layers.end(),
                     [&](const auto& l) { return l.staff == e.staff && l.layer == e.layer; });
    ASSERT_NE(found, explanation.layers.end()) << e.staff << " " << e.layer;
    EXPECT_EQ(found->outcome, e.outcome) << e.staff << " " << e.layer;
  }
  const auto& counts = explanation.layers[2];
  EXPECT_EQ(counts.sourceEntries, 3u);
  EXPECT_EQ(counts.destinationEntries, 2u);
  const auto& durations = explanation.layers[3];
  EXPECT_EQ(durations.entry, 2u);
  EXPECT_EQ(durations.destination.duration, kHalf);
  EXPECT_EQ(durations.destination.position, kQuarter);
  EXPECT_EQ(durations.source.duration, kQuarter);
  EXPECT_TRUE(explanation.AnyMatched());
  EXPECT_FALSE(explanation.NoneMatched());
  EXPECT_THAT(
      ExplanationText::Lines(explanation, Labels()),
      ElementsAre("layer 1: 1 Staff skipped: it is the source staff, and the destination "
                  "overlaps the source",
                  "layer 1: 2 Staff has the source's rhythm: rewritten",
                  "layer 1: 3 Staff passed over: 2 entries inside the destination, 3 "
                  "inside the source",
                  "layer 1: 4 Staff passed over: entry 2 lasts 2048 (a half note, measure 1, "
                  "position 1024), the source's 1024 (a quarter, measure 1, position 1024)",
                  "layer 2: passed over: the source staff has no entries in the layer",
                  "layer 3: passed over: the layer is hidden"));
}

// The source staff is examined where the selections lie apart in time,
// and skipped where they touch; a selection's start and end positions
// decide which entries lie inside it.
TEST(CommandExplanation, TheSelectionsDecideWhatIsExamined) {
  const sim::Document document = Quartet();
  const struct {
    sim::Region source;
    sim::Region destination;
    uint16_t staff;
    Outcome outcome;
    size_t sourceEntries;
    size_t destinationEntries;
  } cases[] = {
      {sim::Region::Slots(1, 1, 1, 1), sim::Region::Slots(1, 1, 2, 2), 1, Outcome::Matched, 3, 3},
      {{0, 1, 1, 0, 0, 1, 1, 1024},
       {0, 1, 1, 1024, 0, 1, 1, 0x7FFFFFFF},
       1,
       Outcome::OverlapsSource,
       0,
       0},
      {{0, 1, 1, 0, 0, 1, 1, 1023},
       {0, 1, 1, 1024, 0, 1, 1, 0x7FFFFFFF},
       1,
       Outcome::EntryCountsDiffer,
       1,
       2},
      {{0, 1, 1, 1024, 0, 1, 1, 0x7FFFFFFF},
       {0, 2, 1, 1024, 0, 2, 1, 0x7FFFFFFF},
       2,
       Outcome::Matched,
       2,
       2},
      {{0, 1, 1, 5000, 0, 1, 1, 0x7FFFFFFF},
       sim::Region::Slots(2, 2, 1, 1),
       2,
       Outcome::EntryCountsDiffer,
       0,
       3},
      {{0, 1, 1, 5000, 0, 1, 1, 0x7FFFFFFF},
       {0, 2, 1, 5000, 0, 2, 1, 0x7FFFFFFF},
       2,
       Outcome::Matched,
       0,
       0},
  };
  for (const auto& c : cases) {
    const auto explanation =
        CommandExplainer(document, c.source, c.destination).Explain(PatternCommand::Unisons);
    const auto& verdict = explanation.layers.front();
    EXPECT_EQ(verdict.staff, c.staff);
    EXPECT_EQ(verdict.outcome, c.outcome)
        << c.source.startPosition << " " << c.destination.startPosition;
    if (verdict.outcome == Outcome::OverlapsSource) continue;
    EXPECT_EQ(verdict.sourceEntries, c.sourceEntries);
    EXPECT_EQ(verdict.destinationEntries, c.destinationEntries);
  }
}

// Twelve notes to an entry: MERGE adds the source pitches a chord lacks,
// DIFFERENCES takes away those it has and adds the others; a pitch that
// finds the chord full is named. A pitch the chord holds already, written
// alike under the same key or sounding alike under another, takes no room.
TEST(CommandExplanation, ChordsThatCannotTakeAllThePitchesAreNamed) {
  const std::vector<std::string> eleven{"C2", "D2", "E2", "F2", "G2", "A2",
                                        "B2", "C3", "D3", "E3", "F3"};
  std::vector<std::string> twelve = eleven;
  twelve.push_back("F#4");
  const struct {
    PatternCommand command;
    std::vector<std::string> destination;
    uint16_t destinationKey;
    size_t notes;
    std::vector<std::string> leftOut;
  } cases[] = {
      {PatternCommand::Merge, eleven, 0x0001, 12, {"A4", "C5"}},
      {PatternCommand::Merge, twelve, 0x0001, 12, {"A4", "C5"}},  // F#4 is there
      {PatternCommand::Merge, twelve, 0x0000, 12, {"A4", "C5"}},  // sounds alike
      {PatternCommand::Differences, twelve, 0x0001, 12, {"C5"}},  // F#4 goes, A4 comes
      {PatternCommand::Differences, eleven, 0x0001, 12, {"A4", "C5"}},
      {PatternCommand::Unisons, twelve, 0x0001, 0, {}},
      {PatternCommand::Merge, {"C2"}, 0x0001, 0, {}},
  };
  for (const auto& c : cases) {
    sim::Document document;
    document.AddStaff(1);
    document.AddStaff(2);
    document.SetMeasureCount(1);
    document.SetKey(1, 0x0001);
    document.SetStaffSettings(2, {false, true});
    document.SetCellKey(2, 1, c.destinationKey);
    Chords(document, {1, 1, 0}, {{kHalf, {"F#4", "A4", "C5"}}, {kHalf, {}}});
    Chords(document, {2, 1, 0}, {{kHalf, c.destination}, {kHalf, {"G4"}}});
    const auto explanation =
        CommandExplainer(document, sim::Region::Slots(1, 1, 1, 1), sim::Region::Slots(2, 2, 1, 1))
            .Explain(c.command);
    if (c.leftOut.empty()) {
      EXPECT_TRUE(explanation.crowded.empty()) << c.destination.size();
      continue;
    }
    ASSERT_EQ(explanation.crowded.size(), 1u) << c.destination.size();
    const auto& chord = explanation.crowded.front();
    EXPECT_EQ(chord.staff, 2);
    EXPECT_EQ(chord.measure, 1);
    EXPECT_EQ(chord.position, 0);
    EXPECT_EQ(chord.notes, c.notes);
    EXPECT_EQ(chord.leftOut, c.leftOut);
  }
}

TEST(CommandExplanation, SaysWhyInWords) {
  Explanation explanation;
  for (uint16_t layer = 1; layer <= 3; ++layer) {
    for (uint16_t staff = 2; staff <= 4; ++staff) {
      explanation.layers.push_back(
          Verdict(staff, layer, layer == 1 ? Outcome::Matched : Outcome::SourceLayerEmpty));
    }
  }
  explanation.crowded = {{3, 1, 2, 512, 12, {"C5", "E5"}}};
  EXPECT_THAT(ExplanationText::Lines(explanation, Labels()),
              ElementsAre("layer 1: 2 Staff, 3 Staff, 4 Staff have the source's rhythm: rewritten",
                          "layers 2-3: passed over: the source staff has no entries in the layer",
                          "3 Staff layer 1, measure 2, position 512: the chord has 12 notes; C5, "
                          "E5 not added"));
  Explanation nothing;
  nothing.layers = {Verdict(2, 1, Outcome::EntryCountsDiffer, 3, 1),
                    Verdict(2, 2, Outcome::SourceLayerEmpty)};
  EXPECT_TRUE(nothing.NoneMatched());
  EXPECT_THAT(ExplanationText::Lines(nothing, Labels()),
              ElementsAre("layer 1: 2 Staff passed over: 1 entry inside the destination, 3 "
                          "inside the source",
                          "layer 2: passed over: the source staff has no entries in the layer"));
  Explanation apart;
  apart.sourceOnOneStaff = false;
  EXPECT_FALSE(apart.NoneMatched());
  EXPECT_THAT(ExplanationText::Lines(apart, Labels()),
              ElementsAre("the source lies on more than one staff; SET SOURCE takes a passage of "
                          "one staff"));
}

}  // namespace
}  // namespace hostprogram
