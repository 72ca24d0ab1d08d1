/*
 * Runs the program from command line to exit status. Run parses the options, and Dispatch resets
 * the host and chooses between listing the commands, the demo and a score. A score is loaded into
 * the host's own document, which the module's command then changes and from which the output and
 * pictures are saved. Input errors travel as ProgramError up to Run, while a module that cannot be
 * opened or lacks a command is reported where it is found and returned as a status.
 */
#include "hostprogram/program/HostProgram.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#include "hostprogram/ProgramError.h"
#include "hostprogram/common/WholeFile.h"
#include "hostprogram/common/WordText.h"
#include "hostprogram/program/CommandListing.h"
#include "hostprogram/program/Demo.h"
#include "hostprogram/program/DocumentGrid.h"
#include "hostprogram/program/ModuleCommands.h"
#include "hostprogram/program/OpenedScore.h"
#include "hostprogram/program/PassageParser.h"
#include "hostprogram/program/PatternJob.h"
#include "hostprogram/program/ScoreFileTypes.h"
#include "hostprogram/session/HostSession.h"
#include "hostprogram/session/ModuleLoader.h"

namespace hostprogram {

namespace {

constexpr const char* kModuleName = "zenktonvex64.fxt";

// A raw string, so the backslashes at the line ends are printed as shell continuations instead of
// joining the lines.
constexpr const char* kFooter = R"(
Examples:
  tonvex-host                    run the demo on the built-in score
  tonvex-host --list             list the module's commands
  tonvex-host --score song.json  show a score
  tonvex-host --score song.json --source Flute --source-measures 1-2 \
      --command merge --staves 2-4 --measures 1-2 --output merged.json
  tonvex-host --score chorale.musicxml --source Soprano --source-measures 1-2 \
      --command merge --staves Alto --output merged.musicxml --pictures merged

Staves are named by number or by name (case ignored), measures by number; a
range joins two names with '-' ("2-4", "Oboe-Bassoon"), staves in score
order. Positions count from the start of the measure, 1024 to a quarter note.
The score file format is described in the README.

MusicXML scores (.musicxml, .xml, .mxl) name staves by part id or part name,
with ":n" for staff n of a part of several staves ("P1:2", "Piano:2"), and
measures by the file's measure numbers ("0" for a pickup numbered so). The
output is the input file with only the changed chords rewritten. --pictures
engraves the changed measures with Verovio under Node; rsvg-convert makes
the PNGs.

Exit status: 0 done; 1 the command line, the score file or the output file
cannot be used; 2 the module cannot be loaded or lacks a command; 3 the
module refused the command (its alert says why). Only status 0 writes the
output file.)";

// Shows the module's alerts as the host's message box would, while the
// program runs.
class AlertPrinter {
 public:
  // The listener keeps a reference to out, so the stream must outlive this object.
  AlertPrinter(sim::Host& host, std::ostream& out) : host_(host) {
    host_.Alerts().SetListener(
        [&out](const sim::Alert& alert) { out << alert.title << ": " << alert.text << "\n"; });
  }
  // A copy would clear the listener when it is destroyed, silencing the alerts while the first
  // printer is still in use.
  AlertPrinter(const AlertPrinter&) = delete;
  AlertPrinter& operator=(const AlertPrinter&) = delete;
  // Clears the listener so that the host does not keep a callback into a stream that may be gone.
  ~AlertPrinter() { host_.Alerts().SetListener(nullptr); }

