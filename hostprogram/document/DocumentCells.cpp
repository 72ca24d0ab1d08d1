#include "hostprogram/document/DocumentCells.h"

#include "hostprogram/document/ScoreDocument.h"

namespace hostprogram {

DocumentCells::DocumentCells(const sim::Document& document) : index_(document), keys_(document) {}

void DocumentCells::Start(const Score::Staff& staff) { StartStaff(staff.number); }

void DocumentCells::StartStaff(uint16_t staff) {
  cells_ = &index_.Of(staff);
  next_ = 0;
  spelling_.reset();
}

std::vector<Score::Cell> DocumentCells::All(uint16_t staff) {
  StartStaff(staff);
  std::vector<Score::Cell> cells(cells_->size());
  for (Score::Cell& cell : cells) Next(cell);
  return cells;
}

bool DocumentCells::Next(Score::Cell& cell) {
  if (cells_ == nullptr || next_ == cells_->size()) return false;
  const CellsByStaff::Cell& of = (*cells_)[next_++];
  if (!spelling_ || of.address.measure != spelled_) {
    spelled_ = of.address.measure;
    spelling_.emplace(keys_.Of(of.address.staff, spelled_));
  }
  ScoreDocument::CellOf(of, *spelling_, cell);
  return true;
}

}  // namespace hostprogram
