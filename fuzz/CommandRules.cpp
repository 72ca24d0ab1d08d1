/*
 * Judges a finished pattern command by pairing entries of the old document and looking up what
 * became of them in the new one. Check walks the layers; CheckLayer pairs a source layer with each
 * destination staff's and hands the pairs to CheckPair, which picks the rest or the chord rules.
 * On the way paired_, matched_ and unmatched_ fill up, and CheckUnpaired and the test of the
 * answer read them afterwards. The counts are not reset, so an object serves one Check.
 */
#include "fuzz/CommandRules.h"

#include <algorithm>

#include "fuzz/DocumentComparison.h"
#include "fuzz/Violation.h"
#include "host/HostAbi.h"

using hostprogram::Passage;
using hostprogram::PatternCommand;

namespace {

using Pitches = std::vector<sim::PitchSpelling::Words>;

Pitches PitchesOf(const sim::Entry& entry) {
  Pitches pitches;
  for (const auto& note : entry.notes) pitches.push_back({note.pitchWord1, note.pitchWord2});
  return pitches;
}

bool Holds(const Pitches& pitches, const sim::PitchSpelling::Words& pitch) {
  return std::find(pitches.begin(), pitches.end(), pitch) != pitches.end();
}

// The size test comes first because std::equal would otherwise read past the end of the shorter
// list.
bool IsPrefix(const Pitches& prefix, const Pitches& of) {
  return prefix.size() <= of.size() && std::equal(prefix.begin(), prefix.end(), of.begin());
}

// Whether some pitches can be taken out of of to leave part, in order.
bool IsPartOf(const Pitches& part, const Pitches& of) {
  // The search resumes after the last hit, so order counts and one pitch cannot serve twice: C G
  // is part of C E G, but G C and C C are not.
  auto at = of.begin();
  for (const auto& pitch : part) {
    at = std::find(at, of.end(), pitch);
    if (at == of.end()) return false;
    ++at;
  }
  return true;
}

// Expects a measure between the passage's first and last, as the loop in EntriesIn gives. Both
// ends are inclusive, and in a passage of one measure both tests apply.
bool InPassage(uint16_t measure, int32_t position, const Passage& passage) {
  if (measure == passage.firstMeasure && position < passage.startPosition) return false;
  return measure != passage.lastMeasure || position <= passage.endPosition;
}

// The comparisons are strict because InPassage includes both ends: a passage ending at 1024 and
// one starting at 1024 in the same measure share that position, so they are not apart.
bool ApartInTime(const Passage& a, const Passage& b) {
  if (a.lastMeasure < b.firstMeasure || a.firstMeasure > b.lastMeasure) return true;
  if (a.lastMeasure == b.firstMeasure && a.endPosition < b.startPosition) return true;
  return a.firstMeasure == b.lastMeasure && a.startPosition > b.endPosition;
}

}  // namespace

void CommandRules::Check(const Passage& source, const Passage& destination, int16_t answer) {
  for (uint16_t layer = 0; layer < after_.MaxLayers(); ++layer) {
    CheckLayer(layer, source, destination);
  }
  // Has to follow the loop over the layers: until paired_ is complete, a rightly changed entry
  // would count as unpaired.
  CheckUnpaired();
  // One staff paired and two not calls for a nonzero answer, none paired and two not for zero, and
  // nothing counted at all for nonzero.
  Require((answer != 0) == (matched_ != 0 || unmatched_ == 0),
          "a pattern command answered other than its pairing of layers gives");
}

void CommandRules::CheckLayer(uint16_t layer, const Passage& source, const Passage& destination) {
  // HasEntries looks at whole measures, not positions. A layer with entries there but none inside
  // the passage goes on with an empty list, which pairs with an equally empty destination and
  // counts as unmatched against a filled one.
  if (!HasEntries(source.firstStaff, layer, source)) return;
  const auto sourceEntries = EntriesIn(source.firstStaff, layer, source);
  for (const uint16_t staff : destination.Staves(after_)) {
    // The skipped staff adds to neither count, so it has no say in the expected answer.
    if (staff == source.firstStaff && !ApartInTime(source, destination)) continue;
    const auto destinationEntries = EntriesIn(staff, layer, destination);
    if (!SameRhythm(sourceEntries, destinationEntries)) {
      ++unmatched_;
      continue;
    }
    ++matched_;
    // SameRhythm has established equal lengths, so one index fits both lists.
    for (size_t i = 0; i < sourceEntries.size(); ++i) {
      CheckPair(sourceEntries[i], destinationEntries[i]);
    }
  }
}

