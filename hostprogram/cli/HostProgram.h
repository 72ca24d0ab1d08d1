// The host program (tonvex-host; FINALE.EXE on Windows): it loads the plug-in
// module and drives it as the notation program does. It reads its command
// line and does one of six jobs: show its and the module's version
// (--version), list the module's commands (--list), run the demo on the
// built-in score (no --score), show a score file (--score alone), list its
// staves (--list-staves), or run SET SOURCE and a pattern command on a
// score file and write the result (--score with --command, --output). What
// the score's reader has to tell (a transposing part, notes left out) is
// shown once, as the score opens, one short line each with --summary.
//
// Nothing is written unless everything worked: a command line or score file
// that cannot be used, a module that cannot be loaded, a command the module
// refuses, or pictures that cannot be made stop the program before any
// output file is put in place; the files a run writes are put in place
// together at its end. A standard output that closes early (the grid piped
// into head) does not keep the output file from being written; a run whose
// only result is its standard output fails when that cannot be written.
// Every error is one line "error: <file or option>: <place>: <problem>".
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hostprogram/cli/CommandLine.h"
#include "hostprogram/common/ExitStatus.h"
#include "hostprogram/common/PatternCommands.h"
#include "hostprogram/common/ServeOptions.h"
#include "hostprogram/run/OpenedScore.h"
#include "hostprogram/run/Passage.h"
#include "hostprogram/run/PassageParser.h"
#include "hostprogram/run/PatternJob.h"
#include "hostprogram/run/Progress.h"
#include "hostprogram/run/ScoreRun.h"
#include "simhost/Host.h"

namespace hostprogram {

// One run of the host program with its own output streams.
class HostProgram {
 public:
  static constexpr int kExitOk = ExitStatus::kOk;
  static constexpr int kExitBadInput = ExitStatus::kBadInput;
  static constexpr int kExitNoModule = ExitStatus::kNoModule;
  static constexpr int kExitRefused = ExitStatus::kRefused;
  // Score files from this size on show a progress line on a terminal.
  static constexpr uintmax_t kLargeScoreBytes = 1 << 20;

  using Options = CommandLine::Options;

  HostProgram(sim::Host& host, std::ostream& out, std::ostream& err)
      : host_(host), out_(out), err_(err), progress_(out, err) {}

  // Whether standard error is a terminal, where a large score's run shows
  // its progress.
  void ErrorsOnTerminal(bool terminal) { errorsOnTerminal_ = terminal; }

  // Where the studio is built: runs `serve` with its options and gives its
  // exit status. Without it the command line has no serve subcommand.
  using Serve = std::function<int(const ServeOptions& options)>;
  void Serves(Serve serve) { serve_ = std::move(serve); }

  // Makes every run but serve catch the interrupts (see Interrupts) once
  // its command line is read; for the program's own process, not for runs
  // inside another program.
  void CatchInterrupts() { catchesInterrupts_ = true; }

  // The program's exit status.
  int Run(int argc, const char* const* argv);

 private:
  int Dispatch(const Options& options);
  int ShowVersion(const Options& options);
  int ListCommands(const Options& options);
  int RunDemo(const Options& options);
  int RunScore(const Options& options);
  int RunCommand(const Options& options, const OpenedScore& score);
  int ShowScore(const Options& options, const OpenedScore& score);
  void ShowSummary(const OpenedScore& score) const;
  // Writes the output file and the pictures, put in place together.
  void WriteResults(const Options& options, const OpenedScore& score);
  // The status once the job is done: a standard output that could not take
  // everything fails a run that wrote no file.
  int Finish(int status);
  void ReportOutcome(const std::string& command, const PatternJob::Result& result) const;
  void Error(const std::string& message) const;
  void Warning(const std::string& message) const;
  // Warns of a passage that takes no entry of its first measure.
  void CheckStart(const std::string& option, int32_t given, const Passage& passage,
                  const OpenedScore& score) const;
  static Passage SourcePassage(const Options& options, const PassageParser& parser,
                               const OpenedScore& score);
  static Passage DestinationPassage(const Options& options, const PassageParser& parser,
                                    const OpenedScore& score, const Passage& source);
  // Throws when a passage of one measure starts after it ends.
  static void CheckOrder(const std::string& startOption, const std::string& endOption,
                         int32_t start, int32_t end, const Passage& passage,
                         const OpenedScore& score);
  // Throws when no file can be written at output, or when output is the
  // score file itself under whatever name (a link, another spelling of its
  // path, a hard link: the same file on the same device), before anything
  // is read.
  static void CheckOutput(const std::string& output, const std::string& score);
  // false, with the reason shown, when the module cannot be loaded with
  // the version word of the command line, else of the score file.
  bool Load(ScoreRun& run, std::optional<uint32_t> fromScore) const;
  // false, with the reason shown, when the module lacks one of the commands.
  bool FindCommands(ScoreRun& run) const;
  // The version word of --host-version, if given.
  static std::optional<uint32_t> VersionOption(const Options& options);

  sim::Host& host_;
  std::ostream& out_;
  std::ostream& err_;
  Progress progress_;
  bool errorsOnTerminal_ = false;
  bool catchesInterrupts_ = false;
  Serve serve_;
  std::vector<std::string> written_;
};

}  // namespace hostprogram