 private:
  sim::Host& host_;
};

// capture_default_str copies options.module into the help text at this point, so the default path
// must be in the options before this is called.
void AddModuleOptions(CLI::App& app, HostProgram::Options& options) {
  app.add_option("--module", options.module,
                 std::string("Path of the plug-in module; default: ") + kModuleName +
                     " beside this program, else the one the build made")
      ->capture_default_str()
      ->type_name("FILE")
      ->group("Module");
  app.add_option("--host-version", options.hostVersion,
                 "Version word the host reports to the module (decimal or 0x hex); default: the "
                 "score file's \"hostVersion\", else " +
                     WordText::Hex(sim::Host::kDefaultVersion))
      ->type_name("WORD")
      ->group("Module");
}

// Takes the --list option to rule out using it together with --score, and returns --score so that
// --command can require it in turn.
CLI::Option* AddScoreOptions(CLI::App& app, HostProgram::Options& options, CLI::Option* list) {
  auto* score = app.add_option("--score", options.score,
                               "Score file to load (" + ScoreFileTypes::KnownExtensions() +
                                   "); without it the program runs the demo on its built-in score")
                    ->excludes(list)
                    ->type_name("FILE")
                    ->group("Score");
  app.add_option("--output", options.output,
                 "Score file to write the result to (the same kind of file as --score), written "
                 "whole and only when everything worked")
      ->needs(score)
      ->type_name("FILE")
      ->group("Score");
  app.add_option("--pictures", options.pictures,
                 "Name prefix of SVG and PNG pictures of the changed measures before and after "
                 "the command (PREFIX-before.svg, .png, PREFIX-after.svg, .png), the changed "
                 "notes in colour; MusicXML scores")
      ->needs(score)
      ->type_name("PREFIX")
      ->group("Score");
  return score;
}

CLI::Option* AddCommandOption(CLI::App& app, HostProgram::Options& options, CLI::Option* score) {
  std::vector<std::string> names;
  // The accepted names come from the same table that RunCommand later searches, so a command added
  // there is offered here as well.
  for (const auto& [name, command] : PatternCommands::ByName()) names.push_back(name);
  return app.add_option("--command", options.command,
                        "The pattern command to run on the destination after SET SOURCE on the "
                        "source (case ignored)")
      ->check(CLI::IsMember(names, CLI::ignore_case))
      ->type_name("NAME")
      ->needs(score)
      ->group("Command");
}

// Adds --<prefix>start and --<prefix>end to a passage's group.
void AddPositions(CLI::App& app, const std::string& prefix, const std::string& what,
                  int32_t& start, int32_t& end, CLI::Option* passage) {
  // The prefix "source-" gives --source-start and --source-end, and an empty prefix gives --start
  // and --end. The range's own description is replaced so that the help says "0 or more" instead
  // of showing the upper bound.
  app.add_option("--" + prefix + "start", start,
                 "Position in the first measure where the " + what + " starts; default 0")
      ->check(CLI::Range(0, Passage::kMeasureEnd).description("0 or more"))
      ->type_name("POSITION")
      ->needs(passage)
      ->group(passage->get_group());
  app.add_option("--" + prefix + "end", end,
                 "Position in the last measure where the " + what +
                     " ends; default: the end of the measure")
      ->check(CLI::Range(0, Passage::kMeasureEnd).description("0 or more"))
      ->type_name("POSITION")
      ->needs(passage)
      ->group(passage->get_group());
}

CLI::Option* AddSourceOptions(CLI::App& app, HostProgram::Options& options) {
  auto* source = app.add_option("--source", options.source, "The source staff")
                     ->type_name("STAFF")
                     ->group("Source (selected for SET SOURCE)");
  app.add_option("--source-measures", options.sourceMeasures,
                 "The source's measures, such as 1-2; default: all")
      ->type_name("MEASURES")
      ->needs(source)
      ->group(source->get_group());
  // Start and end are tied to --source, so a position without a source staff is a command-line
  // error.
  AddPositions(app, "source-", "source", options.sourceStart, options.sourceEnd, source);
  return source;
}

CLI::Option* AddDestinationOptions(CLI::App& app, HostProgram::Options& options) {
  auto* staves = app.add_option("--staves", options.staves, "The destination staves, such as 2-4")
                     ->type_name("STAVES")
                     ->group("Destination (selected for the command)");
  app.add_option("--measures", options.measures, "The destination's measures; default: the source's")
      ->type_name("MEASURES")
      ->needs(staves)
      ->group(staves->get_group());
  AddPositions(app, "", "destination", options.start, options.end, staves);
  return staves;
}

// The order follows the dependencies: --score needs the --list option to exclude it, and --command
// needs --score. The links among command, source and staves can be made only once all three exist.
void AddOptions(CLI::App& app, HostProgram::Options& options) {
  AddModuleOptions(app, options);
  auto* list = app.add_flag("--list", options.list, "List the module's commands and stop")
                   ->group("Module");
  auto* score = AddScoreOptions(app, options, list);
  auto* command = AddCommandOption(app, options, score);
  auto* source = AddSourceOptions(app, options);
  auto* staves = AddDestinationOptions(app, options);
  // The three options require one another: "--score song.json --source Flute" alone is refused for
  // want of --command and --staves. RunCommand therefore finds both staff texts given whenever
  // there is a command.
  command->needs(source)->needs(staves);
  source->needs(command);
  staves->needs(command);
}

// The version word of --host-version, read as a score file's is read.
uint32_t CommandLineVersion(const std::string& text) {
  const auto word = WordText::Read(text);
  if (!word) {
    throw ProgramError::OfOption("--host-version", text,
                                 "not a 32-bit version word (decimal or 0x hex)");
  }
  return *word;
}

}  // namespace