void CommandRules::CheckPair(const Placed& source, const Placed& destination) {
  // Marks the entry as free to change, which exempts it from the comparison in CheckUnpaired.
  paired_.insert(destination.entry->entryNumber);
  const sim::Entry& after = EntryAfter(destination);
  Require(after.duration == destination.entry->duration &&
              after.measurePosition == destination.entry->measurePosition,
          "a pattern command moved an entry or changed its duration");
  Require(after.notes.size() <= static_cast<size_t>(hostabi::kMaxNotesPerEntry),
          "a pattern command made a chord of more than 12 notes");
  // Pitch words are held against the source's only where the two keys are equal; otherwise just
  // the rules on counts and on the destination's own pitches apply.
  const bool keysMatch = after_.KeyInEffect(source.cell.staff, source.cell.measure) ==
                         after_.KeyInEffect(destination.cell.staff, destination.cell.measure);
  const Pitches sourcePitches = PitchesOf(*source.entry);
  const Pitches destinationPitches = PitchesOf(*destination.entry);
  const Pitches afterPitches = PitchesOf(after);
  if (sourcePitches.empty() || destinationPitches.empty()) {
    CheckRestPair(sourcePitches, destinationPitches, afterPitches, keysMatch);
  } else {
    CheckChords(sourcePitches, destinationPitches, afterPitches, keysMatch);
  }
}

void CommandRules::CheckRestPair(const Pitches& source, const Pitches& destination,
                                 const Pitches& after, bool keysMatch) const {
  // Two rests end up here too: under each command the result must then be empty, since the
  // destination is.
  if (source.empty()) {
    const bool rest = command_ == PatternCommand::Unisons;
    Require(rest ? after.empty() : after == destination,
            rest ? "UNISONS with a rest source left notes"
                 : "a rest source changed the destination under MERGE or DIFFERENCES");
    return;
  }
  if (command_ == PatternCommand::Unisons) {
    Require(after.empty(), "UNISONS gave a rest destination notes");
    return;
  }
  // The number of notes must agree under any keys, the pitches only under matching ones.
  Require(after.size() == source.size(), "a rest destination did not take the source's notes");
  Require(!keysMatch || after == source,
          "a rest destination took other pitches than the source's under matching keys");
}

void CommandRules::CheckChords(const Pitches& source, const Pitches& destination,
                               const Pitches& after, bool keysMatch) const {
  if (command_ == PatternCommand::Merge) {
    // This must precede the subtraction below: a prefix is no longer than the whole, so the
    // unsigned difference cannot wrap. With 3 notes before and 5 after, the source needs at least
    // 2.
    Require(IsPrefix(destination, after), "MERGE took away or moved a pitch of the destination");
    Require(after.size() - destination.size() <= source.size(),
            "MERGE added more pitches than the source has");
    if (keysMatch) {
      for (size_t i = destination.size(); i < after.size(); ++i) {
        // The earlier notes include those MERGE has just added, so a pitch added twice is caught.
        // Starting behind the destination's notes leaves its own old duplicates alone.
        const Pitches earlier(after.begin(), after.begin() + static_cast<long>(i));
        Require(!Holds(earlier, after[i]), "MERGE gave a chord a pitch it holds already");
        Require(Holds(source, after[i]), "MERGE added a pitch the source lacks");
      }
    }
  }
  if (command_ == PatternCommand::Unisons) {
    Require(IsPartOf(after, destination), "UNISONS added or moved a pitch");
  }
  // DIFFERENCES may both add and remove, so it has no looser rule above and is judged here alone.
  Require(!keysMatch || after == Expected(source, destination),
          "a pattern command gave another chord than its rule under matching keys");
}

