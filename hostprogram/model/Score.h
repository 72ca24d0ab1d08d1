// A score as a score file holds it: the staves in slot order with their
// settings, cell keys and entries, the measures with their keys, the layers
// and, optionally, the host version word.
//
// Pitches are kept as the names a musician reads ("F#4", "Bb3"). Turning them
// into a document's pitch words needs the key in effect at each entry, which
// the document built from the score knows; every file format reads and writes
// names alone. Layers are numbered from 1 as the user sees them. Durations
// and positions are in the host's units, 1024 to a quarter note.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hostprogram {

// The score model shared by every score file format and the host program.
struct Score {
  static constexpr uint16_t kDefaultLayerCount = 4;

  // The two staff settings the module reads.
  struct Settings {
    bool ignoreKey = false;
    bool independentKeys = false;

    bool operator==(const Settings&) const = default;
  };

  // A staff's settings from a measure and position on, until the next change.
  struct SettingsChange {
    uint16_t measure = 1;
    int32_t position = 0;
    Settings settings;

    bool operator==(const SettingsChange&) const = default;
  };

  // A key value (keyCode) at a measure: from there on for the score's keys,
  // for that one cell for a staff's cell keys.
  struct MeasureKey {
    uint16_t measure = 1;
    uint16_t keyCode = 0;

    bool operator==(const MeasureKey&) const = default;
  };

  // A note, chord or rest: a rest has no notes.
  struct Entry {
    uint16_t duration = 0;
    int32_t position = 0;
    std::vector<std::string> notes;

    bool IsRest() const { return notes.empty(); }
    bool operator==(const Entry&) const = default;
  };

  // The entries of one layer of one measure of a staff.
  struct Cell {
    uint16_t measure = 1;
    uint16_t layer = 1;
    std::vector<Entry> entries;

    bool operator==(const Cell&) const = default;
  };

  struct Staff {
    uint16_t number = 0;
    std::string name;
    Settings settings;
    std::vector<SettingsChange> settingChanges;
    std::vector<MeasureKey> cellKeys;
    std::vector<Cell> cells;

    const Cell* FindCell(uint16_t measure, uint16_t layer) const;
    // "2 Oboe", or "2" for a staff without a name.
    std::string Label() const;
    bool operator==(const Staff&) const = default;
  };

  std::optional<uint32_t> hostVersion;
  uint16_t layerCount = kDefaultLayerCount;
  std::vector<uint16_t> hiddenLayers;
  uint16_t measureCount = 1;
  std::vector<MeasureKey> keys;
  std::vector<Staff> staves;

  const Staff* FindStaff(uint16_t number) const;
  Staff* FindStaff(uint16_t number);

  bool operator==(const Score&) const = default;
};

}  // namespace hostprogram
