// Guards what the host reads from the module before any command runs: the
// two command record forms byte by byte (bounded copies, missing
// terminators, untouched bytes), the flags words, the menu states, the
// start-up answer and the version exchange.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "tests/e2e/PluginFixture.h"

namespace {

namespace cr = hostabi::command_record;
namespace cu = hostabi::command_record_utf16;

// Any byte the module leaves alone keeps this value, which differs from the zeros used as padding
// and terminators. Two such bytes read as the unit 0xCCCC.
constexpr uint8_t kFill = 0xCC;

// One row of the command table as the host must read it.
struct Command {
  const char* name;
  const char* description;
  const char* menuPath;
  uint32_t flags;
};

// The position of a row is its command index, and the tests look rows up that way, so the order
// must match the module's own table.
const Command kCommands[] = {
    {"Zenk Tonvex - SET SOURCE", "Sets the pattern source prior to Tonvex creations.", "Tonvex/SET",
     0x00000001},
    {"Zenk Tonvex - DIFFERENCES",
     "Creates a pattern with the pitches that are different between source and destination.",
     "Tonvex/DIFFERENCES", 0x00010001},
    {"Zenk Tonvex - MERGE",
     "Creates a pattern with the pitches that appear on either the source or destination.",
     "Tonvex/MERGE", 0x00010001},
    {"Zenk Tonvex - UNISONS",
     "Creates a pattern with the pitches that are identical between source and destination.",
     "Tonvex/UNISONS", 0x00010001},
};

// A 64-byte field: the text's first 64 characters, then zeros.
void PutBounded(std::vector<uint8_t>& record, size_t offset, const std::string& text) {
  // The loop runs over the whole field, not just the text. The 50-character SET SOURCE description
  // gets 14 zeros after it, while the 85-character DIFFERENCES description fills all 64 bytes and
  // leaves no room for a terminator.
  for (size_t i = 0; i < cr::kFieldBytes; ++i) {
    record[offset + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
  }
}

// A 128-unit field: at most 63 units of the text and one zero unit; the
// units after it keep the fill.
void PutWidened(std::vector<uint8_t>& record, size_t offset, const std::string& text) {
  const size_t n = std::min<size_t>(text.size(), 63);
  // Offsets are in bytes, hence two per unit. The cast to uint8_t keeps a character above 0x7F
  // from being sign-extended into the high byte.
  for (size_t i = 0; i < n; ++i) rec::PutU16(record.data(), offset + 2 * i, uint8_t(text[i]));
  // For an 85-character text n is 63, so units 0 to 62 hold characters and the zero lands in unit
  // 63. For a 50-character text the zero lands in unit 50.
  rec::PutU16(record.data(), offset + 2 * n, 0);
}

std::vector<uint8_t> Expected8(const Command& command) {
  // Starting from the fill means that bytes no field below covers are expected to come back
  // untouched.
  std::vector<uint8_t> record(cr::kSize, kFill);
  PutBounded(record, cr::kName, command.name);
  PutBounded(record, cr::kDescription, command.description);
  PutBounded(record, cr::kMenuPath, command.menuPath);
  rec::PutU32(record.data(), cr::kFlags, command.flags);
  return record;
}

std::vector<uint8_t> Expected16(const Command& command) {
  std::vector<uint8_t> record(cu::kSize, kFill);
  PutWidened(record, cu::kName, command.name);
  PutWidened(record, cu::kDescription, command.description);
  PutWidened(record, cu::kMenuPath, command.menuPath);
  rec::PutU32(record.data(), cu::kFlags, command.flags);
  return record;
}

// Each of the four command indices.
class CommandRecordsTest : public PluginFixture, public ::testing::WithParamInterface<int16_t> {};

// Comparing whole records also catches a stray write between or beyond the text fields, which
// checks field by field would miss.
TEST_P(CommandRecordsTest, EightBitRecordIsFilledByteForByte) {
  const int16_t index = GetParam();
  std::vector<uint8_t> record(cr::kSize, kFill);
  EXPECT_EQ(entry().enumerate(nullptr, index, record.data()), 1);
  EXPECT_EQ(record, Expected8(kCommands[index]));
}

TEST_P(CommandRecordsTest, Utf16RecordIsCutAtSixtyThreeUnitsAndLeavesTheRest) {
  const int16_t index = GetParam();
  std::vector<uint8_t> record(cu::kSize, kFill);
  EXPECT_EQ(entry().enumerateUtf16(nullptr, index, record.data()), 1);
  // A module that zeroed the rest of a field after the terminator would fail here, since the
  // expected record still holds the fill there.
  EXPECT_EQ(record, Expected16(kCommands[index]));
}

// The values double as row numbers of kCommands, so a new command needs a new row and a new value
// here.
INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandRecordsTest, ::testing::Values(0, 1, 2, 3));

// The entry points a host calls before any command.
using EntryPointsTest = PluginFixture;

// Uses DIFFERENCES, whose description is longer than either form can hold. The 8-bit copy ends in
// "so" of "source", and the UTF-16 copy stops one character earlier, at "s".
TEST_F(EntryPointsTest, LongDescriptionFillsItsFieldWithoutTerminator) {
  std::vector<uint8_t> record(cr::kSize, kFill);
  ASSERT_EQ(entry().enumerate(nullptr, 1, record.data()), 1);
  const std::string description(record.begin() + cr::kDescription,
                                record.begin() + cr::kDescription + cr::kFieldBytes);
  // Built from a byte range rather than from a C string, because without a terminator a string
  // read would run on into the menu path.
  EXPECT_EQ(description, std::string(kCommands[1].description).substr(0, 64));
  EXPECT_NE(record[cr::kMenuPath - 1], 0) << "the last description byte is a character";
  EXPECT_EQ(record[cr::kMenuPath], 'T') << "the menu path follows directly";

  std::vector<uint8_t> wide(cu::kSize, kFill);
  ASSERT_EQ(entry().enumerateUtf16(nullptr, 1, wide.data()), 1);
  // Units 62, 63 and 64 are the last character, the terminator and the first untouched unit.
  EXPECT_EQ(rec::U16(wide.data(), cu::kDescription + 2 * 62),
            uint8_t(kCommands[1].description[62]));
  EXPECT_EQ(rec::U16(wide.data(), cu::kDescription + 2 * 63), 0);
  EXPECT_EQ(rec::U16(wide.data(), cu::kDescription + 2 * 64), 0xCCCC);
}

TEST_F(EntryPointsTest, ShortDescriptionIsZeroPaddedInEightBitsOnly) {
  std::vector<uint8_t> record(cr::kSize, kFill);
  ASSERT_EQ(entry().enumerate(nullptr, 0, record.data()), 1);
  const size_t length = std::string(kCommands[0].description).size();
  // With a 50-character description this covers bytes 50 to 63 of the field, up to where the menu
  // path begins.
  for (size_t i = cr::kDescription + length; i < cr::kMenuPath; ++i) {
    EXPECT_EQ(record[i], 0) << "byte " << i;
  }
  std::vector<uint8_t> wide(cu::kSize, kFill);
  ASSERT_EQ(entry().enumerateUtf16(nullptr, 0, wide.data()), 1);
  EXPECT_EQ(rec::U16(wide.data(), cu::kDescription + 2 * length), 0);
  // Only one zero unit is written: unit 50 ends the text and unit 51 still holds the fill.
  EXPECT_EQ(rec::U16(wide.data(), cu::kDescription + 2 * (length + 1)), 0xCCCC);
}

// Index 4 is the first past the table. The negative values catch a bounds check that tests only
// the upper end, and the two extremes cover the limits of int16_t.
TEST_F(EntryPointsTest, IndicesOutsideTheTableWriteNothing) {
  for (const int16_t index :
       {int16_t{4}, int16_t{5}, int16_t{-1}, int16_t{32767}, int16_t{-32768}}) {
    std::vector<uint8_t> record(cr::kSize, kFill);
    EXPECT_EQ(entry().enumerate(nullptr, index, record.data()), 0) << index;
    // The answer 0 alone is not enough; the buffer must also come back with every byte still the
    // fill.
    EXPECT_EQ(record, std::vector<uint8_t>(cr::kSize, kFill)) << index;
    std::vector<uint8_t> wide(cu::kSize, kFill);
    EXPECT_EQ(entry().enumerateUtf16(nullptr, index, wide.data()), 0) << index;
    EXPECT_EQ(wide, std::vector<uint8_t>(cu::kSize, kFill)) << index;
  }
}

TEST_F(EntryPointsTest, NullRecordIsAnsweredWithZero) {
  // Covers the first and last valid index and one outside the table, so a null record is refused
  // whether or not the index is good.
  for (const int16_t index : {int16_t{0}, int16_t{3}, int16_t{4}}) {
    EXPECT_EQ(entry().enumerate(nullptr, index, nullptr), 0) << index;
    EXPECT_EQ(entry().enumerateUtf16(nullptr, index, nullptr), 0) << index;
  }
}

TEST_F(EntryPointsTest, HostSessionSeesFourCommandsInBothForms) {
  const auto commands = session().ListCommands();
  // Asserted so that a wrong count ends the case before the rows are compared.
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(session().Utf16CommandCount(), 4);
  for (const auto& command : commands) {
    // Looked up by the index the command reports, not by its place in the list.
    const Command& want = kCommands[command.index];
    EXPECT_EQ(command.name, want.name);
    EXPECT_EQ(command.menuPath, want.menuPath);
    EXPECT_EQ(command.flags, want.flags);
    EXPECT_EQ(command.flagsUtf16, want.flags);
    EXPECT_EQ(command.nameUtf16, want.name);
    // No source has been set in this case yet, so only SET SOURCE itself is enabled.
    EXPECT_EQ(command.menuStatus, command.index == 0 ? 1 : 0);
  }
}

TEST_F(EntryPointsTest, MenuStatusFollowsTheSourceForPatternCommandsOnly) {
  // The three arrays run in parallel. Only indices 1 to 3 change from 0 to 1 once a source is set;
  // index 0 and those outside the table answer 1 both times.
  const std::array<int16_t, 7> indices = {0, 1, 2, 3, 4, -1, 100};
  const std::array<int32_t, 7> before = {1, 0, 0, 0, 1, 1, 1};
  const std::array<int32_t, 7> after = {1, 1, 1, 1, 1, 1, 1};
  for (size_t i = 0; i < indices.size(); ++i) {
    EXPECT_EQ(entry().getMenuStatus(indices[i]), before[i]) << indices[i];
  }
  // One slot and one measure, a region of a single staff, which SET SOURCE accepts with 0.
  ASSERT_EQ(SetSource(Score::Slot(3, 1, 1)), 0);
  for (size_t i = 0; i < indices.size(); ++i) {
    EXPECT_EQ(entry().getMenuStatus(indices[i]), after[i]) << indices[i];
  }
}

TEST_F(EntryPointsTest, InitSetsBitZeroOnlyAndAnswersOne) {
  // The first two checks read what the session received when it opened the module; the calls below
  // repeat the exchange directly with chosen words.
  EXPECT_EQ(session().InitResult(), 1);
  EXPECT_EQ(session().InitFlags(), 1u);
  // Each pair is the word given and the word left, which is the given word with bit 0 set: 0x6
  // becomes 0x7, 0x1 stays as it is. The last pair shows that the other 31 bits survive.
  const std::array<std::array<uint32_t, 2>, 4> words = {
      {{0x6, 0x7}, {0x1, 0x1}, {0x0, 0x1}, {0xFFFFFFFE, 0xFFFFFFFF}}};
  for (const auto& [given, left] : words) {
    uint32_t flags = given;
    EXPECT_EQ(entry().init(nullptr, &flags), 1);
    EXPECT_EQ(flags, left) << std::hex << given;
  }
  // A null flags pointer is accepted and still answered with 1.
  EXPECT_EQ(entry().init(nullptr, nullptr), 1);
}

TEST_F(EntryPointsTest, VersionAnswersTheHostsWordUnchanged) {
  EXPECT_EQ(session().VersionAnswer(), sim::Host::kDefaultVersion);
  // Zero and all ones are included to show that the answer does not depend on the word being a
  // plausible version.
  for (const uint32_t word : {0x12000000u, 0x11000000u, 0u, 0xFFFFFFFFu}) {
    EXPECT_EQ(entry().version(word), word);
  }
}

TEST_F(EntryPointsTest, EveryCaseLoadsTheModuleAfresh) {
  ASSERT_EQ(SetSource(Score::Slot(1, 1, 1)), 0);
  // Proves the flag was really set; without this the 0 after reloading would show nothing.
  ASSERT_EQ(entry().getMenuStatus(kMerge), 1);
  // The version stays the same, so the reload is the only thing that can have cleared the flag.
  ReopenWithHostVersion(sim::Host::kDefaultVersion);
  EXPECT_EQ(entry().getMenuStatus(kMerge), 0) << "the source flag outlived an unload";
}

}  // namespace
