// Guards the speed-ups of the pattern commands against changing a result:
// a whole command through the built module, over a generated score with key
// changes, cells with keys of their own, staves that ignore the key and
// staff settings that change inside measures, must save byte for byte the
// frames that the plain algorithm saves. The plain algorithm is written out
// here step by step: the i-th entry inside a region found by counting from
// the layer's first entry each time, and every key, cell detail, measure and
// staff setting read afresh from the host for every pair of notes compared
// and every note copied.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "bench/OrchestralScore.h"
#include "engine/PatternOperation.h"
#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "entries/FCNoteEntryLayer.h"
#include "host/HostAbi.h"
#include "host/HostCalls.h"
#include "host/HostVersion.h"
#include "hostprogram/session/HostSession.h"
#include "score/FCCell.h"
#include "score/FCCurrentStaffSpec.h"
#include "score/FCMusicRegion.h"
#include "simhost/Host.h"

namespace {

// Eight staves give each of the score's four kinds of staff twice; 24 measures run through its six
// keys of three measures each (18) and begin them again.
constexpr int kStaves = 8;
constexpr int kMeasures = 24;

// The plain algorithm of the pattern run, over the module's record classes.
namespace plain {

// Compares the two pitch words and no key, so it says whether two notes have the same pitch only
// where their keys match.
bool WrittenAlike(const FCNote& a, const FCNote& b) {
  return host::NotePitchWord1(a.Record()) == host::NotePitchWord1(b.Record()) &&
         host::NotePitchWord2(a.Record()) == host::NotePitchWord2(b.Record());
}

// The sounding key of a note, which must have an owning entry. The settings are read at the
// entry's own position because they can change inside a measure; where they ignore the key, the
// key value stays 0.
int16_t MidiKeyOfNote(const FCNote& note) {
  uint16_t keyValue = 0;
  const FCNoteEntry* entry = note.OwningEntry();
  FCCurrentStaffSpec spec;
  spec.ReadForStaffAt(entry->Staff(), entry->Measure(),
                      host::EntryMeasurePosition(entry->Record()));
  if ((spec.FlagsWordValue() & hostabi::kStaffIgnoresKey) == 0) {
    FCCell cell(entry->Measure(), entry->Staff());
    keyValue = cell.KeyInEffect()->KeyCode();
  }
  return host::NoteToMidiKey(note.Record(), keyValue);
}

// Looks at the keys of the two cells alone. Whether a staff ignores its key plays a part only in
// MidiKeyOfNote.
bool KeysMatch(const FCNoteEntry& a, const FCNoteEntry& b) {
  FCCell cellA(a.Measure(), a.Staff());
  FCCell cellB(b.Measure(), b.Staff());
  return cellA.KeyInEffect()->MatchesKey(cellB.KeyInEffect());
}

// Under matching keys, or when a note has no entry to look a key up from, the written words
// decide; under other keys the sounding key does, however the notes are written. a must not be
// null, whereas a null b counts as no match.
bool NotesHaveSamePitch(const FCNote* a, const FCNote* b) {
  if (b == nullptr) return false;
  const FCNoteEntry* entryA = a->OwningEntry();
  const FCNoteEntry* entryB = b->OwningEntry();
  if (entryA == nullptr || entryB == nullptr) return WrittenAlike(*a, *b);
  if (KeysMatch(*entryA, *entryB)) return WrittenAlike(*a, *b);
  return MidiKeyOfNote(*a) == MidiKeyOfNote(*b);
}

// A copy of a source note in the destination, under keys that do not match,
// takes the first second word of p, p-1, p+1, p-2, p+2 (p the source's)
// under which it sounds as the source's note, else stays as it is.
void SoundAsSource(const FCNote& from, const FCNote& copy) {
  if (KeysMatch(*from.OwningEntry(), *copy.OwningEntry())) return;
  const int16_t word1 = host::NotePitchWord1(copy.Record());
  const int16_t word2 = host::NotePitchWord2(copy.Record());
  // With p = 1 the words tried are 1, 0, 2, -1 and 3; step 0 keeps the copied word when it already
  // sounds right.
  for (const int step : {0, -1, 1, -2, 2}) {
    host::SetNotePitch(copy.Record(), word1, static_cast<int16_t>(word2 + step));
    // MidiKeyOfNote reads the record, so each trial word has to be written before it can be
    // tested.
    if (MidiKeyOfNote(copy) == MidiKeyOfNote(from)) return;
  }
  // Without this the last trial, p + 2, would stay in the note.
  host::SetNotePitch(copy.Record(), word1, word2);
}

void Mark(FCNoteEntry& entry) {
  // The old flags are kept and one is added, and only under a host version below the limit; under
  // later ones the entry's flags stay as they are.
  if (host::HostVersionBelow(hostabi::kHostVersion12)) {
    host::SetEntryFlags2(entry.Record(),
                         host::EntryFlags2(entry.Record()) | hostabi::kEntryLegacyEdited);
  }
}

void CopyPitch(const FCNote& from, const FCNote& to) {
  host::SetNotePitch(to.Record(), host::NotePitchWord1(from.Record()),
                     host::NotePitchWord2(from.Record()));
  SoundAsSource(from, to);
}

// Used when the destination is not a note entry. The notes are then paired by index, which relies
// on ReplaceNotesFrom giving d the source's notes in the source's order. Mark is not called on
// this path.
void TakeNotes(const FCNoteEntry& s, FCNoteEntry& d) {
  d.ConvertToNoteEntry();
  d.ReplaceNotesFrom(s);
  for (int32_t j = 0; j < d.Count(); ++j) SoundAsSource(*s.NoteAt(j), *d.NoteAt(j));
}

// Toggles each source note in the destination. Under matching keys, source C, E against
// destination E, G first appends C, then removes E, and leaves G, C. A source that is not a note
// entry changes nothing.
void Differences(const FCNoteEntry& s, FCNoteEntry& d) {
  if (!s.IsNoteEntry()) return;
  if (!d.IsNoteEntry()) {
    TakeNotes(s, d);
    return;
  }
  for (int32_t i = 0; i < s.Count(); ++i) {
    const FCNote* note = s.NoteAt(i);
    FCNote* same = nullptr;
    // IsNoteEntry is asked again because an earlier round may have removed the last note and left
    // d without notes to search.
    for (int32_t j = 0; d.IsNoteEntry() && j < d.Count() && same == nullptr; ++j) {
      if (NotesHaveSamePitch(d.NoteAt(j), note)) same = d.NoteAt(j);
    }
    if (same != nullptr) {
      d.RemoveNote(same);
    } else if (d.IsNoteEntry()) {
      FCNote* added = d.AppendNote();
      if (added != nullptr) CopyPitch(*note, *added);
    } else {
      // Reached once removals have emptied the entry: with source C, E and destination C, the C
      // goes, then E makes d a note entry again and is written into its note 0.
      d.ConvertToNoteEntry();
      CopyPitch(*note, *d.NoteAt(0));
    }
    Mark(d);
  }
}

// Adds the source notes that the destination lacks and removes none, so source C, E against
// destination E, G gives E, G, C. As d does not shrink, it needs no second check that it is a note
// entry.
void Merge(const FCNoteEntry& s, FCNoteEntry& d) {
  if (!s.IsNoteEntry()) return;
  if (!d.IsNoteEntry()) {
    TakeNotes(s, d);
    return;
  }
  for (int32_t i = 0; i < s.Count(); ++i) {
    const FCNote* note = s.NoteAt(i);
    bool found = false;
    // Count is read afresh, so notes appended in earlier rounds are searched too and a pitch
    // repeated in the source is not added twice.
    for (int32_t j = 0; j < d.Count() && !found; ++j) found = NotesHaveSamePitch(d.NoteAt(j), note);
    if (found) continue;
    FCNote* added = d.AppendNote();
    if (added != nullptr) CopyPitch(*note, *added);
    Mark(d);
  }
}

// Keeps the destination notes that the source has as well: source C, E leaves only E of
// destination E, G. A source that is not a note entry turns the destination into a rest.
void Unisons(const FCNoteEntry& s, FCNoteEntry& d) {
  if (!s.IsNoteEntry()) {
    d.ConvertToRestEntry();
    return;
  }
  if (!d.IsNoteEntry()) return;
  int32_t j = 0;
  while (d.IsNoteEntry() && j < d.Count()) {
    FCNote* note = d.NoteAt(j);
    bool shared = false;
    for (int32_t i = 0; i < s.Count() && !shared; ++i) {
      shared = NotesHaveSamePitch(s.NoteAt(i), note);
    }
    if (shared) {
      // j moves on only past a note that is kept; after a removal the next note has moved into
      // place j.
      ++j;
    } else {
      d.RemoveNote(note);
      Mark(d);
    }
  }
}

// True when both regions hold the same number of entries with equal durations pair by pair;
// pitches are not looked at. Two empty regions match.
bool MatchRhythmically(const FCNoteEntryLayer& source, const FCNoteEntryLayer& destination,
                       const FCMusicRegion& sourceRegion, const FCMusicRegion& destinationRegion) {
  const int32_t n = source.CountEntriesInRegion(sourceRegion);
  if (n != destination.CountEntriesInRegion(destinationRegion)) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (host::EntryDuration(source.EntryInRegionAt(i, sourceRegion)->Record()) !=
        host::EntryDuration(destination.EntryInRegionAt(i, destinationRegion)->Record())) {
      return false;
    }
  }
  return true;
}

// Call only after MatchRhythmically has returned true: the source's count is used to index the
// destination, and the entries found are dereferenced unchecked.
void ApplyToLayerPair(const FCNoteEntryLayer& source, FCNoteEntryLayer& destination,
                      const FCMusicRegion& sourceRegion, const FCMusicRegion& destinationRegion,
                      PatternOperation op) {
  const int32_t n = source.CountEntriesInRegion(sourceRegion);
  for (int32_t i = 0; i < n; ++i) {
    const FCNoteEntry& s = *source.EntryInRegionAt(i, sourceRegion);
    FCNoteEntry& d = *destination.EntryInRegionAt(i, destinationRegion);
    if (op == PatternOperation::Differences) Differences(s, d);
    if (op == PatternOperation::Merge) Merge(s, d);
    if (op == PatternOperation::Unisons) Unisons(s, d);
  }
  // Saves even when no entry was changed, so the number of saves depends on the matching layers
  // and not on the notes.
  destination.SaveFrames();
}

// Rules out regions apart in time first, then looks for a shared staff. Positions matter only
// where one region ends in the measure in which the other starts, and both ends are inclusive: an
// end at 1024 and a start at 1024 overlap.
bool RegionsOverlap(const FCMusicRegion& a, const FCMusicRegion& b) {
  if (a.EndMeasure() < b.StartMeasure() || a.StartMeasure() > b.EndMeasure()) return false;
  if (a.EndMeasure() == b.StartMeasure() && a.endPosition < b.startPosition) return false;
  if (a.StartMeasure() == b.EndMeasure() && a.startPosition > b.endPosition) return false;
  for (int32_t i = a.startSlot; i <= a.endSlot; ++i) {
    for (int32_t j = b.startSlot; j <= b.endSlot; ++j) {
      // Each slot is translated with its own region's context, since staves and not slot numbers
      // have to be compared.
      if (host::SlotToStaff(static_cast<uint16_t>(i), a.startSlotContext) ==
          host::SlotToStaff(static_cast<uint16_t>(j), b.startSlotContext)) {
        return true;
      }
    }
  }
  return false;
}

void ApplyPattern(const FCMusicRegion& source, const FCMusicRegion& destination,
                  PatternOperation op) {
  // Only the first slot of the source region serves as the source, however many slots it spans.
  const int16_t sourceStaff =
      host::SlotToStaff(static_cast<uint16_t>(source.startSlot), source.startSlotContext);
  for (int16_t layer = 0; layer < host::MaxLayers(); ++layer) {
    FCNoteEntryLayer sourceLayer(layer, sourceStaff, source.StartMeasure(), source.EndMeasure());
    sourceLayer.LoadFrames();
    // An empty source layer loads and saves no destination frames.
    if (sourceLayer.Count() == 0) continue;
    for (int32_t slot = destination.startSlot; slot <= destination.endSlot; ++slot) {
      const int16_t staff =
          host::SlotToStaff(static_cast<uint16_t>(slot), destination.startSlotContext);
      // The source staff may be its own destination in other measures, but not where the regions
      // overlap, as they do in this test.
      if (staff == sourceStaff && RegionsOverlap(source, destination)) continue;
      FCNoteEntryLayer destinationLayer(layer, staff, destination.StartMeasure(),
                                        destination.EndMeasure());
      destinationLayer.LoadFrames();
      if (MatchRhythmically(sourceLayer, destinationLayer, source, destination)) {
        ApplyToLayerPair(sourceLayer, destinationLayer, source, destination, op);
      }
    }
  }
}

}  // namespace plain

