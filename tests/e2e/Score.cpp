/*
 * Turns short pitch texts or raw pitch words into document entries and reads them back as text.
 * Lay has to run first, so that the staves exist before cells on them are written.
 */
#include "tests/e2e/Score.h"

#include <sstream>

#include "host/HostAbi.h"

void Score::Lay() {
  for (const uint16_t staff : kStaffOfSlot) document_.AddStaff(staff);
  document_.SetMeasureCount(kMeasures);
}

void Score::Write(sim::CellAddress cell, const std::vector<Chord>& chords) {
  for (const Chord& chord : chords) {
    std::vector<std::string> names;
    // A rest is passed on as an empty name list; "C4 E4" gives two names.
    if (chord.pitches != "rest") {
      std::istringstream words(chord.pitches);
      for (std::string name; words >> name;) names.push_back(name);
    }
    document_.AppendChord(cell, chord.duration, names);
  }
}

void Score::WriteWords(sim::CellAddress cell, const std::vector<sim::PitchSpelling::Words>& notes,
                       uint16_t duration) {
  sim::Entry& entry = document_.AppendChord(cell, duration, {});
  // The entry was appended without notes, so its flags are set by hand to match the notes added
  // below.
  entry.entryFlags = notes.empty() ? 0 : hostabi::kEntryIsNote;
  for (const auto& words : notes) {
    // Ids count from 1 within the entry.
    const auto id = static_cast<int16_t>(entry.notes.size() + 1);
    entry.notes.push_back(sim::Note::InUse(words.pitchWord1, words.pitchWord2, id));
  }
}

std::vector<std::string> Score::Names(sim::CellAddress cell) const {
  return document_.EntryNames(cell);
}

std::string Score::Passage(sim::CellAddress cell) const {
  std::string text;
  for (const std::string& name : Names(cell)) text += (text.empty() ? "" : " | ") + name;
  return text;
}
