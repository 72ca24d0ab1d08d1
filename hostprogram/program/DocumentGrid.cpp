#include "hostprogram/program/DocumentGrid.h"

#include "hostprogram/program/ScoreDocument.h"
#include "hostprogram/score/ScoreGrid.h"

namespace hostprogram {

std::string DocumentGrid::Render(const OpenedScore& score, const sim::Document& document,
                                 const std::vector<uint16_t>& staves, uint16_t firstMeasure,
                                 uint16_t lastMeasure) {
  const Score captured = ScoreDocument::Capture(document, staves);
  ScoreGrid grid(captured);
  std::map<uint16_t, std::string> labels;
  std::map<uint16_t, std::string> remarks;
  for (const auto& name : score.Staves()) {
    labels[name.staff] = name.label;
    const std::string remark = score.StaffRemark(name.staff);
    if (!remark.empty()) remarks[name.staff] = remark;
  }
  grid.LabelStaves(std::move(labels));
  grid.RemarkStaves(std::move(remarks));
  grid.LabelMeasures([&score](uint16_t measure) { return score.MeasureLabel(measure); });
  return grid.Render(staves, firstMeasure, lastMeasure);
}

}  // namespace hostprogram