int HostProgram::Run(int argc, const char* const* argv) {
  CLI::App app{
      "Simulated notation host: loads the plug-in module and runs its commands on a score, as "
      "the notation program does."};
  Options options;
  // Set before AddOptions, which captures it as the default shown in the help; --module overwrites
  // it during parsing.
  options.module = DefaultModulePath();
  AddOptions(app, options);
  app.footer(kFooter);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // A request for help also arrives as a ParseError, with status 0. The library's other codes
    // are folded into kExitBadInput so that they cannot be mistaken for this program's own
    // statuses.
    const int status = app.exit(error, out_, err_);
    return status == 0 ? kExitOk : kExitBadInput;
  }
  // Lives until Run returns, so alerts raised while a session opens or a command runs are printed
  // to the normal output.
  const AlertPrinter alerts(host_, out_);
  try {
    // ProgramError alone is caught here; an exception of another type passes on to the caller.
    return Dispatch(options);
  } catch (const ProgramError& error) {
    err_ << "error: " << error.what() << "\n";
    return kExitBadInput;
  }
}

std::string HostProgram::DefaultModulePath() {
  const std::string directory = ModuleLoader::ProgramDirectory();
  const std::filesystem::path beside = std::filesystem::path(directory) / kModuleName;
  // The check for an empty directory matters: without it the path would be relative and would
  // match a module in the working directory.
  if (!directory.empty() && std::filesystem::exists(beside)) return beside.string();
  return ZT_BUILT_MODULE_PATH;
}

// The host is cleared first because RunScore loads the score straight into its document. With
// neither --list nor --score the demo runs.
int HostProgram::Dispatch(const Options& options) {
  host_.Reset();
  if (options.list) return ListCommands(options);
  if (options.score.empty()) return RunDemo(options);
  return RunScore(options);
}

int HostProgram::ListCommands(const Options& options) {
  // Set before the session opens, so the module meets the chosen version from the start. There is
  // no score file here to supply one, hence nullopt.
  host_.SetVersion(HostVersion(options, std::nullopt));
  HostSession session(host_);
  if (!OpenSession(options, session)) return kExitNoModule;
  CommandListing::Print(session, out_);
  return kExitOk;
}

// The listing comes first, then the demo with the commands it lists.
int HostProgram::RunDemo(const Options& options) {
  host_.SetVersion(HostVersion(options, std::nullopt));
  HostSession session(host_);
  if (!OpenSession(options, session)) return kExitNoModule;
  // Print returns the commands it lists, so the module is not asked for them twice. A missing
  // command ends the run with the no-module status, before the demo starts.
  const auto commands = FindCommands(options, CommandListing::Print(session, out_));
  if (!commands) return kExitNoModule;
  return Demo(host_, session, *commands, out_).Run() ? kExitOk : kExitRefused;
}

// The output and picture destinations are checked before anything is run, so an unusable one is
// reported before the module is loaded. The score's notices come next, ahead of the grid or the
// command's own output.
int HostProgram::RunScore(const Options& options) {
  const auto score = ScoreFileTypes::Open(options.score, host_.Doc());
  if (!options.output.empty()) {
    score->CheckOutputPath(options.output);
    WholeFile::CheckPlace(options.output);
  }
  if (!options.pictures.empty()) score->CheckPictures(options.pictures);
  for (const auto& notice : score->Notices()) out_ << notice << "\n";
  return options.command.empty() ? ShowScore(options, *score) : RunCommand(options, *score);
}

