// Guards when two real notes count as the same pitch: written alike under
// matching keys (without asking the host), and otherwise sounding at the
// same MIDI key, each converted under the key in effect at its own cell, or
// with key value 0 on a staff that ignores the key; a staff with independent
// cell keys takes the key of a cell detail that carries one. Each case runs
// under hosts of the three record layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "host/HostAbi.h"
#include "tests/e2e/PluginFixture.h"

namespace {

using Words = sim::PitchSpelling::Words;

constexpr uint16_t kCMajor = 0;
constexpr uint16_t kGMajor = 1;
constexpr uint16_t kDMajor = 2;
constexpr Words kF{3, 0};        // F, as the key gives it
constexpr Words kFRaised{3, 1};  // F raised by one against the key

// Hosts whose staff, measure and cell detail records have the layouts of
// before 0x11000000, of 0x11000000, and of 0x12000000 on.
const uint32_t kLayoutVersions[] = {0x10000000, 0x11000000, 0x19000000};

std::string LayoutName(uint32_t version) {
  if (version < 0x11000000) return "OldestLayouts";
  return version < 0x12000000 ? "MiddleLayouts" : "CurrentLayouts";
}

// Single-note passages under keys, staff settings and cell details.
class KeyAwarePitchFixture : public PluginFixture {
 protected:
  // The key values of every MIDI conversion the module asked for.
  std::set<int64_t> ConversionKeys() {
    std::set<int64_t> keys;
    for (const auto& call : host().Log().Of("FX_NoteToMidi")) keys.insert(call.Arg("keyValue"));
    return keys;
  }

  // Runs the command from slot 1 into slot 2 and checks the destination
  // entry: under UNISONS a same pitch is kept and another leaves a rest;
  // under DIFFERENCES a same pitch leaves a rest and another is added,
  // written as copiedWords.
  void ExpectSamePitch(int16_t command, const sim::Region& source, const sim::Region& destination,
                       sim::CellAddress cell, Words copiedWords, Words destinationWords,
                       bool same) {
    ASSERT_EQ(RunFrom(source, command, destination), 1);
    std::vector<Words> notes;
    for (const sim::Note& note : doc().Entries(cell).at(0).notes) {
      notes.push_back({note.pitchWord1, note.pitchWord2});
    }
    std::vector<Words> expected;
    if (command == kUnisons && same) expected = {destinationWords};
    if (command == kDifferences && !same) expected = {destinationWords, copiedWords};
    EXPECT_EQ(notes, expected) << (same ? "taken as different" : "taken as the same");
  }
};

// Two notes, the keys and staff settings they stand under, whether they are
// the same pitch, and how the source's note is written when copied into the
// destination: as it is under one key, else so that it sounds alike.
struct Identity {
  const char* what;
  uint16_t sourceKey;
  Words source;
  bool sourceIgnoresKey;
  uint16_t destinationKey;
  Words destination;
  bool destinationIgnoresKey;
  bool same;
  std::set<int64_t> conversionKeys;  // empty: the written pitches decide
  Words copied;
};

void PrintTo(const Identity& c, std::ostream* os) { *os << c.what; }

const Identity kIdentities[] = {
    {"SameKeySameWords", kGMajor, kF, false, kGMajor, kF, false, true, {}, kF},
    // Under one key the words decide, although the first staff ignores the
    // key and both would sound at the same MIDI key.
    {"SameKeyOtherSecondWord", kGMajor, kFRaised, true, kGMajor, kF, false, false, {}, kFRaised},
    {"OtherKeysSoundingAlike", kGMajor, kF, false, kCMajor, kFRaised, false, true, {0, 1}, kF},
    // The source's F sharp, copied under C major, is a raised F there.
    {"OtherKeysWrittenAlikeSoundingApart",
     kGMajor,
     kF,
     false,
     kCMajor,
     kF,
     false,
     false,
     {0, 1},
     kFRaised},
    {"StaffIgnoringKeyConvertsWithZero",
     kGMajor,
     kF,
     false,
     kDMajor,
     kF,
     true,
     false,
     {0, 1},
     kFRaised},
    {"StaffHonouringKeyConvertsWithIt", kGMajor, kF, false, kDMajor, kF, false, true, {1, 2}, kF},
    {"BothStavesIgnoringKeys", kGMajor, kF, true, kDMajor, kF, true, true, {0}, kF},
};

// Each identity case under each comparing operation and record layout.
class KeyAwarePitchTest
    : public KeyAwarePitchFixture,
      public ::testing::WithParamInterface<std::tuple<Identity, int16_t, uint32_t>> {};

// The source is in slot 1 in measure 1, the destination in slot 2 in
// measure 2; the destination staff ignores the key from measure 2 on.
TEST_P(KeyAwarePitchTest, NotesAreComparedUnderTheirOwnKeys) {
  const auto& [c, command, version] = GetParam();
  ReopenWithHostVersion(version);
  doc().SetKey(1, c.sourceKey);
  doc().SetKey(2, c.destinationKey);
  if (c.sourceIgnoresKey) doc().SetStaffSettings(Score::StaffOf(1), {true, false});
  if (c.destinationIgnoresKey) doc().ChangeStaffSettings(Score::StaffOf(2), 2, 0, {true, false});
  score().WriteWords(Score::Cell(1, 1, 0), {c.source});
  score().WriteWords(Score::Cell(2, 2, 0), {c.destination});
  ExpectSamePitch(command, Score::Slot(1, 1, 1), Score::Slot(2, 2, 2), Score::Cell(2, 2, 0),
                  c.copied, c.destination, c.same);
  EXPECT_EQ(ConversionKeys(), c.conversionKeys);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, KeyAwarePitchTest,
    ::testing::Combine(::testing::ValuesIn(kIdentities),
                       ::testing::Values(PluginFixture::kUnisons, PluginFixture::kDifferences),
                       ::testing::ValuesIn(kLayoutVersions)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).what) +
             (std::get<1>(info.param) == PluginFixture::kUnisons ? "_Unisons_" : "_Differences_") +
             LayoutName(std::get<2>(info.param));
    });

