/*
 * Runs the module's commands on a score in the host's document and gathers what each step did. The
 * order is Load, Open, SetSource, Plan, Carry and then Written. The document, the alert list and
 * the frame records belong to the host and outlast a step, so a step notes how long a list is
 * before it runs the module and reports what came after. The command list and the commands found
 * in it are kept until the next real load.
 */
#include "hostprogram/run/ScoreRun.h"

#include <filesystem>
#include <system_error>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/document/EntrySnapshot.h"
#include "hostprogram/document/ScoreDocument.h"
#include "hostprogram/explain/CommandExplainer.h"
#include "hostprogram/run/ScoreFileTypes.h"
#include "hostprogram/session/ModuleLoader.h"

namespace hostprogram {

namespace {

constexpr const char* kModuleName = "zenktonvex64.fxt";

}  // namespace

// A folder the user may not look into (the program run by another user
// from a private checkout) holds no module that can be found: the built
// one is named, and loading it says why it cannot be used.
std::string ScoreRun::DefaultModulePath() {
  const std::string directory = ModuleLoader::ProgramDirectory();
  const std::filesystem::path beside = std::filesystem::path(directory) / kModuleName;
  // With an error code, exists answers false instead of throwing when the folder cannot be looked
  // into, so the built path is returned.
  std::error_code unreadable;
  if (!directory.empty() && std::filesystem::exists(beside, unreadable)) return beside.string();
  return ZT_BUILT_MODULE_PATH;
}

std::optional<std::string> ScoreRun::Load(uint32_t version) {
  // A different version needs a fresh load, as the module is opened with the host already
  // reporting it.
  if (session_.IsOpen() && loadedVersion_ == version) return std::nullopt;
  // What was learned from the previous load is dropped before the new one is tried. If Open fails,
  // loadedVersion_ stays empty, and the next Load tries again even with the same version.
  listed_.reset();
  commands_.reset();
  loadedVersion_.reset();
  host_.SetVersion(version);
  if (!session_.Open(modulePath_)) return session_.Error();
  loadedVersion_ = version;
  return std::nullopt;
}

const std::vector<sim::CommandInfo>& ScoreRun::Listed() {
  if (!listed_) listed_ = session_.ListCommands();
  return *listed_;
}

const ModuleCommands& ScoreRun::Commands() {
  if (commands_) return *commands_;
  try {
    // When the constructor throws, commands_ stays empty, so a later call searches again and
    // throws again rather than returning half a result.
    commands_.emplace(Listed());
  } catch (const ProgramError& error) {
    throw error.Within(modulePath_);
  }
  return *commands_;
}

std::unique_ptr<OpenedScore> ScoreRun::Open(const std::string& name, std::string bytes) {
  host_.Reset();
  // Set after the reset, so that the host goes on reporting the version the module was loaded
  // with; the default serves when none is loaded.
  host_.SetVersion(loadedVersion_.value_or(sim::Host::kDefaultVersion));
  return ScoreFileTypes::FromBytes(name, std::move(bytes), host_.Doc());
}

SourceOutcome ScoreRun::SetSource(const OpenedScore& score, const Passage& source) {
  sim::Document& document = host_.Doc();
  // Checked before the module is called, so a percussion source throws without SET SOURCE having
  // run.
  score.CheckSourceHasPitches(source.Staves(document));
  const size_t known = host_.Alerts().Alerts().size();
  session_.RunCommand(Commands().SetSource(), source.ToRegion(document));
  SourceOutcome outcome;
  // The command's own answer is not used: whether the source was taken is read from the menu,
  // where MERGE has a nonzero status once it is enabled.
  outcome.set = session_.MenuStatus(Commands().Index(PatternCommand::Merge)) != 0;
  outcome.alerts = AlertsSince(known);
  return outcome;
}

CommandPlan ScoreRun::Plan(const OpenedScore& score, const Passage& source,
                           const Passage& destination, PatternCommand command) {
  const sim::Document& document = host_.Doc();
  CommandPlan plan;
  plan.command = command;
  plan.destination = destination;
  plan.explanation = CommandExplainer(document, source.ToRegion(document),
                                      destination.ToRegion(document), score.PercussionStaves())
                         .Explain(command);
  plan.why = ExplanationText::Lines(plan.explanation, LabelsOf(score));
  // Carry does not look at this flag; a caller that must not run a disabled command tests it
  // first.
  plan.disabled = session_.MenuStatus(Commands().Index(command)) == 0;
  return plan;
}

CommandOutcome ScoreRun::Carry(const CommandPlan& plan, bool entries) {
  sim::Document& document = host_.Doc();
  const std::vector<uint16_t> staves = plan.destination.Staves(document);
  // Both the score copy and the snapshot must be taken before RunCommand, which changes the
  // document in place. The copy holds the destination's staves alone, so entries lists changes on
  // those staves.
  std::optional<Score> before;
  if (entries) before = ScoreDocument::Capture(document, staves);
  const EntrySnapshot snapshot(document);
  const size_t knownAlerts = host_.Alerts().Alerts().size();
  const size_t knownProblems = host_.Frames().Violations().size();
  CommandOutcome outcome;
  outcome.answer =
      session_.RunCommand(Commands().Index(plan.command), plan.destination.ToRegion(document));
  outcome.changed = snapshot.ChangedIn(document);
  outcome.alerts = AlertsSince(knownAlerts);
  outcome.hostProblems = HostProblemsSince(knownProblems);
  if (before) outcome.entries = EntryChanges(*before, ScoreDocument::Capture(document, staves));
  return outcome;
}

std::string ScoreRun::Written(const OpenedScore& score) const { return score.Written(host_.Doc()); }

// The functions hold score by reference, so the labels must not be used after it is gone.
ExplanationText::Labels ScoreRun::LabelsOf(const OpenedScore& score) {
  return {[&score](uint16_t staff) { return score.StaffLabel(staff); },
          [&score](uint16_t measure) { return score.MeasureLabel(measure); },
          [&score](int64_t length) { return score.UserLength(length); }};
}

std::vector<sim::Alert> ScoreRun::AlertsSince(size_t known) const {
  const auto& all = host_.Alerts().Alerts();
  // The minimum keeps the start inside the list. With 2 known and 5 alerts now, the last 3 are
  // returned; with 2 known and 1 left, the result is empty.
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(known, all.size())), all.end()};
}

