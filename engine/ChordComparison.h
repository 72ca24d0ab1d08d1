// The pitch comparisons between the notes of one source entry and one
// destination entry while the destination is rewritten. What stays the same
// for the whole pair is worked out once, when first needed: whether the keys
// at the two cells match and the key value the destination's notes convert
// under; the source's written pitches and MIDI keys come from its
// SourceChord, which keeps them for all the destinations its entry meets. The
// destination's notes change as it is rewritten, so their MIDI keys are kept
// by the whole note record the host converted: a changed note no longer
// matches its old record and is converted again. Every answer is the one
// NotesHaveSamePitch gives for the same two notes; only the repeated lookups
// and conversions are gone. Pitches are read from the note slots of the
// destination's record, where note i of its list stands.
//
// A source pitch copied into the destination is written as the source writes
// it where the two cells' keys match. Where they do not, the second pitch
// word, an alteration against the key, would make the copy sound elsewhere:
// the copy keeps the first word and takes the alteration nearest the
// source's under which the host sounds it at the source note's MIDI key. The
// chosen copy's MIDI key is kept like a converted destination note's, so the
// comparisons that follow do not convert it again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "host/EntryFrameAccess.h"
#include "host/HostAbi.h"

class FCNote;
class FCNoteEntry;
class PitchKeyCache;
class SourceChord;

class ChordComparison {
 public:
  // The source, the destination entry and the cache are the caller's and
  // outlive the comparison; the source entry must not change while it lives.
  ChordComparison(SourceChord& source, const FCNoteEntry& destination, PitchKeyCache& keys);

  // The first note of the destination with the pitch of the source's note at
  // sourceIndex, or null.
  FCNote* FirstSamePitch(int32_t sourceIndex);
  // Whether some source note has the pitch of destinationNote.
  bool SourceHasPitchOf(const FCNote& destinationNote);

  // Writes the pitch of the source's note at sourceIndex into copy, a note
  // record of the destination entry.
  void CopyPitch(int32_t sourceIndex, host::NoteRecord* copy);
  // Where the keys do not match, respells copy, a note record of the
  // destination entry holding the words of the source's note at
  // sourceIndex, so that it sounds as that note; when no alteration near the
  // source's does, the words stay as they are.
  void KeepSourceSound(int32_t sourceIndex, host::NoteRecord* copy);

 private:
  bool KeysMatch();
  int16_t DestinationMidi(const uint8_t* noteRecord);
  // The host's MIDI key of a note record standing in the destination entry.
  int16_t ConvertInDestination(const uint8_t* noteRecord);
  void KeepConverted(const uint8_t* noteRecord, int16_t midi);

  // A destination note record as the host converted it, and its MIDI key.
  struct Converted {
    std::array<uint8_t, hostabi::note_record::kSize> record;
    int16_t midi;
  };

  SourceChord& source;
  const FCNoteEntry& destination;
  PitchKeyCache& keys;
  std::optional<bool> keysMatch;
  std::optional<uint16_t> destinationKeyValue;
  // Only the first convertedCount are set.
  std::array<Converted, hostabi::kMaxNotesPerEntry * 2> converted;
  size_t convertedCount = 0;
};
