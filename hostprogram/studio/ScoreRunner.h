// Runs the module on the tabs' scores, one request at a time, through the
// same run as the command line (see ScoreRun): every request opens the
// tab's current score file afresh into the host's one document, selects and
// chooses SET SOURCE and the pattern commands through the loaded module, and
// writes the result with the score file's own writer; the outcomes become
// the API's JSON. The module remembers only the source's place, and
// reads its notes when a command runs, so setting the tab's source again
// before each of its commands gives what the notation program gives. The
// score opened last stays open until a command runs on it, so that SET
// SOURCE and the command after opening a score, or after an undo, do not
// read the file again.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hostprogram/common/PatternCommands.h"
#include "hostprogram/run/OpenedScore.h"
#include "hostprogram/run/Passage.h"
#include "hostprogram/run/ScoreRun.h"
#include "hostprogram/studio/StudioTab.h"
#include "simhost/Host.h"

namespace hostprogram {

// The module on the process's host, and the tabs' scores in its document.
class ScoreRunner {
 public:
  // hostVersion, when given, is reported to the module whatever the score
  // files ask for.
  ScoreRunner(sim::Host& host, std::string modulePath, std::optional<uint32_t> hostVersion)
      : run_(host, std::move(modulePath), hostVersion) {}

  // Loads the module; throws ProgramError saying why it cannot be used.
  void Start();

  // A tab with the score file's bytes opened; name is the file's name
  // without a folder, whose extension says its kind. Throws ProgramError
  // with the command line's message for a file it cannot read.
  StudioTab Open(const std::string& name, const std::string& bytes);

  // Passages count their positions 1024 to a quarter note, as the command
  // line's options do, and are converted to the document's units as there.
  //
  // SET SOURCE on the passage of the tab's current score; the tab keeps the
  // source when the module accepted it and forgets it when the module
  // refused. {"set", "alerts", "text"}.
  nlohmann::json SetSource(StudioTab& tab, const Passage& source);

  // The tab's source set again, then the command on the destination. When
  // the module carried it out, the result becomes the tab's new state.
  // {"command", "ran", "alerts", "changed", "explanation", "transcript"}.
  nlohmann::json Run(StudioTab& tab, PatternCommand command, const Passage& destination);

 private:
  // The tab's current score opened into the host's document: the score
  // opened last, where it was opened for the tab's current state and no
  // command has run on it since (opening the same file again would give the
  // same document), else opened afresh.
  const OpenedScore& OpenCurrent(const StudioTab& tab);
  // The module loaded with the version word a score asks for (none: the
  // default) and its commands found; throws ProgramError saying why it
  // cannot be used.
  void Ready(std::optional<uint32_t> fromScore);
  static nlohmann::json AlertsOf(const std::vector<sim::Alert>& alerts);

  ScoreRun run_;
  // The score opened last and the tab state it was opened for; none once a
  // command has run on the document.
  std::unique_ptr<OpenedScore> opened_;
  uint64_t openedState_ = 0;
};

}  // namespace hostprogram
