// For tests: one entry of a layer as a duration and a pitch, with helpers
// that write such layers into the fake host's document and read pitches back
// from what the host was given.
#pragma once

#include <cstdint>
#include <vector>

#include "entries/FakeEntryHost.h"
#include "host/EntryFrameAccess.h"

struct Beat {
  uint16_t duration;
  int16_t word1;  // the pitch; a negative value makes the entry a rest
};

// One frame of entries, one per beat, each starting where the previous one
// ends.
inline void PutBeats(FakeEntryHost& fake, uint16_t slot, int16_t measure, int16_t layer,
                     const std::vector<Beat>& beats) {
  std::vector<FakeEntryHost::Bytes> entries;
  int32_t position = 0;
  for (const Beat& beat : beats) {
    entries.push_back(beat.word1 < 0
                          ? FakeEntryHost::Rest(beat.duration, position)
                          : FakeEntryHost::Entry(beat.duration, position, {{beat.word1, 0, 1}}));
    position += beat.duration;
  }
  fake.SetFrame(slot, measure, layer, std::move(entries));
}

// The first pitch words of each entry of a saved or stored frame; a rest
// gives an empty list.
inline std::vector<std::vector<int16_t>> PitchesOf(
    const std::vector<FakeEntryHost::Bytes>& entries) {
  std::vector<std::vector<int16_t>> pitches;
  for (const FakeEntryHost::Bytes& entry : entries) {
    std::vector<int16_t> words;
    if ((host::EntryFlags(entry.data()) & hostabi::kEntryIsNote) != 0) {
      for (int i = 0; i < host::EntryNoteCount(entry.data()); ++i) {
        words.push_back(host::NotePitchWord1(host::EntryNote(entry.data(), i)));
      }
    }
    pitches.push_back(words);
  }
  return pitches;
}
