// All entries of one layer on one staff over a range of measures. The layer
// loads one host frame per measure, makes an FCNoteEntry for every entry
// record of those frames (linked in score order, across measures), answers
// which of its entries lie inside a region, and writes its frames back. It
// owns its entries and its frames; each frame is released through the host
// exactly once.
#pragma once

#include <cstdint>
#include <vector>

#include "entries/FCNoteEntryCollection.h"
#include "host/EntryFrameAccess.h"

class FCMusicRegion;
class FCNoteEntry;

class FCNoteEntryLayer : public __FCNoteEntryCollection {
 public:
  // layerIndex counts from 0. An endMeasure of -1 stands for the end measure
  // of the host's current selection; any other end is kept as given. A start
  // below 1 becomes 1. Nothing is loaded yet.
  FCNoteEntryLayer(int16_t layerIndex, int16_t staff, int16_t startMeasure, int16_t endMeasure);
  ~FCNoteEntryLayer() override;

  const char* NameOfClass() const override;

  int16_t Staff() const { return staff; }
  int16_t StartMeasure() const { return startMeasure; }
  int16_t EndMeasure() const { return endMeasure; }
  // Number of measure positions loaded; 0 when nothing is loaded.
  int32_t FrameCount() const { return static_cast<int32_t>(frames.size()); }
  // The frame of measure StartMeasure() + i, still owned by the layer, or null.
  host::EntryFrame* FrameAt(int32_t i) const;
  // The entry at position i in layer order, or null.
  FCNoteEntry* EntryAt(int32_t i) const;

  // Loads the frames of the range and makes the entries; drops an earlier
  // load first. False for an unusable range or staff (nothing changes), and
  // while requireFrames is set for a measure the host gives no frame for
  // (everything is released).
  bool LoadFrames();
  // Saves every frame that may be saved; false when nothing is loaded or the
  // host rejected a frame. Frames that held unnumbered entries are reloaded.
  bool SaveFrames();
  int32_t CountEntriesInRegion(const FCMusicRegion& region) const;
  // The index-th entry (from 0, in layer order) among those inside the
  // region, or null.
  FCNoteEntry* EntryInRegionAt(int32_t index, const FCMusicRegion& region) const;
  // Every entry inside the region, in layer order, found in one pass.
  std::vector<FCNoteEntry*> EntriesInRegion(const FCMusicRegion& region) const;
  // Deletes the entries, then releases every frame.
  void Unload();
  // Loads the frame afresh after a save and moves its entries and notes onto
  // the new records. Returns the frame now in its place: the new one, or the
  // old one when the host gave no frame with room for all its entries (the
  // old frame then stays with the layer). Null for a frame of another layer.
  host::EntryFrame* ReloadFrame(host::EntryFrame* frame);

  // Passed as the load flag of every frame load; while set, a missing frame
  // fails LoadFrames.
  bool requireFrames = true;
  // While set, no frames are loaded for a layer the host does not show.
  bool skipHiddenLayer = true;

 private:
  // Makes the entries of the loaded frames, adding them to the collection.
  void BuildEntries();
  host::EntryFrame* ReloadFrameAt(int32_t position);

  int16_t layerIndex = 0;
  int16_t staff = 0;
  int16_t startMeasure = 0;
  int16_t endMeasure = 0;
  // Position i holds the frame of measure startMeasure + i, or null; empty
  // when nothing is loaded.
  std::vector<host::EntryFrame*> frames;
  // The entries of position i are the collection's items from
  // firstEntryAt[i] up to firstEntryAt[i + 1], in record order.
  std::vector<int32_t> firstEntryAt;
};