// One run of the test: command is the number handed to the module and op the same operation for
// the plain algorithm, so the two must agree.
struct Case {
  const char* name;
  int16_t command;
  PatternOperation op;
  uint32_t hostVersion;
};

const Case kCases[] = {
    {"Differences", 1, PatternOperation::Differences, 0x19000000},
    {"Merge", 2, PatternOperation::Merge, 0x19000000},
    {"Unisons", 3, PatternOperation::Unisons, 0x19000000},
    {"DifferencesOldHost", 1, PatternOperation::Differences, 0x11000000},
    {"MergeOldHost", 2, PatternOperation::Merge, 0x11000000},
    {"UnisonsOldHost", 3, PatternOperation::Unisons, 0x11000000},
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Carries a region from the simulated host's class to the module's through the record form that
// both can handle.
FCMusicRegion RegionOf(const sim::Region& region) {
  uint8_t record[hostabi::region_record::kSize];
  region.WriteTo(record);
  FCMusicRegion result;
  result.SetFromRecord(record);
  return result;
}

// A save as it can be compared across runs: the frame's bytes without the
// address of its entries, which is the host's own for each frame.
struct Saved {
  sim::CellAddress cell;
  bool accepted = false;
  std::vector<uint8_t> bytes;
  bool operator==(const Saved&) const = default;
};

std::vector<Saved> SavesSoFar() {
  std::vector<Saved> saves;
  for (const auto& save : sim::TheHost().Frames().Saves()) {
    Saved saved{save.cell, save.accepted, save.bytes};
    std::memset(saved.bytes.data() + hostabi::entry_frame::kEntries, 0, sizeof(void*));
    saves.push_back(std::move(saved));
  }
  return saves;
}

class CacheChangesNothing : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    savedVersion = host::HostVersion();
    LayScore();
  }

  void TearDown() override {
    sim::TheHost().Reset();
    host::SetHostVersion(savedVersion);
  }

  // A fresh host with the score, reporting the case's version word.
  void LayScore() {
    sim::Host& host = sim::TheHost();
    host.Reset();
    host.SetVersion(GetParam().hostVersion);
    host.Doc() = score.Build();
  }

  const OrchestralScore score{kStaves, kMeasures};

 private:
  uint32_t savedVersion = 0;
};

