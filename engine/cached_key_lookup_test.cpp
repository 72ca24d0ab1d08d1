// Guards the command's cache of keys and staff settings: at every place it
// answers exactly what a fresh FCCell and a fresh FCCurrentStaffSpec read
// there would (staff settings that change inside a measure, cells with and
// without a key of their own, a staff that stops allowing cell keys, places
// the host has no record for, both record layouts), tells whether the keys
// of two cells match as their fresh keys would, and asks the host only once
// for each place.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/PitchKeyCache.h"
#include "host/HostFunctionTable.h"
#include "host/HostVersion.h"
#include "score/FCCell.h"
#include "score/FCCurrentStaffSpec.h"
#include "simhost/Host.h"

namespace {

constexpr int16_t kMeasures = 4;
const std::vector<int16_t> kStaves = {1, 2, 3, 9};
const std::vector<int32_t> kPositions = {0, 255, 256, 511, 512, 1024};

class CachedKeyLookup : public testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override {
    savedVersion = host::HostVersion();
    host::SetHostVersion(GetParam());
    host::HostFunctionTable::ResetForTesting(nullptr);
    sim::TheHost().Reset();
    LayDocument(sim::TheHost().Doc());
  }

  void TearDown() override {
    sim::TheHost().Reset();
    host::SetHostVersion(savedVersion);
  }

  // Three staves: plain; with cell keys (one detail without a key); and one
  // whose settings change inside measure 2 (ignores the key from position
  // 256) and at the start of measure 3 (cell keys allowed), then stop
  // allowing cell keys from the start of measure 4.
  static void LayDocument(sim::Document& doc) {
    for (uint16_t staff : {1, 2, 3}) doc.AddStaff(staff);
    doc.SetMeasureCount(kMeasures);
    doc.SetKeys(1, 2, 0x0002);
    doc.SetKeys(3, 4, 0x01FD);
    doc.SetStaffSettings(2, {false, true});
    doc.SetCellKey(2, 1, 0x0004);
    doc.SetCellKey(2, 2, 0x00FF, false);
    doc.SetCellKey(2, 3, 0x0101);
    doc.ChangeStaffSettings(3, 2, 256, {true, false});
    doc.ChangeStaffSettings(3, 3, 0, {false, true});
    doc.ChangeStaffSettings(3, 4, 0, {false, false});
    doc.SetCellKey(3, 3, 0x00FA);
    doc.SetCellKey(3, 4, 0x0005);
  }

  static uint16_t FreshKey(int16_t staff, int16_t measure) {
    FCCell cell(measure, staff);
    return cell.KeyInEffect()->KeyCode();
  }

  static uint16_t FreshFlags(int16_t staff, int16_t measure, int32_t position) {
    FCCurrentStaffSpec spec;
    spec.ReadForStaffAt(staff, measure, position);
    return spec.FlagsWordValue();
  }

  static size_t EntityLoads() { return sim::TheHost().Log().Count("FX_LoadEData"); }

  // Every place of the document, and some past it, through the cache.
  static void AskEverywhere(PitchKeyCache& keys) {
    for (int16_t staff : kStaves) {
      for (int16_t measure = 0; measure <= kMeasures + 1; ++measure) {
        EXPECT_EQ(keys.KeyCodeAt(staff, measure), FreshKey(staff, measure))
            << "staff " << staff << " measure " << measure;
        for (int32_t position : kPositions) {
          EXPECT_EQ(keys.StaffFlagsAt(staff, measure, position),
                    FreshFlags(staff, measure, position))
              << "staff " << staff << " measure " << measure << " position " << position;
        }
      }
    }
  }

 private:
  uint32_t savedVersion = 0;
};

TEST_P(CachedKeyLookup, AnswersAsAFreshLookupAtEveryPlace) {
  PitchKeyCache keys;
  AskEverywhere(keys);
  // The places differ: the cache is not answering one value for all.
  EXPECT_NE(keys.KeyCodeAt(2, 1), keys.KeyCodeAt(1, 1));
  EXPECT_NE(keys.KeyCodeAt(2, 2), keys.KeyCodeAt(2, 3));
  EXPECT_NE(keys.StaffFlagsAt(3, 2, 255), keys.StaffFlagsAt(3, 2, 256));
}