// The chord the command's rule gives under matching keys, note by note as
// the README tells it: MERGE appends each source pitch the chord lacks,
// UNISONS keeps the pitches the source has too, DIFFERENCES takes away a
// source pitch the chord has and appends one it lacks; a chord holds 12
// notes at most.
CommandRules::Pitches CommandRules::Expected(const Pitches& source,
                                             const Pitches& destination) const {
  // With chord C E G and source E A, UNISONS gives E, MERGE gives C E G A and DIFFERENCES gives C
  // G A.
  if (command_ == PatternCommand::Unisons) {
    Pitches kept;
    for (const auto& pitch : destination) {
      if (Holds(source, pitch)) kept.push_back(pitch);
    }
    return kept;
  }
  Pitches chord = destination;
  // The chord changes as the source is walked, so order matters: under DIFFERENCES a pitch removed
  // from a full chord makes room for a later one, and a source pitch that comes twice can be
  // appended and then removed again.
  for (const auto& pitch : source) {
    const auto same = std::find(chord.begin(), chord.end(), pitch);
    if (same != chord.end()) {
      if (command_ == PatternCommand::Differences) chord.erase(same);
    } else if (chord.size() < static_cast<size_t>(hostabi::kMaxNotesPerEntry)) {
      chord.push_back(pitch);
    }
  }
  return chord;
}

void CommandRules::CheckUnpaired() const {
  auto cells = before_;
  // Adds an empty list for a cell found only in the new document, so that entries put there show
  // up as a wrong count. try_emplace leaves the cells of the old document as they are.
  for (const auto& [cell, entries] : after_.AllEntries()) cells.try_emplace(cell);
  for (const auto& [cell, entries] : cells) {
    const auto& now = after_.Entries(cell);
    Require(now.size() == entries.size(), "a pattern command added or took away entries");
    for (size_t i = 0; i < entries.size(); ++i) {
      // Number and order are tested before the skip below, so they bind paired entries as well.
      Require(now[i].entryNumber == entries[i].entryNumber,
              "a pattern command renumbered or reordered entries");
      if (paired_.count(entries[i].entryNumber) != 0) continue;
      Require(DocumentComparison::EntryDifference(entries[i], now[i]).empty(),
              "a pattern command changed an entry it did not pair with the source");
    }
  }
}

// std::equal with both ends given is false for unequal lengths and true for two empty lists.
bool CommandRules::SameRhythm(const std::vector<Placed>& a, const std::vector<Placed>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Placed& x, const Placed& y) {
    return x.entry->duration == y.entry->duration;
  });
}

// Yields entries measure by measure, in cell order, which is the order they pair in. The pointers
// lead into before_, so that map must stay unchanged while they are used.
std::vector<CommandRules::Placed> CommandRules::EntriesIn(uint16_t staff, uint16_t layer,
                                                          const Passage& passage) const {
  std::vector<Placed> inside;
  for (uint16_t measure = passage.firstMeasure; measure <= passage.lastMeasure; ++measure) {
    const sim::CellAddress cell{staff, measure, layer};
    const auto found = before_.find(cell);
    if (found == before_.end()) continue;
    for (const auto& entry : found->second) {
      if (InPassage(measure, entry.measurePosition, passage)) inside.push_back({cell, &entry});
    }
  }
  return inside;
}

bool CommandRules::HasEntries(uint16_t staff, uint16_t layer, const Passage& passage) const {
  for (uint16_t measure = passage.firstMeasure; measure <= passage.lastMeasure; ++measure) {
    const auto found = before_.find({staff, measure, layer});
    if (found != before_.end() && !found->second.empty()) return true;
  }
  return false;
}

// Searches by entry number within the same cell, so an entry moved to another cell counts as taken
// away.
const sim::Entry& CommandRules::EntryAfter(const Placed& placed) const {
  for (const auto& entry : after_.Entries(placed.cell)) {
    if (entry.entryNumber == placed.entry->entryNumber) return entry;
  }
  Violation("a pattern command took away an entry it paired");
}
