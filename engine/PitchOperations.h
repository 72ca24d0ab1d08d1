// The three pitch operations on one pair of entries. The source entry is only
// read (its pitches kept by the SourceChord for all its destinations); the
// destination entry's notes are rewritten in place in its record.
// Pitches are compared note against note, not as sets, with the keys and
// staff settings of the command's cache. A source pitch copied into the
// destination sounds as the source's: under keys that do not match it is
// respelled (ChordComparison::CopyPitch).
#pragma once

class FCNoteEntry;
class PitchKeyCache;
class SourceChord;

// The destination keeps the pitches that occur in only one of the two
// entries: its own that no source note removed, then the source's it lacked.
void ApplyDifferences(SourceChord& source, FCNoteEntry& destination, PitchKeyCache& keys);

// The destination keeps its notes and gains, in the source's order, the
// source pitches it lacks (twelve notes at most).
void ApplyMerge(SourceChord& source, FCNoteEntry& destination, PitchKeyCache& keys);

// The destination keeps only those of its notes that the source has too; a
// rest source makes it a rest.
void ApplyUnisons(SourceChord& source, FCNoteEntry& destination, PitchKeyCache& keys);
