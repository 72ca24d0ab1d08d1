// Frames come from the host and are not trusted: a negative entry count or a
// missing entries address gives no entries, and a note count outside 0..12
// is read as clamped, so that no edit ever reaches past the twelve note slots
// of a record into the next one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "entries/FCNoteEntryLayer.h"
#include "entries/testing/EntryLayerFixture.h"
#include "entries/testing/EntryRecords.h"
#include "host/HostAbi.h"

namespace {

using entry_records::Chord;
using entry_records::Rest;
using Bytes = std::vector<uint8_t>;

// Staff 1 sits on slot 1; measures 1 and 2.
class UntrustedFrame : public EntryLayerFixture {
 protected:
  void SetUp() override {
    EntryLayerFixture::SetUp();
    doc().AddStaff(1);
    doc().SetMeasureCount(2);
  }
};

// The host's own frames are true; the lying headers are planned quirks, and
// the host, reading its own header, sees no entries in them either.
TEST_F(UntrustedFrame, NegativeCountOrNoEntriesAddressGivesNoEntries) {
  doc().StoreEntries({1, 1, 0}, {Rest(256, 0), Rest(256, 256)});
  doc().StoreEntries({1, 2, 0}, {Rest(256, 0)});
  host().Faults().HideEntries({1, 1, 0}, sim::FrameImage::HiddenEntries::NegativeCount);
  host().Faults().HideEntries({1, 2, 0}, sim::FrameImage::HiddenEntries::NoAddress);
  FCNoteEntryLayer layer(0, 1, 1, 2);
  EXPECT_TRUE(layer.LoadFrames());
  EXPECT_EQ(layer.Count(), 0);
  EXPECT_TRUE(layer.SaveFrames());
  EXPECT_EQ(host().Frames().Saves().size(), 2u);
}

// A frame whose first entry claims too many notes, followed by a second
// entry that must stay untouched. The host's own records never claim more
// notes than they hold: the counts are a planned misstatement.
class OverfullEntry : public UntrustedFrame {
 protected:
  void SetUp() override {
    UntrustedFrame::SetUp();
    sim::Entry overfull = Chord(256, 0, {});
    for (int i = 0; i < hostabi::kMaxNotesPerEntry; ++i) {
      const auto word = static_cast<int16_t>(i + 1);
      overfull.notes.push_back(entry_records::NoteOf({word, 0, word}));
    }
    const sim::CellAddress cell{1, 1, 0};
    doc().StoreEntries(cell,
                       {overfull, Chord(256, 256, {{9, 0, 1}}), Chord(256, 512, {{7, 7, 7}})});
    host().Faults().MisstateNoteCount(cell, 0, 40);
    host().Faults().MisstateNoteCount(cell, 1, -2);
    ASSERT_TRUE(layer.LoadFrames());
    sentinel = Bytes(layer.EntryAt(2)->Record(),
                     layer.EntryAt(2)->Record() + hostabi::entry_record::kSize);
  }

  void TearDown() override {
    layer.Unload();
    UntrustedFrame::TearDown();
  }

  bool SentinelIntact() {
    return Bytes(layer.EntryAt(2)->Record(),
                 layer.EntryAt(2)->Record() + hostabi::entry_record::kSize) == sentinel;
  }

  FCNoteEntryLayer layer{0, 1, 1, 1};
  Bytes sentinel;
};

TEST_F(OverfullEntry, NoteCountsAreReadAsClamped) {
  EXPECT_EQ(layer.EntryAt(0)->Count(), hostabi::kMaxNotesPerEntry);
  EXPECT_EQ(layer.EntryAt(1)->Count(), 0);
}

TEST_F(OverfullEntry, NoEditReachesTheNextRecord) {
  FCNoteEntry* overfull = layer.EntryAt(0);
  FCNoteEntry* negative = layer.EntryAt(1);
  EXPECT_EQ(overfull->AppendNote(), nullptr);
  negative->ReplaceNotesFrom(*overfull);
  EXPECT_EQ(host::EntryNoteCount(negative->Record()), hostabi::kMaxNotesPerEntry);
  EXPECT_EQ(negative->Count(), hostabi::kMaxNotesPerEntry);
  EXPECT_TRUE(overfull->RemoveNote(overfull->NoteAt(11)));
  EXPECT_EQ(overfull->Count(), 11);
  overfull->ConvertToRestEntry();
  EXPECT_TRUE(negative->RemoveNote(negative->NoteAt(0)));
  EXPECT_TRUE(SentinelIntact());
}

TEST_F(OverfullEntry, ConvertingANegativeCountEntryMakesOneNote) {
  FCNoteEntry* negative = layer.EntryAt(1);
  negative->ConvertToNoteEntry();
  EXPECT_EQ(host::EntryNoteCount(negative->Record()), 1);
  EXPECT_EQ(negative->Count(), 1);
  EXPECT_TRUE(SentinelIntact());
}

}  // namespace
