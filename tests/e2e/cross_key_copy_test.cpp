// Guards the pitch a source note keeps when DIFFERENCES or MERGE copies it
// into a destination under another key. The second pitch word is an
// alteration against the key, so a copy written as the source writes it
// would sound elsewhere, and a second MERGE would add it again. Under keys
// that do not match the copy keeps the first word and takes the alteration
// nearest the source's (p, p-1, p+1, p-2, p+2) under which the host sounds it
// at the source's MIDI key; under matching keys it is copied as it is, with
// no conversion at all. Every way a pitch is copied is covered: appended to
// a chord, taken over by a rest, and a chord emptied by DIFFERENCES made a
// note again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/PluginFixture.h"

namespace {

using Words = sim::PitchSpelling::Words;

constexpr uint16_t kCMajor = 0x0000;
constexpr uint16_t kGMajor = 0x0001;
constexpr uint16_t kDMajor = 0x0002;
constexpr uint16_t kFMajor = 0x00FF;
constexpr uint16_t kBFlatMajor = 0x00FE;
constexpr uint16_t kCFlatMajor = 0x00F9;

// A note two octaves below the source's, as the key gives it: no source
// pitch under any key of the table.
constexpr Words kForeign{-14, 0};

// The source's chord and the keys and staff settings of the two cells, with
// the words each source note takes as a copy in the destination.
struct KeyPair {
  const char* what;
  uint16_t sourceKey;
  bool sourceIgnoresKey;
  uint16_t destinationKey;
  bool destinationIgnoresKey;
  std::vector<Words> source;
  std::vector<Words> copies;
};

void PrintTo(const KeyPair& c, std::ostream* os) { *os << c.what; }

const KeyPair kKeyPairs[] = {
    // F sharp and B under D major are a raised F and a raised B flat.
    {"SharpKeyToFlatKey", kDMajor, false, kBFlatMajor, false, {{3, 0}, {6, 0}}, {{3, 1}, {6, 1}}},
    {"FlatKeyToSharpKey", kBFlatMajor, false, kDMajor, false, {{6, 0}, {2, 0}}, {{6, -1}, {2, -1}}},
    // A flat is written alike under both keys.
    {"SharpKeyToCMajor", kGMajor, false, kCMajor, false, {{3, 0}, {5, -1}}, {{3, 1}, {5, -1}}},
    {"FlatKeyToCMajor", kFMajor, false, kCMajor, false, {{6, 0}, {7, 1}}, {{6, -1}, {7, 1}}},
    // F sharp under seven flats is an F flat raised twice.
    {"TwoAlterationsUp", kGMajor, false, kCFlatMajor, false, {{3, 0}, {4, 0}}, {{3, 2}, {4, 1}}},
    {"TwoAlterationsDown",
     kCFlatMajor,
     false,
     kGMajor,
     false,
     {{3, 0}, {0, 0}},
     {{3, -2}, {0, -1}}},
    // The destination converts under key value 0, so C stays C.
    {"DestinationIgnoresAnotherKey",
     kGMajor,
     false,
     kDMajor,
     true,
     {{3, 0}, {0, 0}},
     {{3, 1}, {0, 0}}},
    {"SourceIgnoresAnotherKey",
     kGMajor,
     true,
     kDMajor,
     false,
     {{3, 0}, {0, 0}},
     {{3, -1}, {0, -1}}},
    // Matching keys copy the words, even where one staff ignores the key.
    {"MatchingKeys", kGMajor, false, kGMajor, false, {{3, 0}, {0, 0}}, {{3, 0}, {0, 0}}},
    {"MatchingKeysDestinationIgnoresKey",
     kGMajor,
     false,
     kGMajor,
     true,
     {{3, 0}, {0, 0}},
     {{3, 0}, {0, 0}}},
    {"MatchingKeysSourceIgnoresKey",
     kGMajor,
     true,
     kGMajor,
     false,
     {{3, 0}, {0, 0}},
     {{3, 0}, {0, 0}}},
};

// What the destination entry holds before the command.
enum class Destination {
  Rest,
  // A chord of a pitch the source lacks: every source pitch is appended.
  Foreign,
  // The copy of the source's first pitch: DIFFERENCES empties the chord and
  // makes the rest a note again with the second.
  FirstPitch,
};

std::string NameOf(Destination d) {
  if (d == Destination::Rest) return "Rest";
  return d == Destination::Foreign ? "Foreign" : "FirstPitch";
}

std::vector<Words> NotesOf(Destination d, const KeyPair& c) {
  if (d == Destination::Rest) return {};
  return {d == Destination::Foreign ? kForeign : c.copies.front()};
}

// The destination's words after one command.
std::vector<Words> Expected(Destination d, int16_t command, const KeyPair& c) {
  if (d == Destination::FirstPitch && command == PluginFixture::kDifferences) {
    return {c.copies.back()};
  }
  std::vector<Words> words =
      d == Destination::Foreign ? std::vector<Words>{kForeign} : std::vector<Words>{};
  words.insert(words.end(), c.copies.begin(), c.copies.end());
  return words;
}

// The source's chord in slot 1 in measure 1, the destination's entry in
// slot 2 in measure 2.
class CrossKeyCopyFixture : public PluginFixture {
 protected:
  static sim::CellAddress SourceCell() { return Score::Cell(1, 1, 0); }
  static sim::CellAddress DestinationCell() { return Score::Cell(2, 2, 0); }

