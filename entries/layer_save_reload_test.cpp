// Saving a layer: every frame that may be saved goes to the host; a frame
// that held unnumbered entries is loaded afresh and its entries and notes move
// onto the new records, the old frame being released. When the host gives no
// usable frame for the reload, the layer keeps the old one: no entry may ever
// point at a released frame, and every frame is released exactly once.
#include <gtest/gtest.h>

#include "entries/EntryHostFixture.h"
#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "entries/FCNoteEntryLayer.h"

namespace {

using Host = FakeEntryHost;

class LayerSave : public EntryHostFixture {
 protected:
  // Staff 1, layer 0: measure 1 fully numbered, measure 2 with an unnumbered
  // chord after a numbered rest.
  void SetUp() override {
    EntryHostFixture::SetUp();
    fake.SetFrame(1, 1, 0, {Host::Entry(256, 0, {{1, 0, 1}}, 11)});
    fake.SetFrame(1, 2, 0,
                  {Host::Rest(256, 0, 21), Host::Entry(256, 256, {{2, 0, 1}, {4, 0, 2}}, 0)});
  }

  // Every entry points into a frame the host handed out and still lent, and
  // every note into its slot of its entry's record.
  void ExpectEntriesPointIntoLiveFrames(const FCNoteEntryLayer& layer) {
    for (int32_t i = 0; i < layer.Count(); ++i) {
      const FCNoteEntry* entry = layer.EntryAt(i);
      EXPECT_TRUE(fake.IsLive(entry->Frame())) << "entry " << i;
      for (int32_t k = 0; k < entry->Count(); ++k) {
        EXPECT_EQ(entry->NoteAt(k)->Record(), host::EntryNote(entry->Record(), k));
      }
    }
  }
};

TEST_F(LayerSave, NothingLoadedMeansNothingToSave) {
  FCNoteEntryLayer layer(0, 1, 1, 2);
  EXPECT_FALSE(layer.SaveFrames());
  EXPECT_TRUE(fake.Saves().empty());
}

TEST_F(LayerSave, SavesEveryFrameOnceAndReloadsOnlyTheOneWithAnUnnumberedEntry) {
  FCNoteEntryLayer layer(0, 1, 1, 2);
  ASSERT_TRUE(layer.LoadFrames());
  host::EntryFrame* first = layer.FrameAt(0);
  EXPECT_TRUE(layer.SaveFrames());
  ASSERT_EQ(fake.Saves().size(), 2u);
  EXPECT_EQ(fake.Saves()[0].measure, 1);
  EXPECT_EQ(fake.Saves()[1].measure, 2);
  ASSERT_EQ(fake.Loads().size(), 3u);
  const Host::Load& reload = fake.Loads().back();
  EXPECT_EQ(reload.slot, 1);
  EXPECT_EQ(reload.measure, 2);
  EXPECT_EQ(reload.layer, 0);
  EXPECT_EQ(reload.loadFlag, 0);
  EXPECT_EQ(layer.FrameAt(0), first);
  EXPECT_EQ(fake.Frees(), 1);
}

TEST_F(LayerSave, AReloadMovesEntriesAndNotesToTheNewFrameAndFreesTheOld) {
  FCNoteEntryLayer layer(0, 1, 1, 2);
  ASSERT_TRUE(layer.LoadFrames());
  host::EntryFrame* old = layer.FrameAt(1);
  FCNoteEntry* chord = layer.EntryAt(2);
  FCNote* secondNote = chord->NoteAt(1);
  ASSERT_TRUE(layer.SaveFrames());

  host::EntryFrame* fresh = layer.FrameAt(1);
  EXPECT_NE(fresh, old);
  EXPECT_FALSE(fake.IsLive(old));
  EXPECT_EQ(layer.EntryAt(2), chord) << "entry objects survive a reload";
  EXPECT_EQ(chord->NoteAt(1), secondNote) << "note objects survive a reload";
  EXPECT_EQ(chord->Frame(), fresh);
  EXPECT_EQ(layer.EntryAt(1)->Record(), host::FrameEntry(fresh, 0));
  EXPECT_EQ(chord->Record(), host::FrameEntry(fresh, 1));
  EXPECT_NE(host::EntryNumber(chord->Record()), 0u) << "the host numbered it on saving";
  EXPECT_EQ(host::NotePitchWord1(secondNote->Record()), 4);
  ExpectEntriesPointIntoLiveFrames(layer);
}

TEST_F(LayerSave, WithoutAReloadedFrameTheLayerKeepsTheOldOneUntilUnloaded) {
  fake.FailReloads();
  FCNoteEntryLayer layer(0, 1, 1, 2);
  ASSERT_TRUE(layer.LoadFrames());
  host::EntryFrame* old = layer.FrameAt(1);
  EXPECT_TRUE(layer.SaveFrames());
  EXPECT_EQ(layer.FrameAt(1), old);
  EXPECT_EQ(fake.Frees(), 0);
  ExpectEntriesPointIntoLiveFrames(layer);
  EXPECT_EQ(host::NotePitchWord1(layer.EntryAt(2)->NoteAt(0)->Record()), 2);
  layer.Unload();
  EXPECT_EQ(fake.Frees(), 2);
}

TEST_F(LayerSave, AReloadedFrameTooShortForTheEntriesIsGivenBack) {
  fake.ShortenReloads(1);
  FCNoteEntryLayer layer(0, 1, 1, 2);
  ASSERT_TRUE(layer.LoadFrames());
  host::EntryFrame* old = layer.FrameAt(1);
  EXPECT_TRUE(layer.SaveFrames());
  EXPECT_EQ(layer.FrameAt(1), old);
  EXPECT_EQ(fake.Frees(), 1) << "the short frame went back to the host";
  ExpectEntriesPointIntoLiveFrames(layer);
}

TEST_F(LayerSave, AFrameWithSaveInhibitIsNeitherSavedNorReloaded) {
  fake.InhibitSave(1, 2, 0);
  FCNoteEntryLayer layer(0, 1, 1, 2);
  ASSERT_TRUE(layer.LoadFrames());
  EXPECT_TRUE(layer.SaveFrames());
  ASSERT_EQ(fake.Saves().size(), 1u);
  EXPECT_EQ(fake.Saves()[0].measure, 1);
  EXPECT_EQ(fake.Loads().size(), 2u);
  EXPECT_EQ(host::EntryNoteCount(layer.EntryAt(1)->Record()), 0) << "not normalised either";
}

TEST_F(LayerSave, ARejectedFrameFailsTheSaveButTheOthersAreStillSavedAndReloaded) {
  fake.SetSaveStatus(0);
  FCNoteEntryLayer layer(0, 1, 1, 2);
  ASSERT_TRUE(layer.LoadFrames());
  EXPECT_FALSE(layer.SaveFrames());
  EXPECT_EQ(fake.Saves().size(), 2u);
  EXPECT_EQ(fake.Loads().size(), 3u);
  ExpectEntriesPointIntoLiveFrames(layer);
}

TEST_F(LayerSave, ReloadingAFrameOfAnotherLayerDoesNothing) {
  FCNoteEntryLayer layer(0, 1, 1, 2);
  FCNoteEntryLayer other(0, 1, 1, 1);
  ASSERT_TRUE(layer.LoadFrames());
  ASSERT_TRUE(other.LoadFrames());
  const size_t loads = fake.Loads().size();
  EXPECT_EQ(layer.ReloadFrame(other.FrameAt(0)), nullptr);
  EXPECT_EQ(layer.ReloadFrame(nullptr), nullptr);
  EXPECT_EQ(fake.Loads().size(), loads);
  EXPECT_EQ(fake.Frees(), 0);
}

}  // namespace
