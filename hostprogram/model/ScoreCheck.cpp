/*
 * Validates a score and stops at the first broken rule by throwing a ProgramError. The counts are
 * checked first, since the later tests of keys, settings changes and cells compare measures and
 * layers with them. Each staff then has its own number, changes, keys and cells checked. CheckCell
 * also serves callers that hold one cell at a time: they pass the same CellsSeen for all cells of
 * one staff, and must have a score whose counts already hold, because CheckCell uses the counts
 * without checking them.
 */
#include "hostprogram/model/ScoreCheck.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "host/HostAbi.h"
#include "hostprogram/common/ProgramError.h"

namespace hostprogram {

namespace {

std::string StaffPlace(const Score::Staff& staff) {
  return "staff " + std::to_string(staff.number);
}

std::string CellPlace(const Score::Staff& staff, uint16_t measure, uint16_t layer) {
  return StaffPlace(staff) + ", measure " + std::to_string(measure) + ", layer " +
         std::to_string(layer);
}

// Whether a cell repeats one seen before it. The cells that came in rising
// order (as files are written) are listed, sorted as they are; only a cell
// out of that order goes into the set of the others. A cell in order is past
// every cell before it, so that only one out of order can repeat one.
bool Repeats(ScoreCheck::CellKey cell, ScoreCheck::CellsSeen& seen) {
  // Pairs compare by measure, then layer. With cells (1,1), (2,1), (1,2), the first two go into
  // rising; (1,2) is below (2,1) and not in rising, so it goes into others, and a second (1,2)
  // fails to insert and counts as a repeat.
  if (seen.rising.empty() || cell > seen.rising.back()) {
    seen.rising.push_back(cell);
    return false;
  }
  return std::binary_search(seen.rising.begin(), seen.rising.end(), cell) ||
         !seen.others.insert(cell).second;
}

}  // namespace

void ScoreCheck::Check(const Score& score) {
  const ScoreCheck check(score);
  check.CheckCounts();
  check.CheckKeys();
  std::set<uint16_t> numbers;
  for (const auto& staff : score.staves) {
    // A repeated number is reported before the second staff's own contents are looked at.
    if (!numbers.insert(staff.number).second) {
      throw ProgramError(StaffPlace(staff), "the score has two staves with this number");
    }
    check.CheckStaff(staff);
  }
}

void ScoreCheck::CheckCounts() const {
  if (score_.measureCount < 1 || score_.measureCount > kMaxMeasures) {
    throw ProgramError("measure count", "must be from 1 to " + std::to_string(kMaxMeasures));
  }
  if (score_.layerCount < 1 || score_.layerCount > kMaxLayers) {
    throw ProgramError("layer count", "must be from 1 to " + std::to_string(kMaxLayers));
  }
  // This must follow the test of layerCount, which CheckLayer takes as its upper limit.
  for (const uint16_t layer : score_.hiddenLayers) CheckLayer(layer, "hidden layers");
}

void ScoreCheck::CheckKeys() const {
  // A set finds repeats in any order, so the keys need not be listed by measure.
  std::set<uint16_t> measures;
  for (const auto& key : score_.keys) {
    const std::string place = "key at measure " + std::to_string(key.measure);
    CheckMeasure(key.measure, place);
    if (!measures.insert(key.measure).second) {
      throw ProgramError(place, "the measure has two keys");
    }
  }
}

void ScoreCheck::CheckStaff(const Score::Staff& staff) const {
  if (staff.number < 1 || staff.number > kMaxStaffNumber) {
    throw ProgramError(StaffPlace(staff),
                       "staff numbers run from 1 to " + std::to_string(kMaxStaffNumber));
  }
  // The pair lets one measure hold several settings changes as long as their positions differ.
  std::set<std::pair<uint16_t, int32_t>> changes;
  for (const auto& change : staff.settingChanges) {
    const std::string place =
        StaffPlace(staff) + ", settings change at measure " + std::to_string(change.measure);
    CheckMeasure(change.measure, place);
    if (change.position < 0) throw ProgramError(place, "the position must not be negative");
    if (!changes.insert({change.measure, change.position}).second) {
      throw ProgramError(place, "two settings changes at the same position");
    }
  }
  // These keys are collected per staff and apart from the score's keys, so a staff may have a key
  // in a measure where the score has one too.
  std::set<uint16_t> cellKeys;
  for (const auto& key : staff.cellKeys) {
    const std::string place =
        StaffPlace(staff) + ", cell key at measure " + std::to_string(key.measure);
    CheckMeasure(key.measure, place);
    if (!cellKeys.insert(key.measure).second) throw ProgramError(place, "the cell has two keys");
  }
  CheckCells(staff);
}

void ScoreCheck::CheckCells(const Score::Staff& staff) const {
  CellsSeen seen;
  seen.rising.reserve(staff.cells.size());
  for (const auto& cell : staff.cells) CheckCell(score_, staff, cell, seen);
}

// The places of messages are made only when a rule is broken, so that a
// large score's cells and entries cost no text.
void ScoreCheck::CheckCell(const Score& score, const Score::Staff& staff, const Score::Cell& cell,
                           CellsSeen& seen) {
  const ScoreCheck check(score);
  const auto place = [&] { return CellPlace(staff, cell.measure, cell.layer); };
  // Repeats the condition of CheckMeasure so that place() is built only when that call will throw.
  // Keep the two conditions in step, here and for the layer below.
  if (cell.measure < 1 || cell.measure > score.measureCount) {
    check.CheckMeasure(cell.measure, place());
  }
  if (cell.layer < 1 || cell.layer > score.layerCount) check.CheckLayer(cell.layer, place());
  // Repeats also records the cell, so it must run once per cell. A cell that breaks a later rule
  // has already been recorded.
  if (Repeats({cell.measure, cell.layer}, seen)) {
    throw ProgramError(place(), "the cell is given twice");
  }
  if (cell.entries.size() > kMaxEntriesPerCell) {
    throw ProgramError(place(), "a measure holds at most " + std::to_string(kMaxEntriesPerCell) +
                                    " entries in one layer");
  }
  // Where the previous entry ended. Gaps are allowed: after an entry from 0 to 1024, one at 1024
  // or 2048 passes, while one at 1000 is refused.
  int64_t end = 0;
  for (size_t i = 0; i < cell.entries.size(); ++i) {
    const Score::Entry& entry = cell.entries[i];
    const auto entryPlace = [&] { return place() + ", entry " + std::to_string(i + 1); };
    // This must come before the order test: once the position is known not to be negative, the
    // first entry cannot start before end, which is 0, so OrderProblem is not called with index 0,
    // where it would read before the first entry.
    if (const char* problem = EntryProblem(entry)) throw ProgramError(entryPlace(), problem);
    if (entry.position < end) throw ProgramError(entryPlace(), OrderProblem(cell, i));
    // Summed in 64 bits, so that a large position plus a long duration does not overflow.
    end = int64_t{entry.position} + entry.duration;
  }
}

// An entry that starts before the one before it ends: listed out of time
// order, or overlapping it.
std::string ScoreCheck::OrderProblem(const Score::Cell& cell, size_t index) {
  const Score::Entry& before = cell.entries[index - 1];
  const int32_t start = cell.entries[index].position;
  // The index counts from 0 but messages count from 1, so index is itself the number of the entry
  // before.
  const std::string previous = "entry " + std::to_string(index);
  // After an entry 1 at 1024 lasting 1024, a start of 512 gives "before entry 1 at 1024", and a
  // start of 1536 gives "before entry 1 ends at 2048". An equal start counts as an overlap.
  const std::string problem =
      start < before.position
          ? previous + " at " + std::to_string(before.position)
          : previous + " ends at " + std::to_string(int64_t{before.position} + before.duration);
  return "starts at " + std::to_string(start) + ", before " + problem +
         "; a layer lists its entries in time order, each starting where the one before ends "
         "or later";
}

const char* ScoreCheck::EntryProblem(const Score::Entry& entry) {
  if (entry.duration < 1) return "the duration must be at least 1";
  if (entry.position < 0) return "the position must not be negative";
  if (entry.notes.size() > static_cast<size_t>(hostabi::kMaxNotesPerEntry)) {
    // The message is a literal because a plain pointer is returned; the assertion stops the build
    // if the limit changes and the text does not.
    static_assert(hostabi::kMaxNotesPerEntry == 12, "the message names twelve notes");
    return "an entry holds at most 12 notes";
  }
  return nullptr;
}

void ScoreCheck::CheckMeasure(uint16_t measure, const std::string& place) const {
  if (measure < 1 || measure > score_.measureCount) {
    throw ProgramError(place, "measure " + std::to_string(measure) +
                                  " is outside the score (measures 1-" +
                                  std::to_string(score_.measureCount) + ")");
  }
}

void ScoreCheck::CheckLayer(uint16_t layer, const std::string& place) const {
  if (layer < 1 || layer > score_.layerCount) {
    throw ProgramError(place, "layer " + std::to_string(layer) +
                                  " is outside the score (layers 1-" +
                                  std::to_string(score_.layerCount) + ")");
  }
}

}  // namespace hostprogram