// A staff whose settings change within a measure.
using StaffSpecChangeTest = KeyAwarePitchFixture;

// The staff stops honouring the key half way through measure 3: its first
// entry sounds as F sharp under G major, its second as F.
TEST_F(StaffSpecChangeTest, SpecInEffectAtTheEntrysPositionCounts) {
  doc().SetKey(3, kGMajor);
  doc().ChangeStaffSettings(Score::StaffOf(2), 3, Score::kQuarter, {true, false});
  score().WriteWords(Score::Cell(1, 1, 0), {kFRaised});
  score().WriteWords(Score::Cell(1, 1, 0), {kFRaised});
  score().WriteWords(Score::Cell(2, 3, 0), {kF});
  score().WriteWords(Score::Cell(2, 3, 0), {kF});
  ASSERT_EQ(RunFrom(Score::Slot(1, 1, 1), kUnisons, Score::Slot(2, 3, 3)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 3, 0)), "F#4 | rest");
}

// A staff setting and cell detail of the destination, and whether its plain
// F is then the source's F sharp.
struct CellKey {
  const char* what;
  bool independentKeys;
  bool detailHasKey;
  bool same;
  std::set<int64_t> conversionKeys;
};

void PrintTo(const CellKey& c, std::ostream* os) { *os << c.what; }

// Each cell key case under each record layout.
class CellKeyTest : public KeyAwarePitchFixture,
                    public ::testing::WithParamInterface<std::tuple<CellKey, uint32_t>> {};

// Source F sharp written as a raised F in C major in slot 1; destination a
// plain F in slot 2 in the same measure, whose cell detail holds G major.
TEST_P(CellKeyTest, IndependentCellKeyReplacesTheMeasureKey) {
  const auto& [c, version] = GetParam();
  ReopenWithHostVersion(version);
  doc().SetStaffSettings(Score::StaffOf(2), {false, c.independentKeys});
  doc().SetCellKey(Score::StaffOf(2), 1, kGMajor, c.detailHasKey);
  score().WriteWords(Score::Cell(1, 1, 0), {kFRaised});
  score().WriteWords(Score::Cell(2, 1, 0), {kF});
  ExpectSamePitch(kUnisons, Score::Slot(1, 1, 1), Score::Slot(2, 1, 1), Score::Cell(2, 1, 0),
                  kFRaised, kF, c.same);
  EXPECT_EQ(ConversionKeys(), c.conversionKeys);
}

INSTANTIATE_TEST_SUITE_P(
    Details, CellKeyTest,
    ::testing::Combine(
        ::testing::Values(CellKey{"StaffAndDetailAgree", true, true, true, {0, 1}},
                          CellKey{"DetailWithoutKey", true, false, false, {}},
                          CellKey{"StaffWithoutIndependentKeys", false, true, false, {}}),
        ::testing::ValuesIn(kLayoutVersions)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).what) + "_" + LayoutName(std::get<1>(info.param));
    });

}  // namespace
