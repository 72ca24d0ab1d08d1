/*
 * Works out the key and settings a cell is spelled under from copies of the document's records, so
 * that a walk need not look them up cell by cell. The constructor copies the measures' keys, and
 * Of loads a staff's records when the staff differs from the last one asked for. The settings at
 * the measure's start then decide whether a cell key may replace the measure's key. The searches
 * need sorted lists, and nothing is sorted here: WithFirst has to give the records in key order.
 */
#include "hostprogram/document/SpellingKeys.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <tuple>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "simhost/EntityStore.h"

namespace hostprogram {

SpellingKeys::SpellingKeys(const sim::Document& document) : document_(document) {
  const uint16_t count = document.MeasureCount();
  // The extra slot lets a measure's number be its index; slot 0 is not used.
  measureKeys_.resize(static_cast<size_t>(count) + 1);
  for (uint32_t m = 1; m <= count; ++m) measureKeys_[m] = document.KeyOf(static_cast<uint16_t>(m));
}

CellSpelling SpellingKeys::Of(uint16_t staff, uint16_t measure) {
  // staff_ starts at 0, so walking_ is what marks that no staff has been read yet. Going back to
  // an earlier staff reads its records again.
  if (!walking_ || staff != staff_) ReadStaff(staff);
  const uint16_t flags = FlagsAt(measure, 0);
  return CellSpelling(document_, staff, measure,
                      {KeyInEffect(measure, flags), flags, ChangesIn(measure)});
}

void SpellingKeys::ReadStaff(uint16_t staff) {
  walking_ = true;
  staff_ = staff;
  const sim::EntityStore& records = document_.Records();
  const auto* base = records.Find(sim::RecordKind::Staff, {staff, 0, 0});
  hasStaff_ = base != nullptr;
  staffFlags_ = hasStaff_ ? rec::U16(base->data(), hostabi::kStaffFlagsWord) : 0;
  changes_.clear();
  for (const auto& [key, bytes] : records.WithFirst(sim::RecordKind::StaffSpec, staff)) {
    changes_.push_back({key.second, key.third, rec::U16(bytes->data(), hostabi::kStaffFlagsWord)});
  }
  cellKeys_.clear();
  for (const auto& [key, bytes] : records.WithFirst(sim::RecordKind::CellDetail, staff)) {
    if (key.third != 0) continue;
    cellKeys_.push_back({key.second, rec::U16(bytes->data(), hostabi::kCellDetailFlags),
                         rec::U16(bytes->data(), hostabi::kCellDetailKeyNew)});
  }
}

// The first change after a place of the staff.
std::vector<SpellingKeys::Change>::const_iterator SpellingKeys::ChangeAfter(
    uint16_t measure, int32_t position) const {
  // Measure and position compare as a pair, and a change exactly at the place is not after it.
  // With a change at measure 1, position 2048, position 1024 still has the staff's own settings
  // and 2048 has the new ones.
  return std::upper_bound(changes_.begin(), changes_.end(), std::tie(measure, position),
                          [](const auto& place, const Change& change) {
                            return place < std::tie(change.measure, change.position);
                          });
}

// The latest change at or before the place, else the staff's own settings;
// none without a staff record.
uint16_t SpellingKeys::FlagsAt(uint16_t measure, int32_t position) const {
  if (!hasStaff_) return 0;
  const auto after = ChangeAfter(measure, position);
  return after == changes_.begin() ? staffFlags_ : std::prev(after)->flags;
}

// A change after the measure's very start and inside the measure.
bool SpellingKeys::ChangesIn(uint16_t measure) const {
  const auto next = ChangeAfter(measure, std::numeric_limits<int32_t>::min());
  return next != changes_.end() && next->measure == measure;
}

// The cell's own key where the staff allows independent keys at the
// measure's start and the cell has one, else the measure's key.
uint16_t SpellingKeys::KeyInEffect(uint16_t measure, uint16_t flagsAtStart) const {
  if ((flagsAtStart & hostabi::kStaffIndependentKeys) != 0) {
    const auto cell =
        std::lower_bound(cellKeys_.begin(), cellKeys_.end(), measure,
                         [](const CellKey& key, uint16_t wanted) { return key.measure < wanted; });
    // The search gives the first cell key at or after the measure, so it may belong to a later
    // one: with a key in measure 2 alone, asking for measure 1 lands on it and must fall through
    // to the measure's key. The flag is tested as well, since a record can be there without a key
    // of its own.
    if (cell != cellKeys_.end() && cell->measure == measure &&
        (cell->flags & hostabi::kCellHasIndependentKey) != 0) {
      return cell->key;
    }
  }
  return MeasureKey(measure);
}

// Measure 0 and numbers past the last measure have no slot in the copy, so the document answers
// for them.
uint16_t SpellingKeys::MeasureKey(uint16_t measure) const {
  return measure >= 1 && measure < measureKeys_.size() ? measureKeys_[measure]
                                                       : document_.KeyOf(measure);
}

}  // namespace hostprogram
