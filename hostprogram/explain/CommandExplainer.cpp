/*
 * Works out, without changing the document, what a pattern command would do with a source and a
 * destination selection. The constructor indexes the document's cells by staff and layer, and
 * Explain then takes each layer of the source staff against each destination staff and gives one
 * verdict for the pair. Pairs whose entries match in number and durations go on to a trial run of
 * the command on copies of the chords, which finds the notes that have no room. The index points
 * into the document's own entries, so the document must outlive the explainer and keep its cells
 * in place.
 */
#include "hostprogram/explain/CommandExplainer.h"

#include <algorithm>

#include "host/HostAbi.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

namespace {

using Outcome = Explanation::Outcome;

// The document counts layers from 0 and the explanation from 1, so layer 0 is reported as 1.
Explanation::Layer LayerOf(uint16_t staff, uint16_t layer) {
  Explanation::Layer verdict;
  verdict.staff = staff;
  verdict.layer = static_cast<uint16_t>(layer + 1);
  return verdict;
}

bool IsNoteEntry(const sim::Entry& entry) {
  return (entry.entryFlags & hostabi::kEntryIsNote) != 0;
}

// Whether two selections lie apart in time; touching is no gap.
bool ApartInTime(const sim::Region& a, const sim::Region& b) {
  // The comparisons are strict, so a selection that ends at position 2048 of measure 2 and one
  // that starts there are not apart.
  if (a.endMeasure < b.startMeasure || a.startMeasure > b.endMeasure) return true;
  if (a.endMeasure == b.startMeasure && a.endPosition < b.startPosition) return true;
  return a.startMeasure == b.endMeasure && a.startPosition > b.endPosition;
}

// Packs both numbers into one map key, the layer in the upper 16 bits: staff 3 in layer 1 gives
// 0x00010003. No two pairs share a key.
uint32_t LayerOfStaff(uint16_t staff, uint16_t layer) {
  return static_cast<uint32_t>(layer) << 16 | staff;
}

}  // namespace

CommandExplainer::CommandExplainer(const sim::Document& document, const sim::Region& source,
                                   const sim::Region& destination, std::set<uint16_t> percussion)
    : document_(document),
      source_(source),
      destination_(destination),
      percussion_(std::move(percussion)) {
  // The document visits layer by layer, staff by staff, measure by measure.
  document.ForEachCell(
      [&](const sim::CellAddress& address, const std::vector<sim::Entry>& entries) {
        // Stores the address of the entries and not a copy. The cells of a list keep the order of
        // the visit, so their measures ascend, and EntriesInside relies on that to return entries
        // in the order of time.
        cells_[LayerOfStaff(address.staff, address.layer)].push_back({address.measure, &entries});
      });
}

const std::vector<CommandExplainer::Cell>& CommandExplainer::CellsOf(uint16_t staff,
                                                                     uint16_t layer) const {
  // Static, because the function returns a reference that must stay valid after the call.
  static const std::vector<Cell> kNone;
  const auto found = cells_.find(LayerOfStaff(staff, layer));
  return found == cells_.end() ? kNone : found->second;
}

// Gives the verdicts layer by layer and, within a layer, by destination slot from top to bottom.
Explanation CommandExplainer::Explain(PatternCommand command) const {
  Explanation explanation;
  explanation.sourceOnOneStaff = source_.startSlot == source_.endSlot;
  // With a source on several staves the explanation ends here, with no verdicts and the flag
  // false.
  if (!explanation.sourceOnOneStaff) return explanation;
  const uint16_t sourceStaff =
      document_.StaffAtSlot(static_cast<uint16_t>(source_.startSlot), source_.startSlotContext);
  for (int16_t index = 0; index < document_.MaxLayers(); ++index) {
    const auto layer = static_cast<uint16_t>(index);
    const bool hidden = !document_.LayerShown(layer);
    // A hidden layer counts as empty too, which spares the search for its entries. The verdict
    // below still tells the two apart, because it asks about hidden first.
    const bool empty = hidden || SourceLayerEmpty(sourceStaff, layer);
    // Gathered once for the layer and compared with each destination staff in turn.
    const auto source = empty ? std::vector<Inside>() : EntriesInside(sourceStaff, layer, source_);
    for (int32_t slot = destination_.startSlot; slot <= destination_.endSlot; ++slot) {
      const uint16_t staff =
          document_.StaffAtSlot(static_cast<uint16_t>(slot), destination_.startSlotContext);
      Explanation::Layer verdict = LayerOf(staff, layer);
      // The first reason that applies is the one reported, so the order of these tests matters: a
      // percussion staff in a layer with an empty source is reported as SourceLayerEmpty. The
      // entries are compared only when none of the reasons applies.
      if (hidden) {
        verdict.outcome = Outcome::LayerHidden;
      } else if (empty) {
        verdict.outcome = Outcome::SourceLayerEmpty;
      } else if (percussion_.count(staff)) {
        verdict.outcome = Outcome::Percussion;
      } else if (staff == sourceStaff && DestinationOverlapsSource()) {
        verdict.outcome = Outcome::OverlapsSource;
      } else {
        const auto destination = EntriesInside(staff, layer, destination_);
        verdict = Examine(staff, layer, source, destination);
        if (verdict.outcome == Outcome::Matched) {
          FindCrowded(source, destination, command, layer, explanation);
        }
      }
      explanation.layers.push_back(verdict);
    }
  }
  return explanation;
}

