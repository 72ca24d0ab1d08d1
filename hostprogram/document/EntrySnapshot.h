// The entries of every cell of a document, packed into a few words each, to
// tell afterwards which cells a command changed: a cell changed when an
// entry's duration, position or pitches differ, or entries came or went.
// It costs a fraction of a copy of the document.
#pragma once

#include <cstdint>
#include <vector>

#include "simhost/CellAddress.h"
#include "simhost/Document.h"

namespace hostprogram {

// One moment of a document's entries.
class EntrySnapshot {
 public:
  explicit EntrySnapshot(const sim::Document& document);

  // The cells whose entries differ in document from the snapshot's, in the
  // document's order (layer, staff, measure).
  std::vector<sim::CellAddress> ChangedIn(const sim::Document& document) const;

 private:
  static void Pack(const std::vector<sim::Entry>& entries, std::vector<uint32_t>& words);

  // The cells with entries, in the document's order; cell i's words run
  // from starts_[i] to starts_[i + 1].
  std::vector<sim::CellAddress> cells_;
  std::vector<size_t> starts_;
  std::vector<uint32_t> words_;
};

}  // namespace hostprogram
