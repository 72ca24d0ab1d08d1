// Runs the module on the tabs' scores, one request at a time, exactly as the
// command line does: every request opens the tab's current score file afresh
// into the host's one document, selects and chooses SET SOURCE and the
// pattern commands through the loaded module, and writes the result with the
// score file's own writer. The module remembers only the source's place, and
// reads its notes when a command runs, so setting the tab's source again
// before each of its commands gives what the notation program gives.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hostprogram/common/PatternCommands.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/run/ModuleCommands.h"
#include "hostprogram/run/OpenedScore.h"
#include "hostprogram/run/Passage.h"
#include "hostprogram/session/HostSession.h"
#include "hostprogram/studio/StudioTab.h"
#include "simhost/Host.h"

namespace hostprogram {

// The module on the process's host, and the tabs' scores in its document.
class ScoreRunner {
 public:
  // hostVersion, when given, is reported to the module whatever the score
  // files ask for.
  ScoreRunner(sim::Host& host, std::string modulePath, std::optional<uint32_t> hostVersion)
      : host_(host),
        modulePath_(std::move(modulePath)),
        hostVersion_(hostVersion),
        session_(host) {}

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
  // A score file opened into the host's emptied document.
  struct Opened {
    std::unique_ptr<ScratchFolder> folder;
    std::unique_ptr<OpenedScore> score;
  };

  Opened OpenFile(const std::string& name, const std::string& bytes);
  // The module loaded with the version word the score asks for.
  void Ready(const OpenedScore& score);
  nlohmann::json AlertsSince(size_t known) const;

  sim::Host& host_;
  std::string modulePath_;
  std::optional<uint32_t> hostVersion_;
  HostSession session_;
  std::optional<ModuleCommands> commands_;
  uint32_t loadedVersion_ = 0;
};

}  // namespace hostprogram
