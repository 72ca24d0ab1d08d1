/*
 * Holds a score in memory: staves, measures, staff changes and cell details as byte records in
 * records_, the entries of each cell in cells_, and in order_ the staff order from which slots are
 * worked out. Staves and measures must exist before their settings or keys are set, or the setters
 * throw. KeyInEffect draws on staff flags, cell detail and measure key together, and both
 * AppendChord and EntryNames spell pitches by its result. Keys therefore belong in place before
 * chords are appended.
 */
#include "simhost/Document.h"

#include <algorithm>
#include <stdexcept>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "simhost/PitchSpelling.h"

namespace sim {

namespace {

uint16_t WithSettings(uint16_t flags, Document::StaffSettings settings) {
  // Both bits are cleared first so that a setting can also be turned off; the other bits of the
  // word stay as they are.
  flags &= static_cast<uint16_t>(~(hostabi::kStaffIgnoresKey | hostabi::kStaffIndependentKeys));
  if (settings.ignoresKey) flags |= hostabi::kStaffIgnoresKey;
  if (settings.independentKeys) flags |= hostabi::kStaffIndependentKeys;
  return flags;
}

// Entries returns a reference, so a cell that does not exist needs an empty list that outlives the
// call.
const std::vector<Entry> kNoEntries;

}  // namespace

void Document::AddStaff(uint16_t staff) {
  // Staff 0 is refused because StaffAtSlot returns 0 for an empty slot.
  if (staff == 0 || HasStaff(staff)) {
    throw std::invalid_argument("staff " + std::to_string(staff) + " cannot be added");
  }
  order_.push_back(staff);
  records_.Put(RecordKind::Staff, {staff, 0, 0},
               EntityStore::Filler(RecordKind::Staff, {staff, 0, 0}));
}

void Document::RemoveStaff(uint16_t staff) {
  // Later staves move up: with 3, 1, 7, removing 1 takes staff 7 from slot 3 to slot 2. Entries
  // under the staff's number stay in cells_.
  order_.erase(std::remove(order_.begin(), order_.end(), staff), order_.end());
  records_.Erase(RecordKind::Staff, {staff, 0, 0});
}

bool Document::HasStaff(uint16_t staff) const {
  return std::find(order_.begin(), order_.end(), staff) != order_.end();
}

uint16_t Document::StaffAtSlot(uint16_t slot, uint16_t slotContext) const {
  // Slots count from 1, and this check also keeps the index arithmetic below within order_.
  if (slot < 1 || slot > order_.size()) return 0;
  if (slotContext == 0) return order_[slot - 1];
  // With staves 3, 1, 7, 9, slot 1 reads place 3, staff 9, and slot 4 reads place 0, staff 3.
  if (slotContext == kReversedContext) return order_[order_.size() - slot];
  return 0;
}

uint16_t Document::SlotOfStaff(uint16_t staff, uint16_t slotContext) const {
  const auto it = std::find(order_.begin(), order_.end(), staff);
  if (it == order_.end()) return 0;
  const auto index = static_cast<uint16_t>(it - order_.begin());
  if (slotContext == 0) return static_cast<uint16_t>(index + 1);
  // The inverse of StaffAtSlot: place 0 of four staves gives slot 4, and place 3 gives slot 1.
  if (slotContext == kReversedContext) return static_cast<uint16_t>(order_.size() - index);
  return 0;
}

// Measures already present keep their records and keys; missing ones get a filler record, and
// those past count are erased from the last one back.
void Document::SetMeasureCount(uint16_t count) {
  for (uint16_t m = 1; m <= count; ++m) {
    if (!HasMeasure(m)) {
      records_.Put(RecordKind::Measure, {m, 0, 0},
                   EntityStore::Filler(RecordKind::Measure, {m, 0, 0}));
    }
  }
  while (MeasureCount() > count) records_.Erase(RecordKind::Measure, {MeasureCount(), 0, 0});
}

uint16_t Document::MeasureCount() const {
  const auto last = records_.Last(RecordKind::Measure);
  // This is the number of the last measure record, which equals the count as long as the measures
  // run from 1 without gaps.
  return last ? last->first : 0;
}

bool Document::HasMeasure(uint16_t measure) const {
  return records_.Find(RecordKind::Measure, {measure, 0, 0}) != nullptr;
}

void Document::SetKey(uint16_t measure, uint16_t keyValue) {
  rec::PutU16(MeasureRecord(measure).data(), hostabi::kMeasureKeyValue, keyValue);
}

void Document::SetKeys(uint16_t from, uint16_t to, uint16_t keyValue) {
  for (uint16_t m = from; m <= to; ++m) SetKey(m, keyValue);
}

uint16_t Document::KeyOf(uint16_t measure) const {
  const auto* record = records_.Find(RecordKind::Measure, {measure, 0, 0});
  // A missing measure reads as key 0, whereas SetKey throws for one.
  return record == nullptr ? 0 : rec::U16(record->data(), hostabi::kMeasureKeyValue);
}

void Document::SetStaffSettings(uint16_t staff, StaffSettings settings) {
  auto& record = StaffRecord(staff);
  const uint16_t flags = rec::U16(record.data(), hostabi::kStaffFlagsWord);
  rec::PutU16(record.data(), hostabi::kStaffFlagsWord, WithSettings(flags, settings));
}

void Document::ChangeStaffSettings(uint16_t staff, uint16_t measure, int32_t position,
                                   StaffSettings settings) {
  // Called only for its exception: an unknown staff stops here, before the lookup below is
  // dereferenced.
  StaffRecord(staff);
  // Starts from a copy of the record in force at this place, so the change carries over everything
  // but the two flags. The staff's own record is not touched.
  EntityStore::Bytes record = *records_.StaffSpecAt(staff, measure, position);
  const uint16_t flags = rec::U16(record.data(), hostabi::kStaffFlagsWord);
  rec::PutU16(record.data(), hostabi::kStaffFlagsWord, WithSettings(flags, settings));
  records_.Put(RecordKind::StaffSpec, {staff, measure, position}, std::move(record));
}

uint16_t Document::StaffFlagsAt(uint16_t staff, uint16_t measure, int32_t position) const {
  const auto* record = records_.StaffSpecAt(staff, measure, position);
  return record == nullptr ? 0 : rec::U16(record->data(), hostabi::kStaffFlagsWord);
}

void Document::SetCellKey(uint16_t staff, uint16_t measure, uint16_t keyValue,
                          bool hasIndependentKey) {
  const EntityKey key{staff, measure, 0};
  auto* found = records_.Find(RecordKind::CellDetail, key);
  // An existing detail keeps its other fields; only a new one starts from filler bytes.
  EntityStore::Bytes record =
      found != nullptr ? *found : EntityStore::Filler(RecordKind::CellDetail, key);
  uint16_t flags = rec::U16(record.data(), hostabi::kCellDetailFlags);
  flags = hasIndependentKey ? flags | hostabi::kCellHasIndependentKey
                            : flags & static_cast<uint16_t>(~hostabi::kCellHasIndependentKey);
  rec::PutU16(record.data(), hostabi::kCellDetailFlags, flags);
  // The key is stored even when the flag is off; KeyInEffect then passes over it.
  rec::PutU16(record.data(), hostabi::kCellDetailKeyNew, keyValue);
  records_.Put(RecordKind::CellDetail, key, std::move(record));
}

void Document::RemoveCellDetail(uint16_t staff, uint16_t measure) {
  records_.Erase(RecordKind::CellDetail, {staff, measure, 0});
}

uint16_t Document::KeyInEffect(uint16_t staff, uint16_t measure) const {
  // Staff flags are taken at position 0, so a staff change later in the measure does not affect
  // its key.
  const bool independent = (StaffFlagsAt(staff, measure, 0) & hostabi::kStaffIndependentKeys) != 0;
  const auto* detail = records_.Find(RecordKind::CellDetail, {staff, measure, 0});
  // The cell's own key needs all three: a staff with independent keys, a detail record, and the
  // flag in that record. Otherwise the measure's key applies.
  if (independent && detail != nullptr &&
      (rec::U16(detail->data(), hostabi::kCellDetailFlags) & hostabi::kCellHasIndependentKey) !=
          0) {
    return rec::U16(detail->data(), hostabi::kCellDetailKeyNew);
  }
  return KeyOf(measure);
}

uint32_t Document::AddEntry(CellAddress cell, Entry entry) {
  // Any number the caller set is replaced.
  entry.entryNumber = NextEntryNumber();
  cells_[cell].entries.push_back(std::move(entry));
  return cells_[cell].entries.back().entryNumber;
}

void Document::AddUnnumberedEntry(CellAddress cell, Entry entry) {
  // 0 means not yet numbered; the next RewriteEntries or StoreEntries on this cell assigns a
  // number.
  entry.entryNumber = 0;
  cells_[cell].entries.push_back(std::move(entry));
}

Entry& Document::AppendChord(CellAddress cell, uint16_t duration,
                             const std::vector<std::string>& pitches) {
  // May refer to the very list that AddEntry grows below, so it must not be read after that call.
  const auto& existing = Entries(cell);
  Entry entry;
  entry.duration = duration;
  if (!existing.empty()) {
    // The new entry starts where the last one ends: after one at 1024 lasting 512, it starts at
    // 1536.
    entry.measurePosition = existing.back().measurePosition + existing.back().duration;
  }
  // An empty pitch list leaves the note flag off and adds an entry without notes.
  entry.entryFlags = pitches.empty() ? 0 : hostabi::kEntryIsNote;
  const uint16_t key = KeyInEffect(cell.staff, cell.measure);
  for (const auto& name : pitches) {
    const auto words = PitchSpelling::FromName(name, key);
    // Note ids run from 1 in the order of the pitches.
    const auto id = static_cast<int16_t>(entry.notes.size() + 1);
    entry.notes.push_back(Note::InUse(words.pitchWord1, words.pitchWord2, id));
  }
  AddEntry(cell, std::move(entry));
  // The reference lasts only until the cell's list next grows or is replaced.
  return cells_[cell].entries.back();
}

const std::vector<Entry>& Document::Entries(CellAddress cell) const {
  const auto it = cells_.find(cell);
  return it == cells_.end() ? kNoEntries : it->second.entries;
}

void Document::StoreEntries(CellAddress cell, std::vector<Entry> entries) {
  RewriteEntries(cell, [&](std::vector<Entry>& stored) { stored = std::move(entries); });
}

void Document::RewriteEntries(CellAddress cell,
                              const std::function<void(std::vector<Entry>&)>& write) {
  // Creates the cell if needed, so even a write that adds nothing leaves an empty cell behind.
  std::vector<Entry>& entries = CellAt(cell).entries;
  write(entries);
  // Numbering follows the write so that entries it added are covered; nonzero numbers are kept.
  for (auto& entry : entries) {
    if (entry.entryNumber == 0) entry.entryNumber = NextEntryNumber();
  }
}

std::map<CellAddress, std::vector<Entry>> Document::AllEntries() const {
  std::map<CellAddress, std::vector<Entry>> all;
  for (const auto& [address, cell] : cells_) {
    // Cells can exist without entries, for instance after SetSaveInhibit, and are left out.
    if (!cell.entries.empty()) all[address] = cell.entries;
  }
  return all;
}

void Document::ForEachCell(
    const std::function<void(const CellAddress&, const std::vector<Entry>&)>& visit) const {
  for (const auto& [address, cell] : cells_) {
    // The visitor gets the stored list itself, not a copy as AllEntries makes.
    if (!cell.entries.empty()) visit(address, cell.entries);
  }
}

std::vector<std::string> Document::EntryNames(CellAddress cell) const {
  // Names follow the key in effect now, which may differ from the one a chord was appended under.
  const uint16_t key = KeyInEffect(cell.staff, cell.measure);
  std::vector<std::string> names;
  for (const auto& entry : Entries(cell)) {
    std::string text;
    for (const auto& note : entry.notes) {
      if (!text.empty()) text += ' ';
      text += PitchSpelling::ToName({note.pitchWord1, note.pitchWord2}, key);
    }
    names.push_back(entry.IsRest() ? "rest" : text);
  }
  return names;
}

// Creates the cell if it is missing, while reading the value back does not.
void Document::SetSaveInhibit(CellAddress cell, int16_t value) { cells_[cell].saveInhibit = value; }

int16_t Document::SaveInhibit(CellAddress cell) const {
  const auto it = cells_.find(cell);
  return it == cells_.end() ? 0 : it->second.saveInhibit;
}

void Document::SetLayerShown(uint16_t layer, bool shown) { hiddenLayers_[layer] = !shown; }

bool Document::LayerShown(uint16_t layer) const {
  // A layer past the limit counts as hidden whatever SetLayerShown stored; one below it is shown
  // unless hidden.
  if (layer >= maxLayers_) return false;
  const auto it = hiddenLayers_.find(layer);
  return it == hiddenLayers_.end() || !it->second;
}

// A document filled in order (a score read in) adds each cell after the
// last: the hint finds its place without a search, and any other cell is
// searched for as usual.
Document::Cell& Document::CellAt(CellAddress cell) {
  // A cell that already exists comes back unchanged, with its entries.
  return cells_.try_emplace(cells_.end(), cell)->second;
}

EntityStore::Bytes& Document::StaffRecord(uint16_t staff) {
  auto* record = records_.Find(RecordKind::Staff, {staff, 0, 0});
  if (record == nullptr) throw std::invalid_argument("no staff " + std::to_string(staff));
  return *record;
}

EntityStore::Bytes& Document::MeasureRecord(uint16_t measure) {
  auto* record = records_.Find(RecordKind::Measure, {measure, 0, 0});
  if (record == nullptr) throw std::invalid_argument("no measure " + std::to_string(measure));
  return *record;
}

}  // namespace sim
