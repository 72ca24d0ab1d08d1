// Test fixture for the pattern engine's unit tests, over the strict host:
// lays out a score of staves and measures, fills cells with entries, and reads
// back what the module asked of the host and what it saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/Beat.h"
#include "score/FCMusicRegion.h"
#include "score/testing/TestRegion.h"
#include "simhost/CellAddress.h"
#include "tests/unit/StrictHostFixture.h"

template <typename Base = testing::Test>
class EngineHostFixture : public StrictHostFixture<Base> {
 protected:
  // Staves 1 to staves, in slots 1 to staves of score order, and measures 1
  // to measures.
  void LayScore(uint16_t staves, uint16_t measures) {
    for (uint16_t staff = 1; staff <= staves; ++staff) this->doc().AddStaff(staff);
    this->doc().SetMeasureCount(measures);
  }

  // The cell's entries become one per beat, each starting where the one
  // before ends, spelled under the cell's key.
  void PutBeats(sim::CellAddress cell, const std::vector<Beat>& beats) {
    this->doc().StoreEntries(cell, {});
    for (const Beat& beat : beats) {
      std::vector<std::string> pitches;
      if (beat.pitch != nullptr) pitches.emplace_back(beat.pitch);
      this->doc().AppendChord(cell, beat.duration, pitches);
    }
  }

  // The names of the cell's entries, one text per entry ("C4 E4", "rest").
  std::vector<std::string> NamesAt(sim::CellAddress cell) { return this->doc().EntryNames(cell); }

  const std::vector<sim::FrameStore::SaveRecord>& Saves() { return this->host().Frames().Saves(); }

  size_t Calls(std::string_view function) { return this->host().Log().Count(function); }

  // The key value of every FX_NoteToMidi call, in order.
  std::vector<uint16_t> MidiKeyValues() {
    std::vector<uint16_t> keyValues;
    for (const sim::Call& call : this->host().Log().Of("FX_NoteToMidi")) {
      keyValues.push_back(static_cast<uint16_t>(call.Arg("keyValue")));
    }
    return keyValues;
  }

  static FCMusicRegion Region(int16_t firstSlot, int16_t lastSlot, int16_t startMeasure,
                              int32_t startPosition, int16_t endMeasure, int32_t endPosition) {
    return TestRegion(firstSlot, lastSlot, startMeasure, startPosition, endMeasure, endPosition);
  }
};
