// What a pattern command must have done to the document, worked out from the
// document before it, the two passages and the README's rules, so that a
// command that keeps every rule of the host but computes a wrong chord is
// seen.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "hostprogram/common/PatternCommands.h"
#include "hostprogram/run/Passage.h"
#include "simhost/Document.h"
#include "simhost/PitchSpelling.h"

// The rules: per layer, the source's entries inside the source passage pair
// in order with a destination staff's entries inside the destination
// passage when the two have the same number of entries with pairwise equal
// durations (the source staff's own passage is passed over where the two
// passages meet); only those destination entries may change, and each
// keeps its duration and position. For each pair:
// - MERGE only adds pitches, UNISONS only removes them; a rest source
//   leaves the destination as it was under MERGE and DIFFERENCES and makes
//   it a rest under UNISONS; a rest destination takes the source's notes
//   under MERGE and DIFFERENCES and stays a rest under UNISONS.
// - Where the keys of the two cells match, pitches compare as written: MERGE
//   adds no pitch the chord has or adds twice, so no chord holds a pitch
//   twice that it did not hold twice before; and each command gives exactly
//   the chord its rule gives.
// The command answers nonzero when some destination layer paired, or when
// none was examined.
class CommandRules {
 public:
  using Cells = std::map<sim::CellAddress, std::vector<sim::Entry>>;

  // before: every cell of the document before the command; after: the
  // document as the command left it. Both outlive the rules.
  CommandRules(const Cells& before, const sim::Document& after, hostprogram::PatternCommand command)
      : before_(before), after_(after), command_(command) {}

  // Aborts through Violation at the first rule broken.
  void Check(const hostprogram::Passage& source, const hostprogram::Passage& destination,
             int16_t answer);

 private:
  using Pitches = std::vector<sim::PitchSpelling::Words>;

  // An entry of the document before the command and its cell.
  struct Placed {
    sim::CellAddress cell;
    const sim::Entry* entry = nullptr;
  };

  std::vector<Placed> EntriesIn(uint16_t staff, uint16_t layer,
                                const hostprogram::Passage& passage) const;
  bool HasEntries(uint16_t staff, uint16_t layer, const hostprogram::Passage& passage) const;
  // The same number of entries with pairwise equal durations.
  static bool SameRhythm(const std::vector<Placed>& a, const std::vector<Placed>& b);
  const sim::Entry& EntryAfter(const Placed& placed) const;
  void CheckLayer(uint16_t layer, const hostprogram::Passage& source,
                  const hostprogram::Passage& destination);
  void CheckPair(const Placed& source, const Placed& destination);
  void CheckRestPair(const Pitches& source, const Pitches& destination, const Pitches& after,
                     bool keysMatch) const;
  void CheckChords(const Pitches& source, const Pitches& destination, const Pitches& after,
                   bool keysMatch) const;
  Pitches Expected(const Pitches& source, const Pitches& destination) const;
  void CheckUnpaired() const;

  const Cells& before_;
  const sim::Document& after_;
  hostprogram::PatternCommand command_;
  std::set<uint32_t> paired_;
  int matched_ = 0;
  int unmatched_ = 0;
};