int HostProgram::RunCommand(const Options& options, const OpenedScore& score) {
  // Both passages are worked out before the module is loaded, so a wrong staff name or measure
  // ends as bad input even when the module is missing too.
  const PassageParser parser(score, host_.Doc());
  const Passage source = SourcePassage(options, parser, score);
  const Passage destination = DestinationPassage(options, parser, score, source);
  // The score file's own version word counts here, unless --host-version overrides it.
  host_.SetVersion(HostVersion(options, score.HostVersion()));
  HostSession session(host_);
  if (!OpenSession(options, session)) return kExitNoModule;
  const auto commands = FindCommands(options, session.ListCommands());
  if (!commands) return kExitNoModule;
  PatternJob job(host_, session, *commands, out_);
  // The check on --command has already limited the name to the table, which is why the result is
  // unwrapped without a test.
  const PatternCommand command = PatternCommands::Find(options.command).value();
  // A result of 0 means the command was not carried out; returning here keeps the saving below
  // from running.
  if (job.Run(score, source, destination, command) == 0) {
    err_ << "error: " << PatternCommands::Name(command)
         << " was not carried out; no output is written\n";
    return kExitRefused;
  }
  // Saving reads the host's document, which now holds the command's result, and so must follow the
  // job.
  if (!options.output.empty()) score.Save(host_.Doc(), options.output);
  if (!options.pictures.empty()) {
    for (const auto& file : score.SavePictures(host_.Doc(), options.pictures)) {
      out_ << "picture: " << file << "\n";
    }
  }
  return kExitOk;
}

// Prints the whole score: the staves in score order, from measure 1 to the last. With --output and
// no --command, the document is saved just as it was loaded.
int HostProgram::ShowScore(const Options& options, const OpenedScore& score) {
  const sim::Document& document = host_.Doc();
  out_ << DocumentGrid::Render(score, document, document.ScoreOrder(), 1, score.MeasureCount());
  if (!options.output.empty()) score.Save(document, options.output);
  return kExitOk;
}

// Without --source-measures the source runs from measure 1 to the last. The score converts the
// positions from the command line's units into the document's, so a Passage holds document
// positions.
Passage HostProgram::SourcePassage(const Options& options, const PassageParser& parser,
                                   const OpenedScore& score) {
  Passage source;
  std::tie(source.firstStaff, source.lastStaff) = parser.Staves("--source", options.source);
  std::tie(source.firstMeasure, source.lastMeasure) =
      options.sourceMeasures.empty() ? PassageParser::Range{1, score.MeasureCount()}
                                     : parser.Measures("--source-measures", options.sourceMeasures);
  source.startPosition = score.DocumentPosition(options.sourceStart);
  source.endPosition = score.DocumentPosition(options.sourceEnd);
  return source;
}

// The source must be worked out first, since its measures are the default: "--source-measures 1-2"
// without --measures gives destination measures 1 to 2. Positions are not inherited; they come
// from --start and --end or their own defaults.
Passage HostProgram::DestinationPassage(const Options& options, const PassageParser& parser,
                                        const OpenedScore& score, const Passage& source) {
  Passage destination;
  std::tie(destination.firstStaff, destination.lastStaff) = parser.Staves("--staves", options.staves);
  std::tie(destination.firstMeasure, destination.lastMeasure) =
      options.measures.empty() ? PassageParser::Range{source.firstMeasure, source.lastMeasure}
                               : parser.Measures("--measures", options.measures);
  destination.startPosition = score.DocumentPosition(options.start);
  destination.endPosition = score.DocumentPosition(options.end);
  return destination;
}

// Prints the reason for a failure itself, so callers just return kExitNoModule.
bool HostProgram::OpenSession(const Options& options, HostSession& session) const {
  if (session.Open(options.module)) return true;
  err_ << "error: cannot open " << options.module << ": " << session.Error() << "\n";
  return false;
}

// The ProgramError is caught here because in Run it would end as bad input; an empty result lets
// the callers return kExitNoModule instead. Within adds the module's path to the message.
std::optional<ModuleCommands> HostProgram::FindCommands(
    const Options& options, const std::vector<sim::CommandInfo>& listed) const {
  try {
    return ModuleCommands(listed);
  } catch (const ProgramError& error) {
    err_ << "error: " << error.Within(options.module).what() << "\n";
    return std::nullopt;
  }
}

// The command line wins over the score file, and the file over the host's default. Throws
// ProgramError when the command line's word cannot be read, even if the file has a usable one.
uint32_t HostProgram::HostVersion(const Options& options, std::optional<uint32_t> fromFile) const {
  if (options.hostVersion) return CommandLineVersion(*options.hostVersion);
  return fromFile.value_or(sim::Host::kDefaultVersion);
}

}  // namespace hostprogram
