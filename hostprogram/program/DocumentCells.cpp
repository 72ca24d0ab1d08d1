/*
 * Hands out one staff's cells in turn: Start picks the staff and rewinds, then Next fills the
 * caller's cell until it returns false.
 */
#include "hostprogram/program/DocumentCells.h"

#include "hostprogram/program/ScoreDocument.h"

namespace hostprogram {

DocumentCells::DocumentCells(const sim::Document& document) : index_(document), keys_(document) {}

void DocumentCells::Start(const Score::Staff& staff) {
  cells_ = &index_.Of(staff.number);
  next_ = 0;
  spelling_.reset();
}

bool DocumentCells::Next(Score::Cell& cell) {
  if (cells_ == nullptr || next_ == cells_->size()) return false;
  const CellsByStaff::Cell& of = (*cells_)[next_++];
  // The cells come sorted by measure, so the layers of one measure share a spelling.
  if (!spelling_ || of.address.measure != spelled_) {
    spelled_ = of.address.measure;
    spelling_.emplace(keys_.Of(of.address.staff, spelled_));
  }
  ScoreDocument::CellOf(of, *spelling_, cell);
  return true;
}

}  // namespace hostprogram
