// What the command line and the studio both do with a score: load the
// plug-in module into the host with the version word the score asks for
// (or the one the user gives), find its four commands, open a score file
// from its name and bytes into the host's emptied document, and run SET
// SOURCE and a pattern command on passages of it as a user does in the
// notation program. Each step returns a typed outcome (the alerts it
// raised, what the command met and why, the cells and entries it changed);
// the command line prints it (see PatternJob), the studio's API answers it
// as JSON.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostprogram/common/PatternCommands.h"
#include "hostprogram/explain/ExplanationText.h"
#include "hostprogram/run/ModuleCommands.h"
#include "hostprogram/run/OpenedScore.h"
#include "hostprogram/run/Passage.h"
#include "hostprogram/run/Progress.h"
#include "hostprogram/run/RunOutcome.h"
#include "hostprogram/session/HostSession.h"
#include "simhost/CommandInfo.h"
#include "simhost/Host.h"

namespace hostprogram {

// The module on a host, and the pattern commands it runs on the scores
// opened into that host's document. Not copyable; one per host.
class ScoreRun {
 public:
  // hostVersion, when given, is reported to the module whatever the score
  // files ask for.
  ScoreRun(sim::Host& host, std::string modulePath, std::optional<uint32_t> hostVersion)
      : host_(host),
        modulePath_(std::move(modulePath)),
        hostVersion_(hostVersion),
        session_(host) {}
  ScoreRun(const ScoreRun&) = delete;
  ScoreRun& operator=(const ScoreRun&) = delete;

  // The module beside the program, else the one the build made.
  static std::string DefaultModulePath();

  const std::string& ModulePath() const { return modulePath_; }
  sim::Host& Host() { return host_; }
  HostSession& Session() { return session_; }

  // The version word the module is told: the user's, else the score
  // file's, else the host's default.
  uint32_t VersionFor(std::optional<uint32_t> fromScore) const {
    return hostVersion_.value_or(fromScore.value_or(sim::Host::kDefaultVersion));
  }

  // Loads the module with the host reporting version, unless it is loaded
  // with that version already; the loader's reason when it cannot be.
  std::optional<std::string> Load(uint32_t version);

  // The commands the loaded module lists, asked once per load.
  const std::vector<sim::CommandInfo>& Listed();
  // The four commands among them; throws ProgramError naming the module
  // when it lacks one.
  const ModuleCommands& Commands();

  // Opens a score file from its bytes into the host's emptied document; its
  // name tells its kind and names it in messages. Throws ProgramError with
  // the reader's message when it cannot be read.
  std::unique_ptr<OpenedScore> Open(const std::string& name, std::string bytes);

  // The steps below need the module loaded (Load) with its commands found
  // (Commands); passages are in the document's units.
  //
  // SET SOURCE on the passage of score. Throws ProgramError for a
  // percussion staff, which holds no pitches to take as the source.
  SourceOutcome SetSource(const OpenedScore& score, const Passage& source);

  // What the command will meet on the destination, read from the document
  // before it runs, once SET SOURCE ran on source; whether the module has
  // it disabled.
  CommandPlan Plan(const OpenedScore& score, const Passage& source, const Passage& destination,
                   PatternCommand command);

  // Runs the planned command. With entries, the outcome lists every changed
  // entry with its notes before and after.
  CommandOutcome Carry(const CommandPlan& plan, bool entries);

  // The score file as the document now holds it, in its own format.
  std::string Written(const OpenedScore& score) const;

  // How explanations name the staves, measures and lengths of score.
  static ExplanationText::Labels LabelsOf(const OpenedScore& score);

 private:
  std::vector<sim::Alert> AlertsSince(size_t known) const;
  std::vector<std::string> HostProblemsSince(size_t known) const;
  static std::vector<EntryChange> EntryChanges(const Score& before, const Score& after);

  sim::Host& host_;
  std::string modulePath_;
  std::optional<uint32_t> hostVersion_;
  HostSession session_;
  std::optional<uint32_t> loadedVersion_;
  std::optional<std::vector<sim::CommandInfo>> listed_;
  std::optional<ModuleCommands> commands_;
};

}  // namespace hostprogram
