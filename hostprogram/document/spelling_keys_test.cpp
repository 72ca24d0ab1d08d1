// Guards the spelling keys that a walk over the document reads once per
// staff: for every cell and position they must be the keys that looking the
// cell up in the document gives, whatever the staff's settings, their
// changes (at a measure's start, inside it, in a later measure), its cell
// keys (with and without the independent-key flag), a staff removed while
// its records stay, measures past the document's, and staves asked for out
// of order and again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostprogram/document/CellSpelling.h"
#include "hostprogram/document/SpellingKeys.h"
#include "simhost/Document.h"

namespace hostprogram {
namespace {

constexpr uint16_t kGMajor = 0x0001;
constexpr uint16_t kDMajor = 0x0002;
constexpr uint16_t kFMajor = 0x00FF;
constexpr uint16_t kMeasures = 5;

// Staves 1-7 over five measures with key changes, each staff with another
// mix of settings, changes and cell keys.
sim::Document MixedDocument() {
  sim::Document document;
  for (uint16_t staff = 1; staff <= 7; ++staff) document.AddStaff(staff);
  document.SetMeasureCount(kMeasures);
  document.SetKeys(2, 3, kGMajor);
  document.SetKeys(4, kMeasures, kFMajor);
  // 2: ignores the key from inside measure 2, and again from measure 4.
  document.ChangeStaffSettings(2, 2, 2048, {true, false});
  document.ChangeStaffSettings(2, 3, 0, {false, false});
  document.ChangeStaffSettings(2, 4, 0, {true, false});
  // 3: independent keys, cell keys in measures 1 and 3, one without its flag.
  document.SetStaffSettings(3, {false, true});
  document.SetCellKey(3, 1, kDMajor);
  document.SetCellKey(3, 3, kDMajor);
  document.SetCellKey(3, 5, kDMajor, false);
  // 4: cell keys, but independent keys only from inside measure 3 on.
  document.SetCellKey(4, 3, kDMajor);
  document.SetCellKey(4, 4, kDMajor);
  document.ChangeStaffSettings(4, 3, 1024, {false, true});
  // 5: ignores the key throughout, and takes independent keys.
  document.SetStaffSettings(5, {true, true});
  document.SetCellKey(5, 2, kDMajor);
  // 6: a change at the very start of the first measure.
  document.ChangeStaffSettings(6, 1, 0, {true, false});
  // 7: removed, while its settings change and cell key stay.
  document.ChangeStaffSettings(7, 2, 0, {true, true});
  document.SetCellKey(7, 2, kDMajor);
  document.RemoveStaff(7);
  return document;
}

std::string Place(uint16_t staff, uint16_t measure, int32_t position) {
  return "staff " + std::to_string(staff) + ", measure " + std::to_string(measure) + ", position " +
         std::to_string(position);
}

void ExpectSameAsLookedUp(const sim::Document& document, SpellingKeys& keys, uint16_t staff) {
  const int32_t positions[] = {0, 1023, 1024, 2047, 2048, 4096};
  for (uint16_t measure = 0; measure <= kMeasures + 1; ++measure) {
    const CellSpelling walked = keys.Of(staff, measure);
    const CellSpelling looked(document, staff, measure);
    for (const int32_t position : positions) {
      EXPECT_EQ(walked.KeyAt(position), looked.KeyAt(position)) << Place(staff, measure, position);
    }
  }
}

TEST(SpellingKeys, EveryCellIsSpelledAsLookingItUpSpellsIt) {
  const sim::Document document = MixedDocument();
  SpellingKeys keys(document);
  for (uint16_t staff = 1; staff <= 8; ++staff) ExpectSameAsLookedUp(document, keys, staff);
}

TEST(SpellingKeys, StavesAskedForOutOfOrderAndAgainAreReadAfresh) {
  const sim::Document document = MixedDocument();
  SpellingKeys keys(document);
  for (const uint16_t staff : {4, 2, 4, 3, 2, 7, 5, 6, 1, 3}) {
    ExpectSameAsLookedUp(document, keys, staff);
  }
}

// The cases above would pass if both ignored what they are built from.
TEST(SpellingKeys, TheMixedDocumentSpellsUnderDifferentKeys) {
  const sim::Document document = MixedDocument();
  SpellingKeys keys(document);
  EXPECT_EQ(keys.Of(1, 1).KeyAt(0), 0);
  EXPECT_EQ(keys.Of(1, 2).KeyAt(0), kGMajor);
  EXPECT_EQ(keys.Of(2, 2).KeyAt(1024), kGMajor);
  EXPECT_EQ(keys.Of(2, 2).KeyAt(2048), 0);
  EXPECT_EQ(keys.Of(3, 1).KeyAt(0), kDMajor);
  EXPECT_EQ(keys.Of(3, 5).KeyAt(0), kFMajor);
  EXPECT_EQ(keys.Of(4, 3).KeyAt(0), kGMajor);
  EXPECT_EQ(keys.Of(4, 4).KeyAt(0), kDMajor);
  EXPECT_EQ(keys.Of(5, 2).KeyAt(0), 0);
  EXPECT_EQ(keys.Of(6, 1).KeyAt(0), 0);
}

}  // namespace
}  // namespace hostprogram
