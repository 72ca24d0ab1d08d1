// The cells of a document as a JSON score file writes them: staff by staff,
// one cell at a time, its entries read as note names straight from the
// document, so that only one cell's names are held at a time. The document
// must not change while they are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "hostprogram/document/CellSpelling.h"
#include "hostprogram/document/CellsByStaff.h"
#include "hostprogram/document/SpellingKeys.h"
#include "hostprogram/json/JsonScoreWriter.h"
#include "simhost/Document.h"

namespace hostprogram {

// A cell source over the document's cells.
class DocumentCells : public JsonScoreWriter::CellSource {
 public:
  explicit DocumentCells(const sim::Document& document);

  void Start(const Score::Staff& staff) override;
  bool Next(Score::Cell& cell) override;
  // Every cell of a staff at once, in measure and layer order.
  std::vector<Score::Cell> All(uint16_t staff);

 private:
  void StartStaff(uint16_t staff);

  const CellsByStaff index_;
  SpellingKeys keys_;
  const std::vector<CellsByStaff::Cell>* cells_ = nullptr;
  size_t next_ = 0;
  // The spelling of the measure last read, for all its layers.
  std::optional<CellSpelling> spelling_;
  uint16_t spelled_ = 0;
};

}  // namespace hostprogram