TEST_P(CacheChangesNothing, TheModuleSavesWhatThePlainAlgorithmSaves) {
  const Case& c = GetParam();
  hostprogram::HostSession session(sim::TheHost());
  ASSERT_TRUE(session.Open(ZT_MODULE_PATH)) << session.Error();
  session.SetSource(score.Source());
  ASSERT_EQ(session.RunCommand(c.command, score.Destination()), 1);
  // Closing comes before the check, so that violations recorded while the session closes are seen
  // too.
  session.Close();
  ASSERT_TRUE(sim::TheHost().Frames().Violations().empty())
      << sim::TheHost().Frames().Violations().front();
  // The saves and the entries are taken here because LayScore resets the host for the second run.
  const std::vector<Saved> byModule = SavesSoFar();
  const auto moduleDocument = sim::TheHost().Doc().AllEntries();

  LayScore();
  // No session runs the plain algorithm, so the version and the selection are set directly.
  host::SetHostVersion(c.hostVersion);
  sim::TheHost().Doc().SetSelection(score.Destination());
  plain::ApplyPattern(RegionOf(score.Source()), RegionOf(score.Destination()), c.op);
  const std::vector<Saved> byPlainAlgorithm = SavesSoFar();

  // Expects 7 staves x 24 measures x 4 layers = 672 saves, so that two runs that both save nothing
  // cannot pass as equal.
  ASSERT_EQ(byModule.size(), static_cast<size_t>(score.DestinationFrames()));
  ASSERT_EQ(byModule.size(), byPlainAlgorithm.size());
  for (size_t i = 0; i < byModule.size(); ++i) {
    // Saves are compared by index, so the module must also save in the plain algorithm's order:
    // layer by layer, and slot by slot within a layer.
    ASSERT_EQ(byModule[i], byPlainAlgorithm[i])
        << "save " << i << ", " << byModule[i].cell.ToString();
  }
  EXPECT_EQ(moduleDocument, sim::TheHost().Doc().AllEntries());
}

INSTANTIATE_TEST_SUITE_P(Commands, CacheChangesNothing, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, which binds the names in kCases.
                           return std::string(info.param.name);
                         });

}  // namespace
