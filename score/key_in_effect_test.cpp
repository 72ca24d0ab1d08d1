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
#include "score/HostFixture.h"

namespace {

constexpr uint16_t kStaff = 3;
constexpr uint16_t kMeasure = 5;
constexpr uint16_t kMeasureKey = 0x00FD;
constexpr uint16_t kDetailKeyOld = 0x0102;
constexpr uint16_t kDetailKeyNew = 0x01FE;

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

class KeySource : public HostFixture<testing::TestWithParam<SourceCase>> {
 protected:
  bool NewLayout() const { return GetParam().host >= hostabi::kHostVersion12; }
  uint32_t DetailTag() const {
    return NewLayout() ? hostabi::kTagCellDetailNew : hostabi::kTagCellDetailOld;
  }
  size_t CountLoads(uint32_t tag) const {
    size_t count = 0;
    for (const auto& call : fake.CallsTo("FX_LoadEData")) count += call.tag == tag ? 1 : 0;
    return count;
  }
};

TEST_P(KeySource, TakesTheCellKeyOnlyWhenStaffAndDetailAgree) {
  const SourceCase& c = GetParam();
  host::SetHostVersion(c.host);
  // Every other bit of both flag words is set, so only the two bits decide.
  const uint16_t staffFlags = c.staffAllowsCellKeys ? 0x8000 : 0x7FFF;
  fake.Put(hostabi::kTagCurrentStaffSpec, kStaff, kMeasure, 0,
           Record(136, {{hostabi::kStaffFlagsWord, staffFlags}}));
  if (c.detail != Detail::None) {
    const uint16_t detailFlags = c.detail == Detail::WithKey ? 0x0800 : 0xF7FF;
    fake.Put(DetailTag(), kStaff, kMeasure, 0,
             Record(20, {{hostabi::kCellDetailFlags, detailFlags},
                         {hostabi::kCellDetailKeyOld, kDetailKeyOld},
                         {hostabi::kCellDetailKeyNew, kDetailKeyNew}}));
  }
  fake.Put(hostabi::kTagMeasure, kMeasure, 0, 0, Record(30, {{hostabi::kMeasureKeyValue, kMeasureKey}}));

  FCCell cell(kMeasure, kStaff);
  const FCKeySignature* key = cell.KeyInEffect();

  const bool fromCell = c.staffAllowsCellKeys && c.detail == Detail::WithKey;
  const uint16_t cellKey = NewLayout() ? kDetailKeyNew : kDetailKeyOld;
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->KeyCode(), fromCell ? cellKey : kMeasureKey);
  EXPECT_EQ(CountLoads(DetailTag()), c.staffAllowsCellKeys ? 1u : 0u);
  EXPECT_EQ(CountLoads(hostabi::kTagMeasure), fromCell ? 0u : 1u);
  const FakeHost::Call specLoad = fake.CallsTo("FX_LoadEData").front();
  EXPECT_EQ(specLoad.tag, hostabi::kTagCurrentStaffSpec);
  EXPECT_EQ(specLoad.keyFirst, kStaff);
  EXPECT_EQ(specLoad.keySecond, kMeasure);
  EXPECT_EQ(specLoad.keyThird, 0);
}

std::string CaseName(const testing::TestParamInfo<SourceCase>& info) {
  const char* const details[] = {"NoDetail", "DetailWithoutKey", "DetailWithKey"};
  const SourceCase& c = info.param;
  return std::string(c.host >= hostabi::kHostVersion12 ? "New" : "Old") +
         (c.staffAllowsCellKeys ? "CellKeysAllowed" : "CellKeysNotAllowed") +
         details[static_cast<int>(c.detail)];
}

INSTANTIATE_TEST_SUITE_P(StaffAndDetail, KeySource, testing::ValuesIn(AllSourceCases()), CaseName);

class CellKey : public HostFixture<> {
 protected:
  void PutMeasureKey(uint16_t measure, uint16_t keyValue) {
    fake.Put(hostabi::kTagMeasure, measure, 0, 0, Record(30, {{hostabi::kMeasureKeyValue, keyValue}}));
  }
  void PutCellKey(uint16_t measure, uint16_t keyValue) {
    fake.Put(hostabi::kTagCurrentStaffSpec, kStaff, measure, 0,
             Record(136, {{hostabi::kStaffFlagsWord, hostabi::kStaffIndependentKeys}}));
    fake.Put(hostabi::kTagCellDetailNew, kStaff, measure, 0,
             Record(20, {{hostabi::kCellDetailFlags, hostabi::kCellHasIndependentKey},
                         {hostabi::kCellDetailKeyNew, keyValue}}));
  }
};

TEST_F(CellKey, WithoutStaffSpecTheMeasureKeyCounts) {
  fake.Put(hostabi::kTagCellDetailNew, kStaff, kMeasure, 0,
           Record(20, {{hostabi::kCellDetailFlags, 0x0800}, {hostabi::kCellDetailKeyNew, 0x0103}}));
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
  for (const auto& call : fake.CallsTo("FX_LoadEData")) EXPECT_NE(call.tag, hostabi::kTagMeasure);
}

TEST_F(CellKey, MeasureZeroKeepsThePreviousKey) {
  PutCellKey(0, 0x0103);
  FCCell cell(0, kStaff);
  EXPECT_EQ(cell.KeyInEffect()->KeyCode(), 0x0103);
  fake.Remove(hostabi::kTagCellDetailNew, kStaff, 0, 0);
  EXPECT_EQ(cell.KeyInEffect()->KeyCode(), 0x0103);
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
  fake.Remove(hostabi::kTagMeasure, kMeasure, 0, 0);
  EXPECT_FALSE(cell.ReadMeasureKey());
  EXPECT_EQ(cell.KeyInEffect()->KeyCode(), kMeasureKey);
}

TEST_F(CellKey, MeasureReadOfSizeZeroKeepsThePreviousKey) {
  PutMeasureKey(kMeasure, kMeasureKey);
  FCCell cell(kMeasure, kStaff);
  ASSERT_EQ(cell.KeyInEffect()->KeyCode(), kMeasureKey);
  PutMeasureKey(kMeasure, 0x0002);
  fake.ReportSize(0);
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
