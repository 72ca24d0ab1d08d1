// The host program's own reading of what a pattern command will meet: given
// the document before the command, the source and the destination
// selections and the command, it tells for every layer of every destination
// staff whether the module will rewrite it, as the module's run decides it
// (layer by layer: a hidden layer and a layer where the source staff has no
// entries are passed over; the source staff is skipped where the
// destination overlaps the source; a layer is rewritten where the entries
// inside the two selections are as many, with pairwise equal durations),
// and which chords of MERGE and DIFFERENCES cannot take all the source's
// pitches (twelve notes to an entry). Pitches are compared as the module
// compares them: written alike under matching keys, else by the MIDI key
// they sound at. It only reads the document.
#pragma once

#include <set>
#include <unordered_map>
#include <vector>

#include "hostprogram/common/PatternCommands.h"
#include "hostprogram/explain/Explanation.h"
#include "simhost/Document.h"
#include "simhost/Entry.h"
#include "simhost/Region.h"

namespace hostprogram {

// Explains one command before it runs.
class CommandExplainer {
 public:
  // Walks the document's cells once, for the explanations to find each
  // layer's cells without looking them up.
  // The percussion staves are passed over, as they hold no pitches.
  CommandExplainer(const sim::Document& document, const sim::Region& source,
                   const sim::Region& destination, std::set<uint16_t> percussion = {});

  Explanation Explain(PatternCommand command) const;

 private:
  // An entry inside a selection, with the cell it stands in.
  struct Inside {
    const sim::Entry* entry = nullptr;
    uint16_t staff = 0;
    uint16_t measure = 0;
  };

  std::vector<Inside> EntriesInside(uint16_t staff, uint16_t layer,
                                    const sim::Region& region) const;
  bool SourceLayerEmpty(uint16_t staff, uint16_t layer) const;
  bool DestinationOverlapsSource() const;
  Explanation::Layer Examine(uint16_t staff, uint16_t layer, const std::vector<Inside>& source,
                             const std::vector<Inside>& destination) const;
  void FindCrowded(const std::vector<Inside>& source, const std::vector<Inside>& destination,
                   PatternCommand command, uint16_t layer, Explanation& explanation) const;
  // The source's pitches that a destination chord cannot take.
  std::vector<sim::Note> LeftOut(const Inside& source, const Inside& destination,
                                 PatternCommand command, size_t& notes) const;
  // How the notes of one source and one destination entry compare: written
  // alike where the keys at the two cells match, else by their MIDI keys
  // under the key values the notes convert under.
  struct Pitches {
    bool keysMatch = false;
    uint16_t sourceKey = 0;
    uint16_t destinationKey = 0;

    bool Same(const sim::Note& source, const sim::Note& destination) const;
  };
  Pitches PitchesOf(const Inside& source, const Inside& destination) const;
  // 0 where the staff ignores the key at the entry, else the cell's key.
  uint16_t KeyValue(const Inside& inside) const;

  // The cells of one layer of one staff that hold entries, in measure
  // order.
  struct Cell {
    uint16_t measure = 0;
    const std::vector<sim::Entry>* entries = nullptr;
  };
  const std::vector<Cell>& CellsOf(uint16_t staff, uint16_t layer) const;

  const sim::Document& document_;
  const sim::Region& source_;
  const sim::Region& destination_;
  std::set<uint16_t> percussion_;
  std::unordered_map<uint32_t, std::vector<Cell>> cells_;  // by layer and staff
};

}  // namespace hostprogram
