#include "hostprogram/studio/ScoreRunner.h"

#include <set>
#include <sstream>

#include "hostprogram/cli/PatternJob.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/document/ScoreDocument.h"
#include "hostprogram/engraving/NoteMarks.h"
#include "hostprogram/json/JsonScoreFile.h"
#include "hostprogram/run/ChangeReport.h"
#include "hostprogram/run/EngravingText.h"
#include "hostprogram/run/Progress.h"
#include "hostprogram/run/ScoreFileTypes.h"
#include "hostprogram/run/StaffTitles.h"
#include "hostprogram/studio/ExplanationJson.h"

namespace hostprogram {

namespace {

// How the studio's explanations name the staves (by their titles), the
// measures and the lengths of score.
ExplanationText::Labels LabelsOf(const OpenedScore& score, const StaffTitles& titles) {
  ExplanationText::Labels labels = PatternJob::LabelsOf(score);
  labels.staff = [&titles](uint16_t staff) { return titles.Of(staff); };
  return labels;
}

nlohmann::json LayoutOf(const OpenedScore& score, const sim::Document& document,
                        const std::string& name) {
  const StaffTitles titles(score.Staves());
  std::map<uint16_t, std::set<uint16_t>> layers;
  for (const auto& [address, entries] : document.AllEntries()) {
    if (!entries.empty()) layers[address.staff].insert(static_cast<uint16_t>(address.layer + 1));
  }
  nlohmann::json staves = nlohmann::json::array();
  for (const auto& staff : score.Staves()) {
    staves.push_back({{"number", staff.staff},
                      {"label", titles.Of(staff.staff)},
                      {"names", staff.names},
                      {"layers", layers[staff.staff]}});
  }
  nlohmann::json measures = nlohmann::json::array();
  for (uint16_t m = 1; m <= score.MeasureCount(); ++m) measures.push_back(score.MeasureLabel(m));
  const bool json = JsonScoreFile::IsJsonPath(name);
  return {{"format", json ? "json" : "musicxml"},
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

void ScoreRunner::Start() {
  host_.Reset();
  loadedVersion_ = hostVersion_.value_or(sim::Host::kDefaultVersion);
  host_.SetVersion(loadedVersion_);
  if (!session_.Open(modulePath_)) {
    throw ProgramError("cannot open " + modulePath_, session_.Error());
  }
  try {
    commands_.emplace(session_.ListCommands());
  } catch (const ProgramError& error) {
    throw error.Within(modulePath_);
  }
}

StudioTab ScoreRunner::Open(const std::string& name, const std::string& bytes) {
  const Opened opened = OpenFile(name, bytes);
  const std::string text = EngravingText::Of(*opened.score, host_.Doc());
  StudioStep step{bytes, NoteMarks::Ids(text), {}, "", {}, nullptr};
  return StudioTab(name, LayoutOf(*opened.score, host_.Doc(), name), std::move(step));
}

nlohmann::json ScoreRunner::SetSource(StudioTab& tab, const Passage& source) {
  const Opened opened = OpenFile(tab.Name(), tab.Current().bytes);
  Ready(*opened.score);
  opened.score->CheckSourceHasPitches(source.Staves(host_.Doc()));
  const size_t known = host_.Alerts().Alerts().size();
  session_.RunCommand(commands_->SetSource(),
                      InDocument(source, *opened.score).ToRegion(host_.Doc()));
  const bool set = session_.MenuStatus(commands_->Index(PatternCommand::Merge)) != 0;
  const std::string text = StaffTitles(opened.score->Staves()).Describe(source, *opened.score);
  tab.SetSource(set ? std::optional<Passage>(source) : std::nullopt, text);
  return {{"set", set}, {"alerts", AlertsSince(known)}, {"text", text}};
}

nlohmann::json ScoreRunner::Run(StudioTab& tab, PatternCommand command,
                                const Passage& destination) {
  const Opened opened = OpenFile(tab.Name(), tab.Current().bytes);
  const OpenedScore& score = *opened.score;
  sim::Document& document = host_.Doc();
  Ready(score);
  const Score before = ScoreDocument::Capture(document, document.ScoreOrder());
  const std::string beforeText = EngravingText::Of(score, document);
  const size_t known = host_.Alerts().Alerts().size();
  std::ostringstream transcript;
  Progress progress(transcript, transcript);
  const PatternJob::Result run =
      PatternJob(host_, session_, *commands_, transcript, progress)
          .Run(score, InDocument(*tab.Source(), score), InDocument(destination, score), command);
  const int16_t answer = run.answer;
  const Score after = ScoreDocument::Capture(document, document.ScoreOrder());
  const StaffTitles titles(score.Staves());
  const ChangeReport report(score, titles, before, after);
  const auto labels = LabelsOf(score, titles);
  nlohmann::json result = {
      {"command", PatternCommands::Name(command)},
      {"ran", answer != 0},
      {"destination", titles.Describe(destination, score)},
      {"alerts", AlertsSince(known)},
      {"changed", report.Changed()},
      {"explanation",
       ExplanationJson::Of(run.explanation, ExplanationText::Lines(run.explanation, labels), labels,
                           report)},
      {"transcript", transcript.str()}};
  if (answer == 0) return result;
  const std::string output =
      opened.folder->PathOf("result" + std::filesystem::path(tab.Name()).extension().string());
  score.Save(document, output);
  auto marks = NoteMarks::Between(beforeText, EngravingText::Of(score, document));
  tab.Push({ScratchFolder::Read(output), std::move(marks.after.text),
            std::move(marks.after.changed), std::move(marks.before.text),
            std::move(marks.before.changed), result});
  return result;
}

ScoreRunner::Opened ScoreRunner::OpenFile(const std::string& name, const std::string& bytes) {
  host_.Reset();
  host_.SetVersion(loadedVersion_);
  Opened opened;
  opened.folder = std::make_unique<ScratchFolder>();
  opened.score = ScoreFileTypes::FromBytes(name, bytes, host_.Doc());
  return opened;
}

void ScoreRunner::Ready(const OpenedScore& score) {
  const uint32_t version =
      hostVersion_.value_or(score.HostVersion().value_or(sim::Host::kDefaultVersion));
  if (commands_ && version == loadedVersion_) return;
  loadedVersion_ = version;
  host_.SetVersion(version);
  if (!session_.Open(modulePath_))
    throw ProgramError("cannot open " + modulePath_, session_.Error());
  commands_.emplace(session_.ListCommands());
}

nlohmann::json ScoreRunner::AlertsSince(size_t known) const {
  nlohmann::json alerts = nlohmann::json::array();
  const auto& all = host_.Alerts().Alerts();
  for (size_t i = known; i < all.size(); ++i) {
    alerts.push_back({{"title", all[i].title}, {"text", all[i].text}});
  }
  return alerts;
}

}  // namespace hostprogram
