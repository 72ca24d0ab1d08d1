// A score passage as a grid of text: measures across, staves down, one row
// for each layer of a staff that holds entries (layer 1 always). A cell
// lists its entries in order, a chord as its note names joined by '+', a
// rest as "r"; a cell without entries shows "-".
//
//   staff   | 1               | 2
//   1 Flute | G4+B4 A4 F#4+A4 | G4 r
//   2 Oboe  | G4 C5 F#4       | r D5
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hostprogram/model/Score.h"

namespace hostprogram {

// Renders passages of a score. Staves are labelled by Staff::Label() and
// measures by their numbers unless told otherwise; a label shows on one
// line, with a remark on the staff after it in brackets.
class ScoreGrid {
 public:
  using MeasureLabel = std::function<std::string(uint16_t measure)>;
  // One line of a grid: the staff's label, then one text for each measure.
  using Row = std::vector<std::string>;

  explicit ScoreGrid(const Score& score) : score_(score) {}

  // Labels for staves by number, in place of Staff::Label().
  void LabelStaves(std::map<uint16_t, std::string> labels) { staffLabels_ = std::move(labels); }
  void LabelMeasures(MeasureLabel label) { measureLabel_ = std::move(label); }
  // Remarks on staves by number, such as how a transposing staff is shown.
  void RemarkStaves(std::map<uint16_t, std::string> remarks) { staffRemarks_ = std::move(remarks); }

  // The grid of the given staves (numbers, in this order) over measures
  // first..last, every line ending with a line break. A staff number that
  // the score does not have is left out.
  std::string Render(const std::vector<uint16_t>& staves, uint16_t firstMeasure,
                     uint16_t lastMeasure) const;

  // The text of one cell's entries.
  static std::string CellText(const Score::Cell* cell);

  // Rows laid out as a grid: columns as wide as their widest text (counted
  // in characters), joined by " | ", every line ending with a line break.
  static std::string Format(const std::vector<Row>& rows);

  // A name on one line: each run of white space that holds a line break
  // becomes one space ("Clarinet\n  in Bb" is "Clarinet in Bb"), or
  // nothing at the name's start and end.
  static std::string OneLine(const std::string& text);

 private:
  std::vector<Row> Rows(const std::vector<uint16_t>& staves, uint16_t first, uint16_t last) const;
  std::string StaffLabel(const Score::Staff& staff) const;

  const Score& score_;
  std::map<uint16_t, std::string> staffLabels_;
  std::map<uint16_t, std::string> staffRemarks_;
  MeasureLabel measureLabel_;
};

}  // namespace hostprogram
