// Guards the quirks a test can plan for the host: a function it does not
// export, a load that reports another size than the record's, reloads that
// hand out only the cell's first entries, and a MIDI conversion that
// answers a fixed key under one key value. Each holds until the next Reset,
// and only for what it names.
#include <gtest/gtest.h>

#include "simhost/testing/SimHostFixture.h"

namespace sim {
namespace {

class PlannedQuirksTest : public SimHostFixture {};

TEST_F(PlannedQuirksTest, ALackedFunctionIsNotFoundByNameUntilReset) {
  EXPECT_EQ(ExportedFunction("FX_NoteToMidi"), reinterpret_cast<void*>(&FX_NoteToMidi));
  host().Faults().Lack("FX_NoteToMidi");
  EXPECT_EQ(ExportedFunction("FX_NoteToMidi"), nullptr);
  EXPECT_EQ(ExportedFunction("FX_LoadTGF"), reinterpret_cast<void*>(&FX_LoadTGF));
  host().Reset();
  EXPECT_NE(ExportedFunction("FX_NoteToMidi"), nullptr);
}

TEST_F(PlannedQuirksTest, OnlyTheHostsOwnFunctionsAreFoundByName) {
  EXPECT_EQ(ExportedFunction("FX_Unknown"), nullptr);
  EXPECT_EQ(ExportedFunction("MessageBoxW"), nullptr);
  EXPECT_EQ(ExportedFunction(nullptr), nullptr);
}

TEST_F(PlannedQuirksTest, AReportedLoadSizeReplacesTheRecordsSizeOnSuccessOnly) {
  BuildDocument();
  host().Faults().ReportLoadSize(12);
  uint8_t key[hostabi::data_key::kSize] = {};
  EntityKey{1, 0, 0}.WriteTo(key);
  uint8_t buffer[64] = {};
  int32_t size = sizeof buffer;
  ASSERT_EQ(FX_LoadEData(hostabi::kTagMeasure, key, buffer, &size, hostabi::kHostVersion12), 1);
  EXPECT_EQ(size, 12);
  EntityKey{99, 0, 0}.WriteTo(key);
  size = sizeof buffer;
  EXPECT_EQ(FX_LoadEData(hostabi::kTagMeasure, key, buffer, &size, hostabi::kHostVersion12), 0);
  EXPECT_EQ(size, static_cast<int32_t>(sizeof buffer));
}

TEST_F(PlannedQuirksTest, AShortenedReloadHandsOutTheFirstEntriesOnly) {
  BuildDocument();
  host().Faults().ShortenReloads(1);
  void* first = Load(1, 1);
  EXPECT_EQ(EntryCount(first), 3);
  void* reload = Load(1, 1, 0, 0, 0);
  ASSERT_NE(reload, nullptr);
  EXPECT_EQ(EntryCount(reload), 1);
  FX_FreeTGF(first, kFrameworkVersion);
  FX_FreeTGF(reload, kFrameworkVersion);
  EXPECT_TRUE(host().Frames().Audit().empty());
}

TEST_F(PlannedQuirksTest, AnAnsweredMidiKeyHoldsUnderItsKeyValueOnlyUntilReset) {
  namespace nr = hostabi::note_record;
  uint8_t note[nr::kSize] = {};
  rec::PutI16(note, nr::kPitchWord1, 3);
  host().Faults().AnswerMidiUnderKey(0x0000, 127);
  EXPECT_EQ(FX_NoteToMidi(note, 0x0000, kFrameworkVersion), 127);
  rec::PutI16(note, nr::kPitchWord2, 1);
  EXPECT_EQ(FX_NoteToMidi(note, 0x0000, kFrameworkVersion), 127);
  EXPECT_EQ(FX_NoteToMidi(note, 0x0001, kFrameworkVersion), 67);
  EXPECT_EQ(host().Log().Of("FX_NoteToMidi").front().result, 127);
  host().Reset();
  EXPECT_EQ(FX_NoteToMidi(note, 0x0000, kFrameworkVersion), 66);
}

}  // namespace
}  // namespace sim
