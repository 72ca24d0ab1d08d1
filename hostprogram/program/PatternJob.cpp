/*
 * Runs SET SOURCE and then a pattern command through the session, printing the passages as it
 * goes. Run holds the order together: the source must be set before the command's menu status is
 * asked, and the document is captured just before and just after the command. PrintChanges then
 * compares the two captures cell by cell, which finds changes outside the destination too.
 */
#include "hostprogram/program/PatternJob.h"

#include <set>
#include <utility>

#include "hostprogram/program/DocumentGrid.h"
#include "hostprogram/program/ScoreDocument.h"
#include "hostprogram/score/ScoreGrid.h"

namespace hostprogram {

namespace {

// The (measure, layer) of every cell of a staff.
std::set<std::pair<uint16_t, uint16_t>> CellsOf(const Score::Staff& staff) {
  std::set<std::pair<uint16_t, uint16_t>> cells;
  for (const auto& cell : staff.cells) cells.insert({cell.measure, cell.layer});
  return cells;
}

// A missing cell counts as one without entries, so a cell that is absent on one side and empty on
// the other is no change.
bool SameCell(const Score::Cell* a, const Score::Cell* b) {
  const Score::Cell empty;
  const auto& x = a == nullptr ? empty.entries : a->entries;
  const auto& y = b == nullptr ? empty.entries : b->entries;
  return x == y;
}

}  // namespace

int16_t PatternJob::Run(const OpenedScore& score, const Passage& source, const Passage& destination,
                        PatternCommand command) {
  sim::Document& document = host_.Doc();
  out_ << "SET SOURCE: " << source.Describe(score) << "\n";
  session_.RunCommand(commands_.SetSource(), source.ToRegion(document));
  PrintGrid(score, source);
  const int16_t index = commands_.Index(command);
  out_ << "\n" << PatternCommands::Name(command) << ": " << destination.Describe(score) << "\n";
  // Asked only after SET SOURCE has run, since the answer depends on whether the module took the
  // source.
  if (session_.MenuStatus(index) == 0) {
    out_ << PatternCommands::Name(command) << " is disabled: the module has no source set.\n";
    return 0;
  }
  const Score before = ScoreDocument::Capture(document, document.ScoreOrder());
  out_ << "Before:\n";
  PrintGrid(score, destination);
  // Counted before the command, so that PrintHostProblems can pass over that many entries and
  // report the later ones.
  const size_t knownProblems = host_.Frames().Violations().size();
  const int16_t answer = session_.RunCommand(index, destination.ToRegion(document));
  PrintHostProblems(knownProblems);
  out_ << "After:\n";
  PrintGrid(score, destination);
  PrintChanges(score, before, ScoreDocument::Capture(document, document.ScoreOrder()));
  return answer;
}

void PatternJob::PrintHostProblems(size_t known) const {
  const auto& problems = host_.Frames().Audit();
  for (size_t i = known; i < problems.size(); ++i) out_ << "warning: host check: " << problems[i] << "\n";
  if (const size_t open = host_.Frames().Outstanding(); open != 0) {
    out_ << "warning: host check: the module left " << open << " frames unfreed\n";
  }
}

void PatternJob::PrintGrid(const OpenedScore& score, const Passage& passage) const {
  out_ << DocumentGrid::Render(score, host_.Doc(), passage.Staves(host_.Doc()),
                               passage.firstMeasure, passage.lastMeasure);
}

void PatternJob::PrintChanges(const OpenedScore& score, const Score& before,
                              const Score& after) const {
  std::string changed;
  for (const auto& was : before.staves) {
    // Dereferenced without a test: this relies on every staff of the first capture being in the
    // second as well.
    const Score::Staff& now = *after.FindStaff(was.number);
    auto cells = CellsOf(was);
    // Joining the cells of both captures catches those the command created as well as those it
    // emptied.
    cells.merge(CellsOf(now));
    std::map<uint16_t, std::string> measuresByLayer;
    for (const auto& [measure, layer] : cells) {
      if (SameCell(was.FindCell(measure, layer), now.FindCell(measure, layer))) continue;
      std::string& measures = measuresByLayer[layer];
      measures += (measures.empty() ? "" : ", ") + score.MeasureLabel(measure);
    }
    // Layer 1 goes unnamed. On a staff labelled Piano, changes to layer 1 in measures 3 and 4 and
    // to layer 2 in measure 5 read "Piano measures 3, 4; Piano layer 2 measure 5". The comma in
    // the joined labels selects the plural.
    for (const auto& [layer, measures] : measuresByLayer) {
      if (!changed.empty()) changed += "; ";
      changed += score.StaffLabel(was.number) + (layer == 1 ? "" : " layer " + std::to_string(layer)) +
                 (measures.find(',') == std::string::npos ? " measure " : " measures ") + measures;
    }
  }
  out_ << "Changed: " << (changed.empty() ? "nothing" : changed) << "\n";
}

}  // namespace hostprogram
