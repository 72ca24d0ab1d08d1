/*
 * Carries out the studio's requests on the one document of the host and turns their outcomes into
 * JSON. Open creates a tab; SetSource and Run first get the tab's current score through
 * OpenCurrent, then load the module through Ready with the version that score asks for. opened_
 * and openedState_ tell which tab state the document holds, and they must be kept in step with it.
 * Run gives up the opened score, since its command alters the document, and pushes a new state on
 * the tab when the command was carried out.
 */
#include "hostprogram/studio/ScoreRunner.h"

#include <set>
#include <sstream>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/engraving/NoteMarks.h"
#include "hostprogram/run/PatternJob.h"
#include "hostprogram/run/Progress.h"
#include "hostprogram/studio/ChangeReport.h"
#include "hostprogram/studio/ExplanationJson.h"
#include "hostprogram/studio/StaffTitles.h"

namespace hostprogram {

namespace {

// How the studio's explanations name the staves (by their titles), the
// measures and the lengths of score.
ExplanationText::Labels LabelsOf(const OpenedScore& score, const StaffTitles& titles) {
  ExplanationText::Labels labels = ScoreRun::LabelsOf(score);
  // The function keeps a reference to titles, so the labels must not outlive them.
  labels.staff = [&titles](uint16_t staff) { return titles.Of(staff); };
  return labels;
}

nlohmann::json LayoutOf(const OpenedScore& score, const sim::Document& document) {
  const StaffTitles titles(score.Staves());
  std::map<uint16_t, std::set<uint16_t>> layers;
  for (const auto& [address, entries] : document.AllEntries()) {
    // The document counts layers from 0 and the page from 1. The set lists each layer once and in
    // order, however many addresses of the staff hold entries in it.
    if (!entries.empty()) layers[address.staff].insert(static_cast<uint16_t>(address.layer + 1));
  }
  nlohmann::json staves = nlohmann::json::array();
  for (const auto& staff : score.Staves()) {
    // Indexing layers gives a staff without entries an empty set, and so an empty list in the
    // JSON.
    staves.push_back({{"number", staff.staff},
                      {"label", titles.Of(staff.staff)},
                      {"names", staff.names},
                      {"layers", layers[staff.staff]}});
  }
  nlohmann::json measures = nlohmann::json::array();
  for (uint16_t m = 1; m <= score.MeasureCount(); ++m) measures.push_back(score.MeasureLabel(m));
  return {{"format", score.Kind().format},
          {"staves", staves},
          {"measures", measures},
          {"notices", score.Notices()}};
}

// The passage with its positions, which count 1024 to a quarter note as on
// the command line, in the document's units, as the command line converts
// its --start and --end.
Passage InDocument(Passage passage, const OpenedScore& score) {
  passage.startPosition = score.DocumentPosition(passage.startPosition);
  passage.endPosition = score.DocumentPosition(passage.endPosition);
  return passage;
}

}  // namespace

void ScoreRunner::Start() { Ready(std::nullopt); }

StudioTab ScoreRunner::Open(const std::string& name, const std::string& bytes) {
  // Let go of the old score before the document is filled anew. If opening throws, opened_ stays
  // empty and the next request reads its own file again.
  opened_.reset();
  opened_ = run_.Open(name, bytes);
  const OpenedScore& score = *opened_;
  const std::string text = score.EngravingText(run_.Host().Doc());
  // The first state of a tab has no command behind it: no changed notes, no engraving from before
  // and a null result.
  StudioStep step{bytes, NoteMarks::Ids(text), {}, "", {}, nullptr};
  StudioTab tab(name, score.Kind().mediaType, LayoutOf(score, run_.Host().Doc()), std::move(step));
  openedState_ = tab.StateId();
  return tab;
}

nlohmann::json ScoreRunner::SetSource(StudioTab& tab, const Passage& source) {
  const OpenedScore& score = OpenCurrent(tab);
  Ready(score.HostVersion());
  const SourceOutcome outcome = run_.SetSource(score, InDocument(source, score));
  const std::string text = StaffTitles(score.Staves()).Describe(source, score);
  // The tab keeps the passage in the page's units, not the converted one; Run converts it again
  // for the score it opens. A refused source is forgotten, though its description is still handed
  // over.
  tab.SetSource(outcome.set ? std::optional<Passage>(source) : std::nullopt, text);
  return {{"set", outcome.set}, {"alerts", AlertsOf(outcome.alerts)}, {"text", text}};
}

// The tab must have a source: it is dereferenced below without a check.
nlohmann::json ScoreRunner::Run(StudioTab& tab, PatternCommand command,
                                const Passage& destination) {
  const OpenedScore& score = OpenCurrent(tab);
  const sim::Document& document = run_.Host().Doc();
  Ready(score.HostVersion());
  // Taken before the job runs, because the command overwrites the document that this text is made
  // from.
  const std::string beforeText = score.EngravingText(document);
  std::ostringstream transcript;
  Progress progress(transcript, transcript);
  PatternJob job(run_, transcript, progress);
  job.ListEntries(true);
  // The command changes the document: the score is opened afresh next time.
  const std::unique_ptr<OpenedScore> running = std::move(opened_);
  // score refers to the object that running now owns, so it stays valid to the end of this method.
  // opened_ is already empty, so even a command that throws or is refused leads to a fresh
  // opening.
  const PatternJob::Result run =
      job.Run(score, InDocument(*tab.Source(), score), InDocument(destination, score), command);
  // The alerts of setting the source come first, as they were raised first.
  std::vector<sim::Alert> alerts = run.source.alerts;
  alerts.insert(alerts.end(), run.outcome.alerts.begin(), run.outcome.alerts.end());
  const StaffTitles titles(score.Staves());
  const ChangeReport report(score, titles, run.outcome.entries);
  const auto labels = LabelsOf(score, titles);
  nlohmann::json result = {
      {"command", PatternCommands::Name(command)},
      {"ran", run.Answer() != 0},
      {"destination", titles.Describe(destination, score)},
      {"alerts", AlertsOf(alerts)},
      {"changed", report.Changed()},
      {"explanation",
       ExplanationJson::Of(run.plan.explanation,
                           ExplanationText::Lines(run.plan.explanation, labels), labels, report)},
      {"transcript", transcript.str()}};
  // An answer of 0 leaves the tab at its state and adds no step; the caller still gets the alerts
  // and the explanation.
  if (run.Answer() == 0) return result;
  auto marks = NoteMarks::Between(beforeText, score.EngravingText(document));
  // result is copied into the step, not moved, since it is returned as well.
  tab.Push({run_.Written(score), std::move(marks.after.text), std::move(marks.after.changed),
            std::move(marks.before.text), std::move(marks.before.changed), result});
  return result;
}

const OpenedScore& ScoreRunner::OpenCurrent(const StudioTab& tab) {
  // Both conditions count: opened_ is empty once a command has run, and the state differs when
  // another tab was opened or this one has moved to another state.
  if (opened_ && openedState_ == tab.StateId()) return *opened_;
  opened_.reset();
  opened_ = run_.Open(tab.Name(), tab.Bytes());
  openedState_ = tab.StateId();
  return *opened_;
}

void ScoreRunner::Ready(std::optional<uint32_t> fromScore) {
  // Load gives back a problem, or nothing on success.
  if (const auto problem = run_.Load(run_.VersionFor(fromScore))) {
    throw ProgramError("cannot open " + run_.ModulePath(), *problem);
  }
  run_.Commands();
}

nlohmann::json ScoreRunner::AlertsOf(const std::vector<sim::Alert>& alerts) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& alert : alerts) list.push_back({{"title", alert.title}, {"text", alert.text}});
  return list;
}

}  // namespace hostprogram