std::vector<std::string> ScoreRun::HostProblemsSince(size_t known) const {
  std::vector<std::string> lines;
  const auto& problems = host_.Frames().Audit();
  for (size_t i = known; i < problems.size(); ++i) lines.push_back("host check: " + problems[i]);
  // Unlike the problems above, this is the present total and not a difference from known.
  if (const size_t open = host_.Frames().Outstanding(); open != 0) {
    lines.push_back("host check: the module left " + std::to_string(open) + " frames unfreed");
  }
  return lines;
}

// Pairs staves by number, cells by measure and layer, and entries by index. What has no partner in
// after is skipped: with 3 entries before and 2 after, the first 2 are compared. The index gets 1
// added because EntryChange counts entries from 1.
std::vector<EntryChange> ScoreRun::EntryChanges(const Score& before, const Score& after) {
  std::vector<EntryChange> changes;
  for (const auto& was : before.staves) {
    const Score::Staff* now = after.FindStaff(was.number);
    if (now == nullptr) continue;
    for (const auto& cell : was.cells) {
      const Score::Cell* changed = now->FindCell(cell.measure, cell.layer);
      if (changed == nullptr) continue;
      for (size_t i = 0; i < cell.entries.size() && i < changed->entries.size(); ++i) {
        if (cell.entries[i] == changed->entries[i]) continue;
        changes.push_back(
            {was.number, cell.measure, cell.layer, i + 1, cell.entries[i], changed->entries[i]});
      }
    }
  }
  return changes;
}

}  // namespace hostprogram
