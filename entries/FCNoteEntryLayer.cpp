/*
 * Loads one host frame per measure, makes an entry object for each record and later writes the
 * frames back. LoadFrames fills the frame list; BuildEntries turns it into the collection's items
 * and an index of where each measure's entries start. After a save, ReloadFrameAt uses that index
 * to swap a frame under living entries, so that pointers to them stay good. The region queries
 * only read the entries. Both the destructor and a new load go through Unload.
 */
#include "entries/FCNoteEntryLayer.h"

#include "entries/FCNoteEntry.h"
#include "host/EntryFrameOps.h"
#include "host/HostCalls.h"
#include "score/FCMusicRegion.h"

namespace {

int16_t CurrentSelectionEndMeasure() {
  FCMusicRegion selection;
  selection.SetFromCurrentSelection();
  return selection.EndMeasure();
}

// Number 0 stands for an entry without a number; a single one is enough to make SaveFrames load
// the frame again.
bool HasUnnumberedEntry(const host::EntryFrame* frame) {
  for (int j = 0; j < host::FrameEntryCount(frame); ++j) {
    if (host::EntryNumber(host::FrameEntry(frame, j)) == 0) return true;
  }
  return false;
}

}  // namespace

// Asks the host for the selection only when endMeasure is -1. The end is not checked against the
// start: -4 to 0 becomes 1 to 0, which LoadFrames refuses.
FCNoteEntryLayer::FCNoteEntryLayer(int16_t layerIndex, int16_t staff, int16_t startMeasure,
                                   int16_t endMeasure)
    : layerIndex(layerIndex),
      staff(staff),
      startMeasure(startMeasure < 1 ? int16_t{1} : startMeasure),
      endMeasure(endMeasure == -1 ? CurrentSelectionEndMeasure() : endMeasure) {}

FCNoteEntryLayer::~FCNoteEntryLayer() { Unload(); }

const char* FCNoteEntryLayer::NameOfClass() const { return "FCNoteEntryLayer"; }

host::EntryFrame* FCNoteEntryLayer::FrameAt(int32_t i) const {
  if (i < 0 || i >= FrameCount()) return nullptr;
  return frames[static_cast<size_t>(i)];
}

// The cast relies on BuildEntries adding nothing but FCNoteEntry objects.
FCNoteEntry* FCNoteEntryLayer::EntryAt(int32_t i) const {
  return static_cast<FCNoteEntry*>(ItemAt(i));
}

bool FCNoteEntryLayer::LoadFrames() {
  if (endMeasure < 1 || staff < 1 || startMeasure < 1) return false;
  // Both ends count: measures 3 to 5 give 3 positions, while 5 to 3 gives -1 and is refused before
  // the earlier load is dropped.
  const int32_t n = endMeasure - startMeasure + 1;
  if (n < 1) return false;
  Unload();
  frames.assign(static_cast<size_t>(n), nullptr);
  const auto layer = static_cast<uint16_t>(layerIndex);
  for (int32_t i = 0; i < n; ++i) {
    const bool shown = host::IsLayerShown(layer);
    // A hidden layer leaves its positions null, and the load still succeeds even with
    // requireFrames set.
    if (skipHiddenLayer && !shown) continue;
    const int16_t slot = host::StaffToSlot(static_cast<uint16_t>(staff), 0);
    host::EntryFrame* frame =
        host::LoadEntryFrame(0, static_cast<uint16_t>(slot),
                             static_cast<uint16_t>(startMeasure + i), layer, requireFrames ? 1 : 0);
    frames[static_cast<size_t>(i)] = frame;
    // The positions not reached yet are still null, so Unload frees just the frames obtained so
    // far.
    if (requireFrames && frame == nullptr) {
      Unload();
      return false;
    }
  }
  BuildEntries();
  return true;
}

void FCNoteEntryLayer::BuildEntries() {
  FCNoteEntry* previous = nullptr;
  // One element more than there are frames, so that the last position has an end too: frames with
  // 2, 0 and 3 entries give 0, 2, 2, 5.
  firstEntryAt.assign(frames.size() + 1, 0);
  int32_t records = 0;
  for (host::EntryFrame* frame : frames) {
    if (frame != nullptr) records += host::FrameEntryCount(frame);
  }
  MakeRoom(records);
  for (size_t i = 0; i < frames.size(); ++i) {
    // Set before the null check, so that a position without a frame gets an empty range.
    firstEntryAt[i] = Count();
    host::EntryFrame* frame = frames[i];
    if (frame == nullptr) continue;
    // Every entry of a frame stands on the staff of the frame's slot.
    const int16_t entryStaff =
        host::FrameEntryCount(frame) > 0
            ? host::SlotToStaff(host::FrameSlot(frame), host::FrameSlotContext(frame))
            : int16_t{0};
    for (int j = 0; j < host::FrameEntryCount(frame); ++j) {
      auto* entry = new FCNoteEntry(host::FrameEntry(frame, j), frame, host::FrameMeasure(frame),
                                    entryStaff, previous);
      entry->RebuildNotes();
      if (previous != nullptr) previous->SetNext(entry);
      Add(entry);
      previous = entry;
    }
  }
  firstEntryAt[frames.size()] = Count();
}

