// Guards the copies of source pitches under a host that does not export the
// MIDI conversion: every MIDI key is then 0, so a copy under another key
// sounds as the source with its own alteration and keeps the source's words
// as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/PatternRun.h"
#include "host/HostAbi.h"
#include "score/FCMusicRegion.h"
#include "simhost/Entry.h"
#include "simhost/Region.h"
#include "tests/unit/StrictHostFixture.h"

namespace {

constexpr uint16_t kGMajor = 0x0001;
constexpr uint16_t kCMajor = 0x0000;
constexpr uint16_t kSourceStaff = 1;
constexpr uint16_t kDestinationStaff = 2;

// A note as written: first and second pitch word.
struct Words {
  int16_t word1;
  int16_t word2;
  bool operator==(const Words&) const = default;
};

// G major's F sharp and C, copied into C major.
const std::vector<Words> kSource = {{3, 0}, {0, 0}};
const Words kForeign{-14, 0};

// A copying command, the destination entry before it and its words after.
struct Copy {
  const char* what;
  PatternOperation op;
  std::vector<Words> destination;
  std::vector<Words> result;
};

void PrintTo(const Copy& c, std::ostream* os) { *os << c.what; }

const Copy kCopies[] = {
    {"DifferencesIntoRest", PatternOperation::Differences, {}, kSource},
    {"MergeIntoRest", PatternOperation::Merge, {}, kSource},
    // Every pitch sounds alike at key 0: the first source note takes the
    // destination's away, the second makes the rest a note again.
    {"DifferencesEmptiedChord", PatternOperation::Differences, {kForeign}, {kSource.back()}},
};

sim::Entry EntryOf(const std::vector<Words>& notes) {
  sim::Entry entry;
  entry.duration = 1024;
  entry.entryFlags = notes.empty() ? 0 : hostabi::kEntryIsNote;
  for (const Words& words : notes) {
    const auto id = static_cast<int16_t>(entry.notes.size() + 1);
    entry.notes.push_back({words.word1, words.word2, id, hostabi::kNoteInUse});
  }
  return entry;
}

FCMusicRegion RegionOf(const sim::Region& region) {
  uint8_t record[hostabi::region_record::kSize];
  region.WriteTo(record);
  FCMusicRegion result;
  result.SetFromRecord(record);
  return result;
}

class CopyWithoutConversionTest : public StrictHostFixture<testing::TestWithParam<Copy>> {};

// The source in measure 1 of staff 1, the destination in measure 2 of
// staff 2.
TEST_P(CopyWithoutConversionTest, CopyUnderAnotherKeyKeepsTheSourcesWords) {
  const Copy& c = GetParam();
  host().Faults().Lack("FX_NoteToMidi");
  doc().AddStaff(kSourceStaff);
  doc().AddStaff(kDestinationStaff);
  doc().SetMeasureCount(2);
  doc().SetMaxLayers(1);
  doc().SetKey(1, kGMajor);
  doc().SetKey(2, kCMajor);
  doc().AddEntry({kSourceStaff, 1, 0}, EntryOf(kSource));
  doc().AddEntry({kDestinationStaff, 2, 0}, EntryOf(c.destination));

  std::string message;
  ASSERT_TRUE(ApplyPattern(RegionOf(sim::Region::Slots(1, 1, 1, 1)),
                           RegionOf(sim::Region::Slots(2, 2, 2, 2)), message, c.op));
  std::vector<Words> result;
  for (const sim::Note& note : doc().Entries({kDestinationStaff, 2, 0}).at(0).notes) {
    result.push_back({note.pitchWord1, note.pitchWord2});
  }
  EXPECT_EQ(result, c.result);
}

INSTANTIATE_TEST_SUITE_P(Copies, CopyWithoutConversionTest, testing::ValuesIn(kCopies),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
