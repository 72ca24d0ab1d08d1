/*
 * Turns a command line into one job and one exit status. Run reads the options and either hands
 * over to the serve function or lets Dispatch choose the job; a ProgramError that a job lets
 * through ends in Run as an error line and the bad-input status. The jobs work on the one document
 * of the shared host, so a score has to be opened before passages are parsed against it, and the
 * results are saved from that same document after the command has answered. Finish settles the
 * status last, using the list of files that WriteResults put in place.
 */
#include "hostprogram/cli/HostProgram.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "hostprogram/cli/CommandListing.h"
#include "hostprogram/cli/Demo.h"
#include "hostprogram/cli/StaffTable.h"
#include "hostprogram/common/FileBatch.h"
#include "hostprogram/common/Interrupts.h"
#include "hostprogram/common/ListText.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/WholeFile.h"
#include "hostprogram/common/WordText.h"
#include "hostprogram/run/DocumentGrid.h"
#include "hostprogram/run/ScoreFileTypes.h"
#include "hostprogram/run/ScoreRun.h"
#include "hostprogram/session/ModuleLoader.h"

namespace hostprogram {

namespace {

// The version word of --host-version, read as a score file's is read.
uint32_t CommandLineVersion(const std::string& text) {
  const auto word = WordText::Read(text);
  if (!word) {
    throw ProgramError::OfOption("--host-version", text,
                                 "not a 32-bit version word (decimal or 0x hex)");
  }
  return *word;
}

// The error-code form of file_size does not throw, so a path that cannot be measured merely counts
// as small and shows no progress line.
bool IsLarge(const std::string& path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size >= HostProgram::kLargeScoreBytes;
}

// Where the entries of a passage's first measure end, on its staves: the
// latest end of an entry there.
int64_t FirstMeasureEnd(const sim::Document& document, const Passage& passage) {
  // Stays 0 when the measure has no entries on these staves, which CheckStart takes as nothing to
  // warn about. An entry at 2048 lasting 2048 gives 4096.
  int64_t end = 0;
  for (const uint16_t staff : passage.Staves(document)) {
    for (int16_t layer = 0; layer < document.MaxLayers(); ++layer) {
      const sim::CellAddress cell{staff, passage.firstMeasure, static_cast<uint16_t>(layer)};
      for (const sim::Entry& entry : document.Entries(cell)) {
        end = std::max<int64_t>(end, int64_t{entry.measurePosition} + entry.duration);
      }
    }
  }
  return end;
}

}  // namespace

int HostProgram::Run(int argc, const char* const* argv) {
  // Forgets the files of an earlier run of this object, which Finish would otherwise report as
  // written by this one.
  written_.clear();
  std::optional<Options> options;
  std::string help;
  try {
    options = CommandLine::Read(argc, argv, ScoreRun::DefaultModulePath(), help,
                                static_cast<bool>(serve_));
  } catch (const ProgramError& error) {
    Error(error.what());
    return kExitBadInput;
  }
  if (!options) {
    out_ << help;
    return Finish(kExitOk);
  }
  // Returns before interrupts are caught and past Finish, so serve's status is passed on as it is.
  // Read offers the subcommand when serve_ is set, which is what makes the call possible.
  if (options->serve) return serve_(*options->serve);
  if (catchesInterrupts_) Interrupts::Catch(errorsOnTerminal_);
  int status = kExitOk;
  try {
    status = Dispatch(*options);
  } catch (const ProgramError& error) {
    Error(error.what());
    status = kExitBadInput;
  }
  progress_.Clear();
  return Finish(status);
}

// The order of the tests decides which job wins when several options are set: version before list,
// and both before a score. The reset comes first because the host is borrowed and may have served
// an earlier run.
int HostProgram::Dispatch(const Options& options) {
  host_.Reset();
  if (options.version) return ShowVersion(options);
  if (options.list) return ListCommands(options);
  if (options.score.empty()) return RunDemo(options);
  return RunScore(options);
}

int HostProgram::ShowVersion(const Options& options) {
  // Printed before the module is loaded, so the program's own version is shown even when the
  // module fails to load.
  out_ << "tonvex-host " << ZT_PROGRAM_VERSION << "\n";
  ScoreRun run(host_, options.module, VersionOption(options));
  if (!Load(run, std::nullopt)) return kExitNoModule;
  const std::string version = ModuleLoader::FileVersion(options.module);
  out_ << "module " << options.module << ": "
       << (version.empty() ? "the file carries no version information" : "version " + version)
       << "; it answers the host's version word " << WordText::Hex(host_.Version()) << " with "
       << WordText::Hex(run.Session().VersionAnswer()) << "\n";
  return kExitOk;
}

int HostProgram::ListCommands(const Options& options) {
  ScoreRun run(host_, options.module, VersionOption(options));
  // The pattern commands are not looked up here, so a module that lacks one can still be listed.
  if (!Load(run, std::nullopt)) return kExitNoModule;
  CommandListing::Print(run.Session(), run.Listed(), out_);
  return kExitOk;
}

// The listing comes first, then the demo with the commands it lists.
int HostProgram::RunDemo(const Options& options) {
  ScoreRun run(host_, options.module, VersionOption(options));
  if (!Load(run, std::nullopt)) return kExitNoModule;
  CommandListing::Print(run.Session(), run.Listed(), out_);
  if (!FindCommands(run)) return kExitNoModule;
  return Demo(run, out_).Run() ? kExitOk : kExitRefused;
}

int HostProgram::RunScore(const Options& options) {
  // Made before the score is read, so a long read is not wasted on a bad path; the checks that
  // depend on the kind of score follow once it is open.
  if (options.output) CheckOutput(*options.output, options.score);
  progress_.Show(errorsOnTerminal_ && IsLarge(options.score));
  progress_.Step("reading " + options.score);
  const auto score = ScoreFileTypes::Open(options.score, host_.Doc());
  progress_.Clear();
  if (options.output) score->CheckOutputPath(*options.output);
  if (options.pictures) score->CheckPictures(*options.pictures);
  for (const auto& notice : options.summary ? score->BriefNotices() : score->Notices()) {
    out_ << notice << "\n";
  }
  if (options.listStaves) {
    out_ << StaffTable::Render(*score);
    return kExitOk;
  }
  return options.command.empty() ? ShowScore(options, *score) : RunCommand(options, *score);
}

// Parses and checks both passages before the module is loaded, so a mistake in them is reported
// without starting it. The destination comes after the source because it may take over the
// source's measures.
int HostProgram::RunCommand(const Options& options, const OpenedScore& score) {
  const PassageParser parser(score, host_.Doc());
  const Passage source = SourcePassage(options, parser, score);
  const Passage destination = DestinationPassage(options, parser, score, source);
  CheckStart("--source-start", options.sourceStart, source, score);
  CheckStart("--start", options.start, destination, score);
  ScoreRun run(host_, options.module, VersionOption(options));
  // The commands are looked up only when loading succeeded; whichever step fails has already shown
  // its reason.
  if (!Load(run, score.HostVersion()) || !FindCommands(run)) return kExitNoModule;
  PatternJob job(run, out_, progress_);
  job.ShowGrids(!options.summary);
  job.ShowAlerts(true);
  // value() relies on the command line having let through none but known command names; an empty
  // result would throw an exception that Run does not catch.
  const PatternCommand command = PatternCommands::Find(options.command).value();
  const PatternJob::Result result = job.Run(score, source, destination, command);
  ReportOutcome(PatternCommands::Name(command), result);
  // Leaves before WriteResults, so a refused command puts no file in place.
  if (result.Answer() == 0) return kExitRefused;
  WriteResults(options, score);
  return kExitOk;
}

// Loads no module and runs no command, so with an output or pictures given, what is written is the
// score as it was opened.
int HostProgram::ShowScore(const Options& options, const OpenedScore& score) {
  const sim::Document& document = host_.Doc();
  if (options.summary) {
    ShowSummary(score);
  } else {
    progress_.Step("writing the grid");
    // The grid is rendered whole into a string first, so that the progress line can be cleared
    // before its text appears.
    const std::string grid =
        DocumentGrid::Render(score, document, document.ScoreOrder(), 1, score.MeasureCount());
    progress_.Clear();
    out_ << grid;
  }
  WriteResults(options, score);
  return kExitOk;
}

void HostProgram::ShowSummary(const OpenedScore& score) const {
  std::vector<std::string> staves;
  for (const auto& staff : score.Staves()) staves.push_back(staff.label);
  size_t cells = 0;
  size_t entries = 0;
  host_.Doc().ForEachCell([&](const sim::CellAddress&, const std::vector<sim::Entry>& of) {
    ++cells;
    entries += of.size();
  });
  out_ << "staves: " << staves.size() << " (" << ListText::Join(staves) << ")\n"
       << "measures: " << score.MeasureLabel(1) << "-" << score.MeasureLabel(score.MeasureCount())
       << "\n"
       << "entries: " << entries << " in " << cells << " cells\n";
}

void HostProgram::WriteResults(const Options& options, const OpenedScore& score) {
  // Has to exist before the two writing steps: they are not handed the batch, yet its names and
  // its commit cover the files they write.
  FileBatch batch;
  if (options.output) {
    progress_.Step("writing " + *options.output);
    score.Save(host_.Doc(), *options.output);
  }
  std::vector<std::string> pictures;
  if (options.pictures) {
    progress_.Step("engraving the pictures");
    pictures = score.SavePictures(host_.Doc(), *options.pictures);
  }
  const std::vector<std::string> names = batch.Names();
  batch.Commit();
  progress_.Clear();
  // Set after the commit, from names taken before it. If the commit throws, written_ stays empty
  // and Finish does not claim files that were not put in place.
  written_ = names;
  for (const auto& file : pictures) out_ << "picture: " << file << "\n";
}

// The flush brings out a failure that buffering could still hide. With files written, the status
// stays and a warning names them; a run that had already failed keeps its status; a run that was
// otherwise fine ends with the bad-input status. The stream's state is cleared so that this
// failure does not carry over to a later run.
int HostProgram::Finish(int status) {
  out_.flush();
  if (out_) return status;
  out_.clear();
  if (!written_.empty()) {
    Warning("the standard output was closed before everything was shown; " +
            ListText::Join(written_) + " written");
    return status;
  }
  if (status != kExitOk) return status;
  Error("the standard output was closed before everything was shown");
  return kExitBadInput;
}

// The cases are tried from worst to mildest, and just the first that fits is reported: refused,
// nothing changed, some chords short of pitches. Each is followed by the plan's reasons; a command
// that did all its work returns early and prints nothing.
void HostProgram::ReportOutcome(const std::string& command,
                                const PatternJob::Result& result) const {
  const bool crowded = !result.plan.explanation.crowded.empty();
  if (result.Answer() == 0) {
    Error(command + " was not carried out; no output is written");
  } else if (result.outcome.changed.empty()) {
    Warning(command + " changed nothing");
  } else if (crowded) {
    Warning(command + " could not give every chord all its pitches");
  } else {
    return;
  }
  for (const auto& line : result.plan.why) err_ << "  " << line << "\n";
}

void HostProgram::Error(const std::string& message) const { err_ << "error: " << message << "\n"; }

void HostProgram::Warning(const std::string& message) const {
  err_ << "warning: " << message << "\n";
}

// given is in the user's units and serves the message, while the comparison uses the passage's
// converted position. With entries ending at 4096, a start at 4096 warns and one at 4095 does not.
// A start of 0 is passed over at once.
void HostProgram::CheckStart(const std::string& option, int32_t given, const Passage& passage,
                             const OpenedScore& score) const {
  if (given == 0) return;
  const int64_t end = FirstMeasureEnd(host_.Doc(), passage);
  if (end == 0 || passage.startPosition < end) return;
  Warning(option + " " + std::to_string(given) + ": past the end of measure " +
          score.MeasureLabel(passage.firstMeasure) + " (its entries end at " +
          std::to_string(score.UserLength(end)) + "), so the selection takes no entry there");
}

Passage HostProgram::SourcePassage(const Options& options, const PassageParser& parser,
                                   const OpenedScore& score) {
  Passage source;
  std::tie(source.firstStaff, source.lastStaff) = parser.Staves("--source", options.source);
  std::tie(source.firstMeasure, source.lastMeasure) =
      options.sourceMeasures.empty() ? PassageParser::Range{1, score.MeasureCount()}
                                     : parser.Measures("--source-measures", options.sourceMeasures);
  // Compares the numbers as typed, before they are converted to document positions, so that the
  // message can quote them.
  CheckOrder("--source-start", "--source-end", options.sourceStart, options.sourceEnd, source,
             score);
  source.startPosition = score.DocumentPosition(options.sourceStart);
  source.endPosition = score.DocumentPosition(options.sourceEnd);
  return source;
}

Passage HostProgram::DestinationPassage(const Options& options, const PassageParser& parser,
                                        const OpenedScore& score, const Passage& source) {
  Passage destination;
  std::tie(destination.firstStaff, destination.lastStaff) =
      parser.Staves("--staves", options.staves);
  // Without --measures the destination takes the source's range: a source of measures 3 to 4 gives
  // a destination of 3 to 4.
  std::tie(destination.firstMeasure, destination.lastMeasure) =
      options.measures.empty() ? PassageParser::Range{source.firstMeasure, source.lastMeasure}
                               : parser.Measures("--measures", options.measures);
  CheckOrder("--start", "--end", options.start, options.end, destination, score);
  destination.startPosition = score.DocumentPosition(options.start);
  destination.endPosition = score.DocumentPosition(options.end);
  return destination;
}

// The start counts within the first measure and the end within the last, so they can be compared
// only when these are the same. From 3000 to 1000 is accepted over measures 1 to 2 and refused
// within measure 1 alone; equal values pass.
void HostProgram::CheckOrder(const std::string& startOption, const std::string& endOption,
                             int32_t start, int32_t end, const Passage& passage,
                             const OpenedScore& score) {
  if (passage.firstMeasure != passage.lastMeasure || start <= end) return;
  throw ProgramError::OfOption(
      startOption, std::to_string(start),
      "starts after " + endOption + " " + std::to_string(end) + " in the one measure " +
          score.MeasureLabel(passage.firstMeasure) + ", so the selection holds no entry");
}

void HostProgram::CheckOutput(const std::string& output, const std::string& score) {
  WholeFile::CheckPlace(output);
  std::error_code error;
  // Compares the files themselves, not their paths. An output that does not exist yet makes this
  // false instead of throwing, since the error goes into the code.
  if (std::filesystem::equivalent(output, score, error)) {
    throw ProgramError(output, "names the score file " + score +
                                   " itself; the input is never written over: write the result "
                                   "to another file");
  }
}

// A load failure arrives as a returned text, not as an exception, so it is shown here and the
// callers turn false into the no-module status.
bool HostProgram::Load(ScoreRun& run, std::optional<uint32_t> fromScore) const {
  const auto problem = run.Load(run.VersionFor(fromScore));
  if (!problem) return true;
  Error(run.ModulePath() + ": the module cannot be loaded: " + *problem);
  return false;
}

// Commands() is called for its exception alone. Catching it here gives a missing command the
// no-module status; left to Run, it would end as bad input.
bool HostProgram::FindCommands(ScoreRun& run) const {
  try {
    run.Commands();
    return true;
  } catch (const ProgramError& error) {
    Error(error.what());
    return false;
  }
}

// Called while the ScoreRun is being built, so a malformed version word throws before the module
// is loaded.
std::optional<uint32_t> HostProgram::VersionOption(const Options& options) {
  if (!options.hostVersion) return std::nullopt;
  return CommandLineVersion(*options.hostVersion);
}

}  // namespace hostprogram