// Collects the entries that start within a region, both ends included. The positions limit only
// the first and the last measure, and measures between them count whole. From measure 2 at 1024 to
// measure 3 at 0, it takes what starts at 1024 or later in measure 2 and an entry right at the
// start of measure 3.
std::vector<CommandExplainer::Inside> CommandExplainer::EntriesInside(
    uint16_t staff, uint16_t layer, const sim::Region& region) const {
  std::vector<Inside> inside;
  for (const Cell& cell : CellsOf(staff, layer)) {
    const int32_t m = cell.measure;
    if (m < region.startMeasure || m > region.endMeasure) continue;
    for (const sim::Entry& entry : *cell.entries) {
      if (m == region.startMeasure && entry.measurePosition < region.startPosition) continue;
      if (m == region.endMeasure && entry.measurePosition > region.endPosition) continue;
      inside.push_back({&entry, staff, cell.measure});
    }
  }
  return inside;
}

// The module loads the source staff's layer over the source's whole
// measures, and passes over the layer when they hold no entries at all.
bool CommandExplainer::SourceLayerEmpty(uint16_t staff, uint16_t layer) const {
  // Looks at whole measures and leaves the selection's positions aside. A layer with entries only
  // outside those positions is therefore not empty here, and goes on to be compared with zero
  // source entries. A staff with no cells in the layer is empty.
  const auto& cells = CellsOf(staff, layer);
  return std::none_of(cells.begin(), cells.end(), [&](const Cell& cell) {
    return cell.measure >= source_.startMeasure && cell.measure <= source_.endMeasure;
  });
}

// Compares times only; the caller makes sure that both selections are on the same staff.
bool CommandExplainer::DestinationOverlapsSource() const {
  return !ApartInTime(source_, destination_);
}

// Pairs the entries by their order and compares durations, not positions. Counts come first, since
// the loop indexes both lists with one number. It stops at the first pair that differs and reports
// it counted from 1: durations 1024, 1024 against 1024, 512 give entry 2. Two empty lists match.
Explanation::Layer CommandExplainer::Examine(uint16_t staff, uint16_t layer,
                                             const std::vector<Inside>& source,
                                             const std::vector<Inside>& destination) const {
  Explanation::Layer verdict = LayerOf(staff, layer);
  verdict.sourceEntries = source.size();
  verdict.destinationEntries = destination.size();
  if (source.size() != destination.size()) {
    verdict.outcome = Outcome::EntryCountsDiffer;
    return verdict;
  }
  for (size_t i = 0; i < source.size(); ++i) {
    const sim::Entry& a = *source[i].entry;
    const sim::Entry& b = *destination[i].entry;
    if (a.duration == b.duration) continue;
    verdict.outcome = Outcome::DurationsDiffer;
    verdict.entry = i + 1;
    verdict.source = {source[i].measure, a.measurePosition, a.duration};
    verdict.destination = {destination[i].measure, b.measurePosition, b.duration};
    return verdict;
  }
  verdict.outcome = Outcome::Matched;
  return verdict;
}

