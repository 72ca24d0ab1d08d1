// The simulated notation document: staves in slots, measures with their keys,
// staff settings and their changes, independent cell keys, the entries of
// every cell, the layers and the current selection.
//
// Slot contexts: context 0 is score order (the order in which staves were
// added, slots counted from 1); context 1 is the same staves in reversed
// order; any other context has no slots.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "simhost/CellAddress.h"
#include "simhost/EntityStore.h"
#include "simhost/Entry.h"
#include "simhost/NodeArena.h"
#include "simhost/Region.h"

namespace sim {

// The document the simulated host serves, with builder helpers for tests.
class Document {
 public:
  struct StaffSettings {
    bool ignoresKey = false;
    bool independentKeys = false;
  };

  static constexpr uint16_t kReversedContext = 1;

  // Staves and slots.
  void AddStaff(uint16_t staff);
  void RemoveStaff(uint16_t staff);
  bool HasStaff(uint16_t staff) const;
  const std::vector<uint16_t>& ScoreOrder() const { return order_; }
  uint16_t StaffAtSlot(uint16_t slot, uint16_t slotContext) const;
  uint16_t SlotOfStaff(uint16_t staff, uint16_t slotContext) const;

  // Measures and their keys.
  void SetMeasureCount(uint16_t count);
  uint16_t MeasureCount() const;
  bool HasMeasure(uint16_t measure) const;
  void SetKey(uint16_t measure, uint16_t keyValue);
  void SetKeys(uint16_t from, uint16_t to, uint16_t keyValue);
  uint16_t KeyOf(uint16_t measure) const;

  // Staff settings: from the start, and changes at a measure and position.
  void SetStaffSettings(uint16_t staff, StaffSettings settings);
  void ChangeStaffSettings(uint16_t staff, uint16_t measure, int32_t position,
                           StaffSettings settings);
  uint16_t StaffFlagsAt(uint16_t staff, uint16_t measure, int32_t position) const;

  // Independent cell details.
  void SetCellKey(uint16_t staff, uint16_t measure, uint16_t keyValue,
                  bool hasIndependentKey = true);
  void RemoveCellDetail(uint16_t staff, uint16_t measure);

  // The key that holds for a cell: its independent key when its staff allows
  // independent keys at the cell's start and the cell has one, else the
  // measure's key.
  uint16_t KeyInEffect(uint16_t staff, uint16_t measure) const;

  // Entries. AddEntry gives the entry a fresh entry number and returns it;
  // AddUnnumberedEntry keeps entry number 0.
  uint32_t AddEntry(CellAddress cell, Entry entry);
  void AddUnnumberedEntry(CellAddress cell, Entry entry);
  // Appends a chord (a rest when pitches is empty) after the cell's last
  // entry, spelled under the cell's key in effect, with note ids 1, 2, ...
  Entry& AppendChord(CellAddress cell, uint16_t duration, const std::vector<std::string>& pitches);
  const std::vector<Entry>& Entries(CellAddress cell) const;
  // Replaces a cell's entries, numbering those with entry number 0.
  void StoreEntries(CellAddress cell, std::vector<Entry> entries);
  // Lets write replace a cell's entries in place, reusing their storage as a
  // host rewrites its own records; then numbers those with entry number 0.
  void RewriteEntries(CellAddress cell, const std::function<void(std::vector<Entry>&)>& write);
  // Every cell that has entries.
  std::map<CellAddress, std::vector<Entry>> AllEntries() const;
  // Visits every cell that has entries, layer by layer, staff by staff,
  // measure by measure, without copying them.
  void ForEachCell(
      const std::function<void(const CellAddress&, const std::vector<Entry>&)>& visit) const;
  // The names of a cell's entries, one text per entry ("C4 E4", "rest").
  std::vector<std::string> EntryNames(CellAddress cell) const;

  void SetSaveInhibit(CellAddress cell, int16_t value);
  int16_t SaveInhibit(CellAddress cell) const;

  // Layers.
  void SetMaxLayers(int16_t count) { maxLayers_ = count; }
  int16_t MaxLayers() const { return maxLayers_; }
  void SetLayerShown(uint16_t layer, bool shown);
  bool LayerShown(uint16_t layer) const;

  // The current selection.
  void SetSelection(const Region& region) { selection_ = region; }
  const Region& Selection() const { return selection_; }

  EntityStore& Records() { return records_; }
  const EntityStore& Records() const { return records_; }

 private:
  struct Cell {
    std::vector<Entry> entries;
    int16_t saveInhibit = 0;
  };

  // The cell at an address, added empty where the document has none.
  Cell& CellAt(CellAddress cell);
  EntityStore::Bytes& StaffRecord(uint16_t staff);
  EntityStore::Bytes& MeasureRecord(uint16_t measure);
  uint32_t NextEntryNumber() { return nextEntryNumber_++; }

  std::vector<uint16_t> order_;
  EntityStore records_;
  // In the order a command walks the cells, so that a copy of the document
  // lays them out in memory as they are read; the nodes of cells added one
  // after another lie side by side, so that walking them reads memory in
  // order.
  std::map<CellAddress, Cell, LayerMajorOrder, NodeArena<std::pair<const CellAddress, Cell>>>
      cells_;
  std::map<uint16_t, bool> hiddenLayers_;
  int16_t maxLayers_ = 4;
  Region selection_;
  uint32_t nextEntryNumber_ = 1001;
};

}  // namespace sim
