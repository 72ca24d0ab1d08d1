// Frames come from the host and are not trusted: a negative entry count or a
// missing entries address gives no entries, and a note count outside 0..12
// is read as clamped, so that no edit ever reaches past the twelve note slots
// of a record into the next one.
#include <gtest/gtest.h>

#include "entries/EntryHostFixture.h"
#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "entries/FCNoteEntryLayer.h"
#include "host/HostAbi.h"

namespace {

using Host = FakeEntryHost;

class UntrustedFrame : public EntryHostFixture {};

TEST_F(UntrustedFrame, NegativeCountOrNoEntriesAddressGivesNoEntries) {
  fake.SetFrame(1, 1, 0, {Host::Rest(256, 0), Host::Rest(256, 256)});
  fake.SetFrame(1, 2, 0, {Host::Rest(256, 0)});
  fake.SetFrameHeader(1, 1, 0, -3, false);
  fake.SetFrameHeader(1, 2, 0, 1, true);
  FCNoteEntryLayer layer(0, 1, 1, 2);
  EXPECT_TRUE(layer.LoadFrames());
  EXPECT_EQ(layer.Count(), 0);
  EXPECT_TRUE(layer.SaveFrames());
  EXPECT_EQ(fake.Saves().size(), 2u);
}

// A frame whose first entry claims too many notes, followed by a second
// entry that must stay untouched.
class OverfullEntry : public UntrustedFrame {
 protected:
  void SetUp() override {
    UntrustedFrame::SetUp();
    Host::Bytes overfull = Host::Entry(256, 0, {{1, 0, 1}});
    host::SetEntryNoteCount(overfull.data(), 40);
    for (int i = 0; i < hostabi::kMaxNotesPerEntry; ++i) {
      host::SetNotePitch(host::EntryNote(overfull.data(), i), static_cast<int16_t>(i + 1), 0);
      host::SetNoteId(host::EntryNote(overfull.data(), i), static_cast<int16_t>(i + 1));
    }
    Host::Bytes negative = Host::Entry(256, 256, {{9, 0, 1}});
    host::SetEntryNoteCount(negative.data(), -2);
    fake.SetFrame(1, 1, 0, {overfull, negative, Host::Entry(256, 512, {{7, 7, 7}})});
    ASSERT_TRUE(layer.LoadFrames());
    sentinel = Host::Bytes(layer.EntryAt(2)->Record(),
                           layer.EntryAt(2)->Record() + hostabi::entry_record::kSize);
  }

  void TearDown() override {
    layer.Unload();
    UntrustedFrame::TearDown();
  }

  bool SentinelIntact() {
    return Host::Bytes(layer.EntryAt(2)->Record(),
                       layer.EntryAt(2)->Record() + hostabi::entry_record::kSize) == sentinel;
  }

  FCNoteEntryLayer layer{0, 1, 1, 1};
  Host::Bytes sentinel;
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
