// Guards where a cell takes its key from: the cell's own detail only when the
// staff allows it and the detail has a key, the measure otherwise, and the
// previous key when neither can be read.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/HostAbi.h"
#include "score/FCCell.h"
#include "score/testing/ScoreHostFixture.h"

namespace {

using sim::RecordKind;

constexpr uint16_t kStaff = 3;
constexpr uint16_t kMeasure = 5;
constexpr uint16_t kMeasureKey = 0x00FD;
constexpr uint16_t kCellKey = 0x01FE;
// What the stored detail holds where the other layout keeps its key.
constexpr uint16_t kNotTheKey = 0x0102;

enum class Detail { None, WithoutKey, WithKey };

struct SourceCase {
  uint32_t host;
  bool staffAllowsCellKeys;
  Detail detail;
};

void PrintTo(const SourceCase& c, std::ostream* os) {
  *os << "host 0x" << std::hex << c.host << (c.staffAllowsCellKeys ? ", cell keys allowed" : "")
      << ", detail " << static_cast<int>(c.detail);
}

std::vector<SourceCase> AllSourceCases() {
  std::vector<SourceCase> cases;
  for (uint32_t host : {0x11FFFFFFu, 0x12000000u}) {
    for (bool allows : {false, true}) {
      for (Detail detail : {Detail::None, Detail::WithoutKey, Detail::WithKey}) {
        cases.push_back({host, allows, detail});
      }
    }
  }
  return cases;
}

class KeySource : public ScoreHostFixture<testing::TestWithParam<SourceCase>> {
 protected:
  bool NewLayout() const { return GetParam().host >= hostabi::kHostVersion12; }
  uint32_t DetailTag() const {
    return NewLayout() ? hostabi::kTagCellDetailNew : hostabi::kTagCellDetailOld;
  }
};

TEST_P(KeySource, TakesTheCellKeyOnlyWhenStaffAndDetailAgree) {
  const SourceCase& c = GetParam();
  host::SetHostVersion(c.host);
  doc().AddStaff(kStaff);
  doc().SetMeasureCount(kMeasure);
  // Every other bit of both flag words is set, so only the two bits decide.
  const uint16_t staffFlags = c.staffAllowsCellKeys ? 0x8000 : 0x7FFF;
  PutWord(RecordKind::Staff, {kStaff, 0, 0}, hostabi::kStaffFlagsWord, staffFlags);
  if (c.detail != Detail::None) {
    // The host stores one detail record, which the older layout serves with
    // the key moved to its own place; a read at the other layout's place
    // finds kNotTheKey.
    const uint16_t detailFlags = c.detail == Detail::WithKey ? 0x0800 : 0xF7FF;
    doc().SetCellKey(kStaff, kMeasure, kCellKey);
    const sim::EntityKey detail{kStaff, kMeasure, 0};
    PutWord(RecordKind::CellDetail, detail, hostabi::kCellDetailFlags, detailFlags);
    PutWord(RecordKind::CellDetail, detail, hostabi::kCellDetailKeyOld, kNotTheKey);
  }
  doc().SetKey(kMeasure, kMeasureKey);

  FCCell cell(kMeasure, kStaff);
  const FCKeySignature* key = cell.KeyInEffect();

  const bool fromCell = c.staffAllowsCellKeys && c.detail == Detail::WithKey;
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->KeyCode(), fromCell ? kCellKey : kMeasureKey);
  EXPECT_EQ(LoadsOf(DetailTag()), c.staffAllowsCellKeys ? 1u : 0u);
  EXPECT_EQ(LoadsOf(hostabi::kTagMeasure), fromCell ? 0u : 1u);
  const sim::Call specLoad = CallsTo("FX_LoadEData").front();
  EXPECT_EQ(specLoad.Arg("tag"), hostabi::kTagCurrentStaffSpec);
  EXPECT_EQ(specLoad.Arg("first"), kStaff);
  EXPECT_EQ(specLoad.Arg("second"), kMeasure);
  EXPECT_EQ(specLoad.Arg("third"), 0);
}

std::string CaseName(const testing::TestParamInfo<SourceCase>& info) {
  const char* const details[] = {"NoDetail", "DetailWithoutKey", "DetailWithKey"};
  const SourceCase& c = info.param;
  return std::string(c.host >= hostabi::kHostVersion12 ? "New" : "Old") +
         (c.staffAllowsCellKeys ? "CellKeysAllowed" : "CellKeysNotAllowed") +
         details[static_cast<int>(c.detail)];
}