  void Lay(const KeyPair& c, Destination d) {
    doc().SetKey(1, c.sourceKey);
    doc().SetKey(2, c.destinationKey);
    if (c.sourceIgnoresKey) doc().SetStaffSettings(Score::StaffOf(1), {true, false});
    if (c.destinationIgnoresKey) {
      doc().ChangeStaffSettings(Score::StaffOf(2), 2, 0, {true, false});
    }
    score().WriteWords(SourceCell(), c.source);
    score().WriteWords(DestinationCell(), NotesOf(d, c));
  }

  int16_t RunOnce(int16_t command) {
    return RunFrom(Score::Slot(1, 1, 1), command, Score::Slot(2, 2, 2));
  }

  std::vector<Words> DestinationWords() {
    std::vector<Words> words;
    for (const sim::Note& note : doc().Entries(DestinationCell()).at(0).notes) {
      words.push_back({note.pitchWord1, note.pitchWord2});
    }
    return words;
  }

  // The MIDI keys the destination's notes sound at, lowest first.
  std::vector<int> DestinationSound(const KeyPair& c) {
    std::vector<int> keys;
    const uint16_t keyValue = c.destinationIgnoresKey ? 0 : c.destinationKey;
    for (const Words& words : DestinationWords()) {
      keys.push_back(sim::PitchSpelling::MidiKey(words, keyValue));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }
};

// Each key pair under each copying command and destination.
class CrossKeyCopyTest
    : public CrossKeyCopyFixture,
      public ::testing::WithParamInterface<std::tuple<KeyPair, int16_t, Destination>> {};

TEST_P(CrossKeyCopyTest, CopiedNoteSoundsAsTheSourcesUnderItsOwnKey) {
  const auto& [c, command, d] = GetParam();
  Lay(c, d);
  ASSERT_EQ(RunOnce(command), 1);
  EXPECT_EQ(DestinationWords(), Expected(d, command, c));

  const bool keysMatch = c.sourceKey == c.destinationKey;
  if (keysMatch) {
    EXPECT_EQ(Calls("FX_NoteToMidi"), 0u) << "converted under matching keys";
  }
  const uint16_t sourceKeyValue = c.sourceIgnoresKey ? 0 : c.sourceKey;
  const uint16_t destinationKeyValue = c.destinationIgnoresKey ? 0 : c.destinationKey;
  for (size_t i = 0; i < c.source.size(); ++i) {
    EXPECT_EQ(c.copies[i].pitchWord1, c.source[i].pitchWord1) << "note " << i;
    if (keysMatch) continue;
    EXPECT_EQ(sim::PitchSpelling::MidiKey(c.copies[i], destinationKeyValue),
              sim::PitchSpelling::MidiKey(c.source[i], sourceKeyValue))
        << "note " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    KeyPairs, CrossKeyCopyTest,
    ::testing::Combine(::testing::ValuesIn(kKeyPairs),
                       ::testing::Values(PluginFixture::kDifferences, PluginFixture::kMerge),
                       ::testing::Values(Destination::Rest, Destination::Foreign,
                                         Destination::FirstPitch)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).what) +
             (std::get<1>(info.param) == PluginFixture::kMerge ? "_Merge_" : "_Differences_") +
             NameOf(std::get<2>(info.param));
    });

// Each key pair with each destination, the command run twice.
class RepeatedCommandTest : public CrossKeyCopyFixture,
                            public ::testing::WithParamInterface<std::tuple<KeyPair, Destination>> {
};

TEST_P(RepeatedCommandTest, MergeTwiceIsMergeOnce) {
  const auto& [c, d] = GetParam();
  Lay(c, d);
  ASSERT_EQ(RunOnce(kMerge), 1);
  const auto once = doc().AllEntries();
  ASSERT_EQ(Run(kMerge, Score::Slot(2, 2, 2)), 1);
  EXPECT_EQ(doc().AllEntries(), once);
}

TEST_P(RepeatedCommandTest, DifferencesTwiceGivesBackTheDestinationsPitches) {
  const auto& [c, d] = GetParam();
  Lay(c, d);
  const std::vector<int> before = DestinationSound(c);
  ASSERT_EQ(RunOnce(kDifferences), 1);
  ASSERT_EQ(Run(kDifferences, Score::Slot(2, 2, 2)), 1);
  EXPECT_EQ(DestinationSound(c), before);
}

INSTANTIATE_TEST_SUITE_P(KeyPairs, RepeatedCommandTest,
                         ::testing::Combine(::testing::ValuesIn(kKeyPairs),
                                            ::testing::Values(Destination::Rest,
                                                              Destination::Foreign,
                                                              Destination::FirstPitch)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).what) + "_" +
                                  NameOf(std::get<1>(info.param));
                         });

