// Whether two notes stand for the same pitch. Under matching key signatures
// the written pitches are compared; otherwise the MIDI key numbers the host
// gives each note under the key in effect at its own cell. Every key lookup of
// the pitch comparison happens in this one place, through the command's
// cache of keys and staff settings.
#pragma once

#include <cstdint>

class FCNote;
class FCNoteEntry;
class PitchKeyCache;

// a is always given; b may be null (then false). Symmetric for two notes.
bool NotesHaveSamePitch(const FCNote* a, const FCNote* b, PitchKeyCache& keys);

// The host's MIDI key number for a note under the key in effect at it, or
// under key value 0 on a staff that ignores the key.
int16_t MidiKeyOfNote(const FCNote& note, PitchKeyCache& keys);

// The parts of the rule for comparisons that work some of them out once for
// many pairs of notes (ChordComparison, SourceChord).

// The two pitch words of a note record, as written.
struct WrittenPitch {
  int16_t word1 = 0;
  int16_t word2 = 0;
  bool operator==(const WrittenPitch&) const = default;
};
WrittenPitch WrittenPitchOf(const uint8_t* noteRecord);
// The key value the notes of an entry convert under: 0 where its staff
// ignores the key, else the key in effect at its cell.
uint16_t KeyValueAt(const FCNoteEntry& entry, PitchKeyCache& keys);