INSTANTIATE_TEST_SUITE_P(StaffAndDetail, KeySource, testing::ValuesIn(AllSourceCases()), CaseName);

class CellKey : public ScoreHostFixture<> {
 protected:
  void PutMeasureKey(uint16_t measure, uint16_t keyValue) {
    if (doc().MeasureCount() < measure) doc().SetMeasureCount(measure);
    doc().SetKey(measure, keyValue);
  }
  void PutCellKey(uint16_t measure, uint16_t keyValue) {
    if (!doc().HasStaff(kStaff)) doc().AddStaff(kStaff);
    if (doc().MeasureCount() < measure) doc().SetMeasureCount(measure);
    doc().ChangeStaffSettings(kStaff, measure, 0, {false, true});
    doc().SetCellKey(kStaff, measure, keyValue);
  }
};

// The host has settings for every staff it holds: the cell's staff is one it
// no longer holds, whose cell detail it kept.
TEST_F(CellKey, WithoutStaffSpecTheMeasureKeyCounts) {
  PutCellKey(kMeasure, 0x0103);
  doc().RemoveStaff(kStaff);
  PutMeasureKey(kMeasure, kMeasureKey);
  FCCell cell(kMeasure, kStaff);
  EXPECT_EQ(cell.KeyInEffect()->KeyCode(), kMeasureKey);
}

TEST_F(CellKey, MeasureZeroIsNeverRead) {
  FCCell zero(0, kStaff);
  EXPECT_EQ(zero.KeyInEffect()->KeyCode(), 0);
  // Only the low 16 bits name the measure.
  FCCell wrapped(0x10000, kStaff);
  EXPECT_EQ(wrapped.KeyInEffect()->KeyCode(), 0);
  EXPECT_EQ(LoadsOf(hostabi::kTagMeasure), 0u);
}

// The host holds no measure 0, so no key of measure 0 comes from it: the
// previous key is one written into the cell's key object. Measure 1, with
// keys of its own, is what a read of another measure would find.
TEST_F(CellKey, MeasureZeroKeepsThePreviousKey) {
  PutCellKey(1, 0x0002);
  PutMeasureKey(1, 0x0002);
  FCCell cell(0, kStaff);
  cell.KeyInEffect()->SetKeyCode(0x0103);
  EXPECT_EQ(cell.KeyInEffect()->KeyCode(), 0x0103);
  EXPECT_EQ(LoadsOf(hostabi::kTagMeasure), 0u);
}

TEST_F(CellKey, SameObjectRefreshedOnEveryCall) {
  PutMeasureKey(kMeasure, kMeasureKey);
  FCCell cell(kMeasure, kStaff);
  FCKeySignature* first = cell.KeyInEffect();
  PutMeasureKey(kMeasure, 0x0002);
  FCKeySignature* second = cell.KeyInEffect();
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->KeyCode(), 0x0002);
}

TEST_F(CellKey, UnreadableMeasureKeepsThePreviousKey) {
  PutMeasureKey(kMeasure, kMeasureKey);
  FCCell cell(kMeasure, kStaff);
  ASSERT_EQ(cell.KeyInEffect()->KeyCode(), kMeasureKey);
  doc().SetMeasureCount(kMeasure - 1);
  EXPECT_FALSE(cell.ReadMeasureKey());
  EXPECT_EQ(cell.KeyInEffect()->KeyCode(), kMeasureKey);
}

TEST_F(CellKey, MeasureReadOfSizeZeroKeepsThePreviousKey) {
  PutMeasureKey(kMeasure, kMeasureKey);
  FCCell cell(kMeasure, kStaff);
  ASSERT_EQ(cell.KeyInEffect()->KeyCode(), kMeasureKey);
  PutMeasureKey(kMeasure, 0x0002);
  host().Faults().ReportLoadSize(0);
  EXPECT_FALSE(cell.ReadMeasureKey());
  EXPECT_EQ(cell.KeyInEffect()->KeyCode(), kMeasureKey);

  FCCell fresh(kMeasure, kStaff);
  EXPECT_EQ(fresh.KeyInEffect()->KeyCode(), 0);
}

TEST_F(CellKey, IndependentKeyNeedsATarget) {
  PutCellKey(kMeasure, 0x0103);
  FCCell cell(kMeasure, kStaff);
  EXPECT_FALSE(cell.ReadIndependentKey(nullptr));
  FCKeySignature target;
  EXPECT_TRUE(cell.ReadIndependentKey(&target));
  EXPECT_EQ(target.KeyCode(), 0x0103);
}

}  // namespace
