/*
 * Carries out one pattern command in two steps, setting the source and then running the command on
 * the destination, and writes the transcript as it goes. The ScoreRun does the work and returns
 * outcomes, which the Print methods turn into text. The order matters: the plan needs the source
 * to be set, and it must be read before Carry changes the document. Progress is cleared before the
 * larger pieces of text are written.
 */
#include "hostprogram/run/PatternJob.h"

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/run/ChangeList.h"
#include "hostprogram/run/DocumentGrid.h"

namespace hostprogram {

PatternJob::Result PatternJob::Run(const OpenedScore& score, const Passage& source,
                                   const Passage& destination, PatternCommand command) {
  const sim::Document& document = run_.Host().Doc();
  const std::string name = PatternCommands::Name(command);
  Result result;
  // This throws before anything is printed or run, so a refused source leaves no partial
  // transcript.
  score.CheckSourceHasPitches(source.Staves(document));
  out_ << "SET SOURCE: " << source.Describe(score) << "\n";
  progress_.Step("running SET SOURCE");
  result.source = run_.SetSource(score, source);
  PrintAlerts(result.source.alerts);
  progress_.Clear();
  if (grids_) PrintGrid(score, source);
  out_ << "\n" << name << ": " << destination.Describe(score) << "\n";
  progress_.Step("reading what " + name + " meets");
  result.plan = run_.Plan(score, source, destination, command);
  progress_.Clear();
  // A disabled command ends here with its reasons. Carry is not called, so the outcome keeps its
  // defaults and no destination grid is printed.
  if (result.plan.disabled) {
    out_ << name << " is disabled: the module has no source set.\n";
    PrintWhy(result.plan.why);
    return result;
  }
  if (grids_) {
    out_ << "Before:\n";
    PrintGrid(score, destination);
  }
  progress_.Step("running " + name);
  result.outcome = run_.Carry(result.plan, entries_);
  PrintAlerts(result.outcome.alerts);
  progress_.Clear();
  PrintHostProblems(result.outcome.hostProblems);
  if (grids_) {
    out_ << "After:\n";
    // The document is read afresh on each call, so the same passage now shows what the command
    // wrote.
    PrintGrid(score, destination);
  }
  out_ << "Changed: " << ChangeList::Describe(score, document.ScoreOrder(), result.outcome.changed)
       << "\n";
  // AddedSigns may throw after the command has already run. Catching the error here keeps the
  // result and still lets the reasons be printed.
  try {
    PrintAddedSigns(score.AddedSigns(document));
  } catch (const ProgramError&) {
    // A score that cannot be written says why when it is saved.
  }
  PrintWhy(result.plan.why);
  return result;
}

void PatternJob::PrintAlerts(const std::vector<sim::Alert>& alerts) const {
  if (!alerts_) return;
  for (const auto& alert : alerts) out_ << alert.title << ": " << alert.text << "\n";
}

void PatternJob::PrintHostProblems(const std::vector<std::string>& problems) const {
  for (const auto& problem : problems) out_ << "warning: " << problem << "\n";
}

void PatternJob::PrintGrid(const OpenedScore& score, const Passage& passage) const {
  const sim::Document& document = run_.Host().Doc();
  progress_.Step("writing the grid");
  // The grid is rendered whole into a string first, so an error while rendering leaves no half
  // grid in the output.
  const std::string grid = DocumentGrid::Render(score, document, passage.Staves(document),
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
