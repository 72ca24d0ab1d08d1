// Guards the reading of key values: mode, accidental counts and tonic letter
// after the shift, the invalid and nonstandard keys, and when two keys match.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "score/FCKeySignature.h"

namespace {

std::unique_ptr<FCKeySignature> Key(uint16_t shift, uint16_t code) {
  auto key = std::make_unique<FCKeySignature>();
  key->SetKeyShift(shift);
  key->SetKeyCode(code);
  return key;
}

struct KeyCase {
  uint16_t shift;
  uint16_t code;
  bool major;
  bool minor;
  int32_t flats;
  int32_t sharps;
  int32_t tonic;
};

const KeyCase kKeyCases[] = {
    {0, 0x0000, true, false, 0, 0, 2},       // C major
    {0, 0x00FD, true, false, 3, 0, 4},       // E flat major
    {0, 0x0103, false, true, 0, 3, 5},       // F sharp minor
    {0, 0x00FF, true, false, 1, 0, 5},       // F major
    {0, 0x01FF, false, true, 1, 0, 3},       // D minor
    {0, 0x00F9, true, false, 7, 0, 2},       // C flat major: position 7
    {0, 0x01F9, false, true, 7, 0, 0},       // A flat minor
    {0, 0x0007, true, false, 0, 7, 2},       // C sharp major: position 0
    {0, 0x0107, false, true, 0, 7, 0},       // A sharp minor
    {0, 0x0100, false, true, 0, 0, 0},       // A minor
    {0, 0x0200, false, false, -1, -1, -1},   // nonstandard mode
    {0, 0x3F00, false, false, -1, -1, -1},   // highest nonstandard mode
    {0, 0x4000, false, false, -1, -1, -1},   // invalid
    {0, 0x8000, false, false, -1, -1, -1},   // invalid
    {0, 0x4100, false, false, -1, -1, -1},   // invalid even with minor mode bits
    {2, 0x00FF, true, false, 0, 1, 6},       // one flat shifted to one sharp
    {0x0102, 0x00FF, true, false, 0, 1, 6},  // only the shift's low byte counts
    {1, 0x007F, true, false, 128, 0, 1},     // wraps to -128: position 5
    {3, 0x0100, false, true, 0, 3, 5},       // the shift keeps the minor mode
    {5, 0x0205, false, false, -1, -1, -1},   // no shift for a nonstandard key
};

TEST(KeyValue, DerivesModeAccidentalsAndTonic) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(testing::Message() << "shift " << c.shift << " code 0x" << std::hex << c.code);
    const auto key = Key(c.shift, c.code);
    EXPECT_EQ(key->HasMajorMode(), c.major);
    EXPECT_EQ(key->HasMinorMode(), c.minor);
    EXPECT_EQ(key->FlatCount(), c.flats);
    EXPECT_EQ(key->SharpCount(), c.sharps);
    EXPECT_EQ(key->TonicLetter(), c.tonic);
  }
}

TEST(KeyValue, NewKeyIsCMajor) {
  const FCKeySignature key;
  EXPECT_EQ(key.KeyCode(), 0);
  EXPECT_EQ(key.KeyShift(), 0);
  EXPECT_TRUE(key.HasMajorMode());
  EXPECT_EQ(key.TonicLetter(), 2);
}

struct MatchCase {
  uint16_t shiftA;
  uint16_t codeA;
  uint16_t shiftB;
  uint16_t codeB;
  bool match;
};

const MatchCase kMatchCases[] = {
    {0, 0x00FD, 0, 0x00FD, true},
    {2, 0x00FF, 0, 0x0001, true},   // the shifted count is what counts
    {0, 0x0200, 0, 0x0305, true},   // nonstandard keys all look alike
    {0, 0x4000, 0, 0x0200, true},   // and so do invalid ones
    {0, 0x0200, 0, 0x0000, false},  // nonstandard never matches standard
    {0, 0x8000, 0, 0x0000, false},
    {0, 0x0000, 0, 0x0100, false},  // C major and A minor
    {0, 0x00FD, 0, 0x01FD, false},  // same flats, other mode
    {0, 0x00FF, 0, 0x00F8, false},  // same tonic, 1 and 8 flats
    {0, 0x0001, 0, 0x0008, false},  // same tonic, 1 and 8 sharps
};

TEST(KeyValue, MatchesKeyBothWays) {
  for (const MatchCase& c : kMatchCases) {
    SCOPED_TRACE(testing::Message() << std::hex << "0x" << c.codeA << " vs 0x" << c.codeB);
    const auto a = Key(c.shiftA, c.codeA);
    const auto b = Key(c.shiftB, c.codeB);
    EXPECT_EQ(a->MatchesKey(b.get()), c.match);
    EXPECT_EQ(b->MatchesKey(a.get()), c.match);
  }
}

TEST(KeyValue, NothingMatchesNull) {
  EXPECT_FALSE(Key(0, 0)->MatchesKey(nullptr));
  EXPECT_FALSE(Key(0, 0x0200)->MatchesKey(nullptr));
}

TEST(KeyValue, TakeRecordFromCopiesIntoItsOwnBytes) {
  const auto source = Key(2, 0x01FD);
  FCKeySignature copy;
  copy.TakeRecordFrom(*source);
  EXPECT_EQ(copy.KeyCode(), 0x01FD);
  EXPECT_EQ(copy.KeyShift(), 2);
  EXPECT_EQ(copy.RecordSize(), 2u);
  // The record is the key value itself, little-endian, not a copied block.
  ASSERT_EQ(copy.Record(), copy.RecordStorage());
  EXPECT_EQ(copy.Record()[0], 0xFD);
  EXPECT_EQ(copy.Record()[1], 0x01);
  copy.SetKeyCode(0x0003);
  EXPECT_EQ(copy.Record()[0], 0x03);
}

}  // namespace