void CommandExplainer::FindCrowded(const std::vector<Inside>& source,
                                   const std::vector<Inside>& destination, PatternCommand command,
                                   uint16_t layer, Explanation& explanation) const {
  // Unisons is not checked for crowded chords.
  if (command == PatternCommand::Unisons) return;
  for (size_t i = 0; i < source.size() && i < destination.size(); ++i) {
    // LeftOut sets this only when it gets as far as trying the notes. It is read below only if
    // something was left out, and by then it is set.
    size_t notes = 0;
    const auto leftOut = LeftOut(source[i], destination[i], command, notes);
    if (leftOut.empty()) continue;
    Explanation::CrowdedChord chord{destination[i].staff,
                                    static_cast<uint16_t>(layer + 1),
                                    destination[i].measure,
                                    destination[i].entry->measurePosition,
                                    notes,
                                    {}};
    // The left out notes come from the source, so their pitch words are spelled in the source's
    // key and not the destination's.
    const uint16_t key = KeyValue(source[i]);
    for (const sim::Note& note : leftOut) {
      chord.leftOut.push_back(sim::PitchSpelling::ToName({note.pitchWord1, note.pitchWord2}, key));
    }
    explanation.crowded.push_back(std::move(chord));
  }
}

// As the module rewrites the chord: MERGE adds each source pitch the chord
// lacks; DIFFERENCES takes away each source pitch the chord has and adds the
// others; a pitch to add finds no room in a chord of twelve notes. A rest,
// in the source or the destination, never crowds a chord.
std::vector<sim::Note> CommandExplainer::LeftOut(const Inside& source, const Inside& destination,
                                                 PatternCommand command, size_t& notes) const {
  std::vector<sim::Note> leftOut;
  if (!IsNoteEntry(*source.entry) || !IsNoteEntry(*destination.entry)) return leftOut;
  // A working copy, which the loop changes as the command would while the document keeps its
  // chord.
  std::vector<sim::Note> chord = destination.entry->notes;
  // Neither command leaves a chord with more notes than both chords hold.
  if (chord.size() + source.entry->notes.size() <=
      static_cast<size_t>(hostabi::kMaxNotesPerEntry)) {
    return leftOut;
  }
  const Pitches pitches = PitchesOf(source, destination);
  // The order of the source's notes decides what fits. With DIFFERENCES on a full chord of twelve,
  // a new pitch that comes before a shared one is left out, while the same pitch after it takes
  // the place that the shared one gave up. With MERGE, a chord of eleven takes the first new pitch
  // and leaves out the second.
  for (const sim::Note& pitch : source.entry->notes) {
    const auto same = std::find_if(chord.begin(), chord.end(), [&](const sim::Note& note) {
      return pitches.Same(pitch, note);
    });
    if (same != chord.end()) {
      if (command == PatternCommand::Differences) chord.erase(same);
    } else if (chord.size() < static_cast<size_t>(hostabi::kMaxNotesPerEntry)) {
      chord.push_back(pitch);
    } else {
      leftOut.push_back(pitch);
    }
  }
  // The size after the last step, which under DIFFERENCES can be below twelve even though a note
  // was left out on the way.
  notes = chord.size();
  return leftOut;
}

// Whether the keys match is decided by the keys in effect, before a staff that ignores its key has
// its value turned to 0.
CommandExplainer::Pitches CommandExplainer::PitchesOf(const Inside& source,
                                                      const Inside& destination) const {
  return {document_.KeyInEffect(source.staff, source.measure) ==
              document_.KeyInEffect(destination.staff, destination.measure),
          KeyValue(source), KeyValue(destination)};
}

// In matching keys the pitch words themselves must be equal. In different keys the same words can
// mean different pitches, so the sounding MIDI keys are compared, and there F#4 and Gb4 are the
// same, both 66.
bool CommandExplainer::Pitches::Same(const sim::Note& source, const sim::Note& destination) const {
  if (keysMatch) {
    return source.pitchWord1 == destination.pitchWord1 &&
           source.pitchWord2 == destination.pitchWord2;
  }
  return sim::PitchSpelling::MidiKey({source.pitchWord1, source.pitchWord2}, sourceKey) ==
         sim::PitchSpelling::MidiKey({destination.pitchWord1, destination.pitchWord2},
                                     destinationKey);
}

// The staff's flags are looked up at the entry's own position, so the answer can differ within a
// measure. A staff that ignores the key gets 0 whatever key is in effect.
uint16_t CommandExplainer::KeyValue(const Inside& inside) const {
  const uint16_t flags =
      document_.StaffFlagsAt(inside.staff, inside.measure, inside.entry->measurePosition);
  if ((flags & hostabi::kStaffIgnoresKey) != 0) return 0;
  return document_.KeyInEffect(inside.staff, inside.measure);
}

}  // namespace hostprogram
