// Saving a layer: every frame that may be saved goes to the host; a frame
// that held unnumbered entries is loaded afresh and its entries and notes move
// onto the new records, the old frame being released. When the host gives no
// usable frame for the reload, the layer keeps the old one: no entry may ever
// point at a released frame, and every frame is released exactly once.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "entries/FCNoteEntryLayer.h"
#include "entries/testing/EntryLayerFixture.h"
#include "entries/testing/EntryRecords.h"

namespace {

using entry_records::Chord;
using entry_records::Rest;

class LayerSave : public EntryLayerFixture {
 protected:
  // Staff 1 (slot 1), layer 0: measure 1 fully numbered, measure 2 with an
  // unnumbered chord after a numbered rest.
  void SetUp() override {
    EntryLayerFixture::SetUp();
    doc().AddStaff(1);
    doc().SetMeasureCount(2);
    doc().AddEntry({1, 1, 0}, Chord(256, 0, {{1, 0, 1}}));
    doc().AddEntry({1, 2, 0}, Rest(256, 0));
    doc().AddUnnumberedEntry({1, 2, 0}, Chord(256, 256, {{2, 0, 1}, {4, 0, 2}}));
  }

  // The measures of the frames handed to the host for saving, in order.
  std::vector<uint16_t> SavedMeasures() {
    std::vector<uint16_t> measures;
    for (const auto& save : host().Frames().Saves()) measures.push_back(save.cell.measure);
    return measures;
  }

  // Every entry points into a frame the host handed out and still lent, and
  // every note into its slot of its entry's record.
  void ExpectEntriesPointIntoLiveFrames(const FCNoteEntryLayer& layer) {
    for (int32_t i = 0; i < layer.Count(); ++i) {
      const FCNoteEntry* entry = layer.EntryAt(i);
      EXPECT_TRUE(Lent(entry->Frame())) << "entry " << i;
      for (int32_t k = 0; k < entry->Count(); ++k) {
        EXPECT_EQ(entry->NoteAt(k)->Record(), host::EntryNote(entry->Record(), k));
      }
    }
  }
};

TEST_F(LayerSave, NothingLoadedMeansNothingToSave) {
  FCNoteEntryLayer layer(0, 1, 1, 2);
  EXPECT_FALSE(layer.SaveFrames());
  EXPECT_TRUE(host().Frames().Saves().empty());
}

TEST_F(LayerSave, SavesEveryFrameOnceAndReloadsOnlyTheOneWithAnUnnumberedEntry) {
  FCNoteEntryLayer layer(0, 1, 1, 2);
  ASSERT_TRUE(layer.LoadFrames());
  host::EntryFrame* first = layer.FrameAt(0);
  EXPECT_TRUE(layer.SaveFrames());
  EXPECT_EQ(SavedMeasures(), (std::vector<uint16_t>{1, 2}));
  const auto loads = Loads();
  ASSERT_EQ(loads.size(), 3u);
  const sim::Call& reload = loads.back();
  EXPECT_EQ(reload.Arg("slot"), 1);
  EXPECT_EQ(reload.Arg("measure"), 2);
  EXPECT_EQ(reload.Arg("layer"), 0);
  EXPECT_EQ(reload.Arg("loadFlag"), 0);
  EXPECT_EQ(layer.FrameAt(0), first);
  EXPECT_EQ(Frees(), 1u);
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
  EXPECT_FALSE(Lent(old));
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
  host().Faults().FailLoad({std::nullopt, uint16_t{0}, 0});
  FCNoteEntryLayer layer(0, 1, 1, 2);
  ASSERT_TRUE(layer.LoadFrames());
  host::EntryFrame* old = layer.FrameAt(1);
  EXPECT_TRUE(layer.SaveFrames());
  EXPECT_EQ(layer.FrameAt(1), old);
  EXPECT_EQ(Frees(), 0u);
  ExpectEntriesPointIntoLiveFrames(layer);
  EXPECT_EQ(host::NotePitchWord1(layer.EntryAt(2)->NoteAt(0)->Record()), 2);
  layer.Unload();
  EXPECT_EQ(Frees(), 2u);
}

TEST_F(LayerSave, AReloadedFrameTooShortForTheEntriesIsGivenBack) {
  host().Faults().ShortenReloads(1);
  FCNoteEntryLayer layer(0, 1, 1, 2);
  ASSERT_TRUE(layer.LoadFrames());
  host::EntryFrame* old = layer.FrameAt(1);
  EXPECT_TRUE(layer.SaveFrames());
  EXPECT_EQ(layer.FrameAt(1), old);
  EXPECT_EQ(Frees(), 1u) << "the short frame went back to the host";
  ExpectEntriesPointIntoLiveFrames(layer);
}

TEST_F(LayerSave, AFrameWithSaveInhibitIsNeitherSavedNorReloaded) {
  doc().SetSaveInhibit({1, 2, 0}, 1);
  FCNoteEntryLayer layer(0, 1, 1, 2);
  ASSERT_TRUE(layer.LoadFrames());
  EXPECT_TRUE(layer.SaveFrames());
  EXPECT_EQ(SavedMeasures(), (std::vector<uint16_t>{1}));
  EXPECT_EQ(Loads().size(), 2u);
  EXPECT_EQ(host::EntryNoteCount(layer.EntryAt(1)->Record()), 0) << "not normalised either";
}

TEST_F(LayerSave, ARejectedFrameFailsTheSaveButTheOthersAreStillSavedAndReloaded) {
  host().Faults().FailSave({std::nullopt, std::nullopt, 0});
  FCNoteEntryLayer layer(0, 1, 1, 2);
  ASSERT_TRUE(layer.LoadFrames());
  EXPECT_FALSE(layer.SaveFrames());
  EXPECT_EQ(SavedMeasures(), (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(Loads().size(), 3u);
  ExpectEntriesPointIntoLiveFrames(layer);
}

TEST_F(LayerSave, ReloadingAFrameOfAnotherLayerDoesNothing) {
  FCNoteEntryLayer layer(0, 1, 1, 2);
  FCNoteEntryLayer other(0, 1, 1, 1);
  ASSERT_TRUE(layer.LoadFrames());
  ASSERT_TRUE(other.LoadFrames());
  const size_t loads = Loads().size();
  EXPECT_EQ(layer.ReloadFrame(other.FrameAt(0)), nullptr);
  EXPECT_EQ(layer.ReloadFrame(nullptr), nullptr);
  EXPECT_EQ(Loads().size(), loads);
  EXPECT_EQ(Frees(), 0u);
}

}  // namespace