bool FCNoteEntryLayer::SaveFrames() {
  if (frames.empty()) return false;
  bool result = true;
  for (int32_t i = 0; i < FrameCount(); ++i) {
    host::EntryFrame* frame = frames[static_cast<size_t>(i)];
    if (frame == nullptr || host::FrameSaveInhibited(frame)) continue;
    // Asked before the save, of the records as they are handed over. The reload follows whatever
    // the save returned.
    const bool needsReload = HasUnnumberedEntry(frame);
    if (host::SaveEntryFrame(frame) == 0) result = false;
    if (needsReload) ReloadFrameAt(i);
  }
  return result;
}

host::EntryFrame* FCNoteEntryLayer::ReloadFrame(host::EntryFrame* frame) {
  if (frame == nullptr) return nullptr;
  for (int32_t i = 0; i < FrameCount(); ++i) {
    if (frames[static_cast<size_t>(i)] == frame) return ReloadFrameAt(i);
  }
  return nullptr;
}

// Needs a non-null frame at the position. The new frame is loaded before the old one is freed, so
// that a failure can leave the entries on their old records.
host::EntryFrame* FCNoteEntryLayer::ReloadFrameAt(int32_t position) {
  const auto at = static_cast<size_t>(position);
  host::EntryFrame* old = frames[at];
  host::EntryFrame* fresh = host::LoadEntryFrame(host::FrameSlotContext(old), host::FrameSlot(old),
                                                 static_cast<uint16_t>(host::FrameMeasure(old)),
                                                 static_cast<uint16_t>(host::FrameLayer(old)), 0);
  if (fresh == nullptr) return old;
  const int32_t first = firstEntryAt[at];
  const int32_t count = firstEntryAt[at + 1] - first;
  // With fewer records than entries, some entry would have nothing to point at. Extra records are
  // accepted but get no entry object.
  if (host::FrameEntryCount(fresh) < count) {
    host::FreeEntryFrame(fresh);
    return old;
  }
  for (int32_t j = 0; j < count; ++j) {
    EntryAt(first + j)->MoveToFrame(fresh, host::FrameEntry(fresh, j));
  }
  // Freed only now that the entries and their notes point into the new frame.
  host::FreeEntryFrame(old);
  frames[at] = fresh;
  return fresh;
}

int32_t FCNoteEntryLayer::CountEntriesInRegion(const FCMusicRegion& region) const {
  int32_t inside = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    if (region.ContainsEntry(EntryAt(i)->Place())) ++inside;
  }
  return inside;
}

FCNoteEntry* FCNoteEntryLayer::EntryInRegionAt(int32_t index, const FCMusicRegion& region) const {
  if (index < 0) return nullptr;
  int32_t inside = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    FCNoteEntry* entry = EntryAt(i);
    if (!region.ContainsEntry(entry->Place())) continue;
    // With entries 2, 5 and 6 of the layer inside the region, index 1 gives entry 5.
    if (inside == index) return entry;
    ++inside;
  }
  return nullptr;
}

std::vector<FCNoteEntry*> FCNoteEntryLayer::EntriesInRegion(const FCMusicRegion& region) const {
  std::vector<FCNoteEntry*> inside;
  inside.reserve(static_cast<size_t>(Count()));
  // The entries of a layer all stand on its staff: its slot is asked for
  // once, and again only should an entry's staff differ.
  int16_t slotStaff = 0;
  int16_t slot = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    FCNoteEntry* entry = EntryAt(i);
    const EntryPlace place = entry->Place();
    if (i == 0 || place.staff != slotStaff) {
      slotStaff = place.staff;
      slot = host::StaffToSlot(static_cast<uint16_t>(slotStaff), region.startSlotContext);
    }
    if (region.ContainsEntryInSlot(place, slot)) inside.push_back(entry);
  }
  return inside;
}

// The entries go from the last: the last were the last in use, and are the
// ones still at hand.
void FCNoteEntryLayer::Unload() {
  // Entries go before the frames, as their records lie inside them.
  for (int32_t i = Count() - 1; i >= 0; --i) delete EntryAt(i);
  DropFrom(0);
  for (host::EntryFrame*& frame : frames) {
    if (frame != nullptr) host::FreeEntryFrame(frame);
    frame = nullptr;
  }
  frames.clear();
  frames.shrink_to_fit();
  firstEntryAt.clear();
}
