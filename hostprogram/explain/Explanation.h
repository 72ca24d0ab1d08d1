// What the host program finds a pattern command will meet in the document,
// as structured results for a user interface to show: for every layer of
// every destination staff whether the module rewrites it or passes it over,
// and why, with the details; and the chords that cannot take all of the
// source's pitches. CommandExplainer makes it, ExplanationText puts it in
// words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hostprogram {

// The explanation of one pattern command.
struct Explanation {
  // What the module does with one layer of one destination staff.
  enum class Outcome {
    // The entries have the source's rhythm: the layer is rewritten.
    Matched,
    // The layer is hidden; the module reads no hidden layer.
    LayerHidden,
    // The source staff has no entries in this layer of its measures; the
    // module examines no destination in the layer.
    SourceLayerEmpty,
    // The staff is the source staff and the destination overlaps the
    // source; the module skips it.
    OverlapsSource,
    // The selections hold different numbers of entries.
    EntryCountsDiffer,
    // As many entries, but a pair of them differs in duration.
    DurationsDiffer,
    // The staff is a percussion staff, which holds no pitches: the host
    // program hands the module none of its entries, so none is written.
    Percussion,
  };

  // An entry inside a selection: where it stands and how long it lasts.
  struct EntryPlace {
    uint16_t measure = 0;
    int32_t position = 0;
    uint16_t duration = 0;
  };

  struct Layer {
    uint16_t staff = 0;
    uint16_t layer = 1;  // counted from 1
    Outcome outcome = Outcome::Matched;
    size_t sourceEntries = 0;       // inside the source selection
    size_t destinationEntries = 0;  // inside the destination selection
    // DurationsDiffer: the first pair whose durations differ, its number
    // among the entries of the selections (from 1), and the two entries.
    size_t entry = 0;
    EntryPlace source;
    EntryPlace destination;
  };

  // A destination chord of a matched layer that cannot take all the pitches
  // the command gives it, as an entry holds twelve notes at most.
  struct CrowdedChord {
    uint16_t staff = 0;
    uint16_t layer = 1;
    uint16_t measure = 0;
    int32_t position = 0;
    size_t notes = 0;                  // the notes it holds then
    std::vector<std::string> leftOut;  // the source's pitches it could not take
  };

  // Whether the source lies on one staff, as SET SOURCE demands; without it
  // nothing else is examined.
  bool sourceOnOneStaff = true;
  std::vector<Layer> layers;
  std::vector<CrowdedChord> crowded;

  bool AnyMatched() const;
  // Whether the module will find no destination to rewrite: it examined
  // some and none matched, which makes it refuse the command.
  bool NoneMatched() const;
};

}  // namespace hostprogram
