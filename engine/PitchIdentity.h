// Whether two notes stand for the same pitch. Under matching key signatures
// the written pitches are compared; otherwise the MIDI key numbers the host
// gives each note under the key in effect at its own cell. Every key lookup of
// the pitch comparison happens in this one place, through the command's
// cache of keys and staff settings.
#pragma once

#include <cstdint>

class FCNote;
class PitchKeyCache;

// a is always given; b may be null (then false). Symmetric for two notes.
bool NotesHaveSamePitch(const FCNote* a, const FCNote* b, PitchKeyCache& keys);

// The host's MIDI key number for a note under the key in effect at it, or
// under key value 0 on a staff that ignores the key.
int16_t MidiKeyOfNote(const FCNote& note, PitchKeyCache& keys);