TEST_P(CachedKeyLookup, MatchesKeysAsFreshKeysOfTheTwoCellsDo) {
  PitchKeyCache keys;
  int matching = 0;
  for (int16_t staffA : kStaves) {
    for (int16_t measureA = 1; measureA <= kMeasures; ++measureA) {
      for (int16_t staffB : kStaves) {
        for (int16_t measureB = 1; measureB <= kMeasures; ++measureB) {
          FCCell cellA(measureA, staffA);
          FCCell cellB(measureB, staffB);
          const bool fresh = cellA.KeyInEffect()->MatchesKey(cellB.KeyInEffect());
          for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(keys.KeysMatchAt(staffA, measureA, staffB, measureB), fresh)
                << staffA << "/" << measureA << " against " << staffB << "/" << measureB;
          }
          matching += fresh ? 1 : 0;
        }
      }
    }
  }
  EXPECT_GT(matching, 0);
  EXPECT_LT(matching, 16 * 16);
}

TEST_P(CachedKeyLookup, AsksTheHostOnceForEachPlace) {
  PitchKeyCache keys;
  const size_t before = EntityLoads();
  for (int16_t measure = 1; measure <= kMeasures; ++measure) {
    keys.KeyCodeAt(2, measure);
    keys.StaffFlagsAt(3, measure, 256);
  }
  const size_t first = EntityLoads();
  EXPECT_GT(first, before);
  for (int pass = 0; pass < 3; ++pass) {
    for (int16_t measure = 1; measure <= kMeasures; ++measure) {
      keys.KeyCodeAt(2, measure);
      keys.StaffFlagsAt(3, measure, 256);
    }
  }
  EXPECT_EQ(EntityLoads(), first);
}

// More positions in one cell than the cell keeps beside its key: those past
// the first few are kept apart, answered alike and asked for once.
TEST_P(CachedKeyLookup, ManyPositionsOfOneCellAreEachAskedForOnce) {
  std::vector<int32_t> positions;
  std::vector<uint16_t> fresh;
  for (int32_t position = 0; position < 20 * 64; position += 64) {
    positions.push_back(position);
    fresh.push_back(FreshFlags(3, 2, position));
  }
  PitchKeyCache keys;
  const size_t before = EntityLoads();
  for (size_t i = 0; i < positions.size(); ++i) {
    EXPECT_EQ(keys.StaffFlagsAt(3, 2, positions[i]), fresh[i]) << positions[i];
  }
  const size_t first = EntityLoads();
  EXPECT_GT(first, before);
  for (size_t i = positions.size(); i-- > 0;) {
    EXPECT_EQ(keys.StaffFlagsAt(3, 2, positions[i]), fresh[i]) << positions[i];
  }
  EXPECT_EQ(EntityLoads(), first);
}

// Cells added before the first and after the last of a staff: every cell
// keeps its own answers, and none is asked of the host again.
TEST_P(CachedKeyLookup, CellsAddedAtEitherEndKeepTheirAnswers) {
  const std::vector<int16_t> measures = {3, 1, 4, 0, 2, 5};
  std::vector<uint16_t> freshKeys;
  std::vector<uint16_t> freshFlags;
  for (int16_t measure : measures) {
    freshKeys.push_back(FreshKey(2, measure));
    freshFlags.push_back(FreshFlags(3, measure, 256));
  }
  PitchKeyCache keys;
  for (int16_t measure : measures) {
    keys.KeyCodeAt(2, measure);
    keys.StaffFlagsAt(3, measure, 256);
  }
  const size_t asked = EntityLoads();
  for (size_t i = 0; i < measures.size(); ++i) {
    EXPECT_EQ(keys.KeyCodeAt(2, measures[i]), freshKeys[i]) << "measure " << measures[i];
    EXPECT_EQ(keys.StaffFlagsAt(3, measures[i], 256), freshFlags[i]) << "measure " << measures[i];
  }
  EXPECT_EQ(EntityLoads(), asked);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CachedKeyLookup, testing::Values(0x11000000u, 0x19000000u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return info.param >= 0x12000000u ? "New" : "Old";
                         });

}  // namespace