// A host whose conversion under the destination's key answers one fixed key
// for every note, which no alteration of the copy meets.
class UnmatchedConversionTest
    : public CrossKeyCopyFixture,
      public ::testing::WithParamInterface<std::tuple<int16_t, Destination>> {};

// G major's F sharp and C copied into C major: each copy tries the five
// alterations, the source's own first, and then keeps the source's words.
TEST_P(UnmatchedConversionTest, CopyKeepsTheSourcesWordsWhenNoAlterationSoundsAlike) {
  const auto& [command, d] = GetParam();
  const KeyPair c{"", kGMajor, false, kCMajor, false, {{3, 0}, {0, 0}}, {{3, 0}, {0, 0}}};
  host().Faults().AnswerMidiUnderKey(kCMajor, 127);
  Lay(c, d);
  ASSERT_EQ(RunOnce(command), 1);
  EXPECT_EQ(DestinationWords(), Expected(d, command, c));
  std::vector<int64_t> tried;
  for (const auto& call : host().Log().Of("FX_NoteToMidi")) {
    if (call.Arg("keyValue") == kCMajor && call.Arg("pitchWord1") == 3) {
      tried.push_back(call.Arg("pitchWord2"));
    }
  }
  EXPECT_EQ(tried, (std::vector<int64_t>{0, -1, 1, -2, 2}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UnmatchedConversionTest,
    ::testing::Combine(::testing::Values(PluginFixture::kDifferences, PluginFixture::kMerge),
                       ::testing::Values(Destination::Rest, Destination::Foreign)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == PluginFixture::kMerge ? "Merge_"
                                                                          : "Differences_") +
             NameOf(std::get<1>(info.param));
    });

}  // namespace
