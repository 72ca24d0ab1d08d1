// The host program (tonvex-host; FINALE.EXE on Windows): it loads the plug-in
// module and drives it as the notation program does. It reads its command
// line and does one of four jobs: list the module's commands (--list), run
// the demo on the built-in score (no --score), show a score file (--score
// alone), or run SET SOURCE and a pattern command on a score file and write
// the result (--score with --command, --output).
//
// Nothing is written unless everything worked: a command line or score file
// that cannot be used, a module that cannot be loaded, or a command the
// module refuses stops the program before any output file is written.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "hostprogram/program/ModuleCommands.h"
#include "hostprogram/program/OpenedScore.h"
#include "hostprogram/program/Passage.h"
#include "hostprogram/program/PassageParser.h"
#include "hostprogram/program/PatternCommands.h"
#include "hostprogram/session/HostSession.h"
#include "simhost/CommandInfo.h"
#include "simhost/Host.h"

namespace hostprogram {

// One run of the host program with its own output streams.
class HostProgram {
 public:
  static constexpr int kExitOk = 0;
  // The command line, the score file or the output file cannot be used.
  static constexpr int kExitBadInput = 1;
  // The module cannot be loaded or lacks one of its commands.
  static constexpr int kExitNoModule = 2;
  // The module refused the command (its alert says why) or the demo did
  // not go as a working module makes it go.
  static constexpr int kExitRefused = 3;

  // What the command line asks for.
  struct Options {
    std::string module;
    std::optional<std::string> hostVersion;
    bool list = false;
    std::string score;
    std::string command;  // a name of PatternCommands::ByName(), or empty
    std::string source;
    std::string sourceMeasures;
    int32_t sourceStart = 0;
    int32_t sourceEnd = Passage::kMeasureEnd;
    std::string staves;
    std::string measures;
    int32_t start = 0;
    int32_t end = Passage::kMeasureEnd;
    std::string output;
    std::string pictures;
  };

  HostProgram(sim::Host& host, std::ostream& out, std::ostream& err)
      : host_(host), out_(out), err_(err) {}

  // The program's exit status.
  int Run(int argc, const char* const* argv);

  // The module beside the program, else the one the build made.
  static std::string DefaultModulePath();

 private:
  int Dispatch(const Options& options);
  int ListCommands(const Options& options);
  int RunDemo(const Options& options);
  int RunScore(const Options& options);
  int RunCommand(const Options& options, const OpenedScore& score);
  int ShowScore(const Options& options, const OpenedScore& score);
  static Passage SourcePassage(const Options& options, const PassageParser& parser,
                               const OpenedScore& score);
  static Passage DestinationPassage(const Options& options, const PassageParser& parser,
                                    const OpenedScore& score, const Passage& source);
  // false, with the reason shown, when the module cannot be loaded.
  bool OpenSession(const Options& options, HostSession& session) const;
  // None, with the reason shown, when the module lacks one of the commands.
  std::optional<ModuleCommands> FindCommands(const Options& options,
                                             const std::vector<sim::CommandInfo>& listed) const;
  uint32_t HostVersion(const Options& options, std::optional<uint32_t> fromFile) const;

  sim::Host& host_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace hostprogram
