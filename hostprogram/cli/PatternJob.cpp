/*
 * Drives the module through one source-and-destination exchange and writes a running account of it
 * to the output stream. Run refuses an unusable source first, sets the source, explains the
 * command from the document as it still stands, and then lets the command run. What it records
 * just before the command (an entry snapshot and a count of known problems) is compared with the
 * state afterwards to report what the command did. The progress line is cleared before text is
 * written, so the two do not mix.
 */
#include "hostprogram/cli/PatternJob.h"

#include "hostprogram/cli/ChangeList.h"
#include "hostprogram/cli/DocumentGrid.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/document/EntrySnapshot.h"
#include "hostprogram/explain/CommandExplainer.h"

namespace hostprogram {

PatternJob::Result PatternJob::Run(const OpenedScore& score, const Passage& source,
                                   const Passage& destination, PatternCommand command) {
  sim::Document& document = host_.Doc();
  const std::string name = PatternCommands::Name(command);
  Result result;
  // Comes before any output or module call, so a source without pitches, such as a percussion
  // staff, is refused before the module is asked for anything.
  score.CheckSourceHasPitches(source.Staves(document));
  out_ << "SET SOURCE: " << source.Describe(score) << "\n";
  progress_.Step("running SET SOURCE");
  session_.RunCommand(commands_.SetSource(), source.ToRegion(document));
  progress_.Clear();
  if (grids_) PrintGrid(score, source);
  const int16_t index = commands_.Index(command);
  out_ << "\n" << name << ": " << destination.Describe(score) << "\n";
  progress_.Step("reading what " + name + " meets");
  const sim::Region sourceRegion = source.ToRegion(document);
  const sim::Region destinationRegion = destination.ToRegion(document);
  result.explanation =
      CommandExplainer(document, sourceRegion, destinationRegion, score.PercussionStaves())
          .Explain(command);
  result.why = ExplanationText::Lines(result.explanation, LabelsOf(score));
  progress_.Clear();
  // Asked only after SET SOURCE has run, since the status depends on it. The result keeps its
  // answer of 0 here, but already carries the explanation.
  if (session_.MenuStatus(index) == 0) {
    out_ << name << " is disabled: the module has no source set.\n";
    PrintWhy(result.why);
    result.disabled = true;
    return result;
  }
  if (grids_) {
    out_ << "Before:\n";
    PrintGrid(score, destination);
  }
  progress_.Step("running " + name);
  // The snapshot and the count must be taken right before the command: afterwards the old entries
  // are gone and old problems cannot be told from new ones.
  const EntrySnapshot before(document);
  const size_t knownProblems = host_.Frames().Violations().size();
  result.answer = session_.RunCommand(index, destinationRegion);
  result.changed = before.ChangedIn(document);
  progress_.Clear();
  PrintHostProblems(knownProblems);
  if (grids_) {
    out_ << "After:\n";
    PrintGrid(score, destination);
  }
  out_ << "Changed: " << ChangeList::Describe(score, document.ScoreOrder(), result.changed) << "\n";
  // The command has already run, so an error while finding the signs must not cost the caller the
  // result or the Why lines.
  try {
    PrintAddedSigns(score.AddedSigns(document));
  } catch (const ProgramError&) {
    // A score that cannot be written says why when it is saved.
  }
  PrintWhy(result.why);
  return result;
}

ExplanationText::Labels PatternJob::LabelsOf(const OpenedScore& score) {
  // The three functions hold score by reference, so the labels must not outlive it.
  return {[&score](uint16_t staff) { return score.StaffLabel(staff); },
          [&score](uint16_t measure) { return score.MeasureLabel(measure); },
          [&score](int64_t length) { return score.UserLength(length); }};
}

// The count taken earlier serves as an index: with 3 known and 5 problems now, entries 3 and 4 are
// printed.
void PatternJob::PrintHostProblems(size_t known) const {
  const auto& problems = host_.Frames().Audit();
  for (size_t i = known; i < problems.size(); ++i) {
    out_ << "warning: host check: " << problems[i] << "\n";
  }
  if (const size_t open = host_.Frames().Outstanding(); open != 0) {
    out_ << "warning: host check: the module left " << open << " frames unfreed\n";
  }
}

void PatternJob::PrintGrid(const OpenedScore& score, const Passage& passage) const {
  progress_.Step("writing the grid");
  const std::string grid = DocumentGrid::Render(score, host_.Doc(), passage.Staves(host_.Doc()),
                                                passage.firstMeasure, passage.lastMeasure);
  progress_.Clear();
  out_ << grid;
}

void PatternJob::PrintAddedSigns(const std::vector<std::string>& places) const {
  if (places.empty()) return;
  out_ << "Signs added to notes the command left, as it changed how they read:\n";
  for (const auto& place : places) out_ << "  " << place << "\n";
}

void PatternJob::PrintWhy(const std::vector<std::string>& why) const {
  if (why.empty()) return;
  out_ << "Why:\n";
  for (const auto& line : why) out_ << "  " << line << "\n";
}

}  // namespace hostprogram
