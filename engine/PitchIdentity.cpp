#include "engine/PitchIdentity.h"

#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "host/HostAbi.h"
#include "host/HostCalls.h"
#include "score/FCCell.h"
#include "score/FCCurrentStaffSpec.h"

namespace {

bool WrittenAlike(const FCNote& a, const FCNote& b) {
  return host::NotePitchWord1(a.Record()) == host::NotePitchWord1(b.Record()) &&
         host::NotePitchWord2(a.Record()) == host::NotePitchWord2(b.Record());
}

bool KeysMatch(const FCNoteEntry& a, const FCNoteEntry& b) {
  FCCell cellA(a.Measure(), a.Staff());
  FCCell cellB(b.Measure(), b.Staff());
  const FCKeySignature* keyA = cellA.KeyInEffect();
  const FCKeySignature* keyB = cellB.KeyInEffect();
  return keyA->MatchesKey(keyB);
}

uint16_t KeyValueAt(const FCNoteEntry& entry) {
  FCCurrentStaffSpec staffSpec;
  staffSpec.ReadForStaffAt(entry.Staff(), entry.Measure(),
                           host::EntryMeasurePosition(entry.Record()));
  if ((staffSpec.FlagsWordValue() & hostabi::kStaffIgnoresKey) != 0) return 0;
  FCCell cell(entry.Measure(), entry.Staff());
  return cell.KeyInEffect()->KeyCode();
}

}  // namespace

bool NotesHaveSamePitch(const FCNote* a, const FCNote* b) {
  if (b == nullptr) return false;
  const FCNoteEntry* entryA = a->OwningEntry();
  const FCNoteEntry* entryB = b->OwningEntry();
  if (entryA == nullptr || entryB == nullptr) return WrittenAlike(*a, *b);
  if (KeysMatch(*entryA, *entryB)) return WrittenAlike(*a, *b);
  return MidiKeyOfNote(*a) == MidiKeyOfNote(*b);
}

int16_t MidiKeyOfNote(const FCNote& note) {
  const FCNoteEntry* entry = note.OwningEntry();
  const uint16_t keyValue = entry != nullptr ? KeyValueAt(*entry) : 0;
  return host::NoteToMidiKey(note.Record(), keyValue);
}
