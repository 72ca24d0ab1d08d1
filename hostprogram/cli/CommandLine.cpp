/*
 * Turns the program's arguments into checked Options, a help text or a ProgramError. The options
 * are declared on a CLI11 parser that writes straight into a Texts object, and the parse is
 * followed by checks in a fixed order: leftover arguments, options that need or exclude each
 * other, pictures, the command's name, empty names and last the positions. The first check that
 * fails throws, so the user sees one problem at a time. A serve command line leaves this path
 * right after the parse and has its own, shorter checks. No score or module is opened here.
 */
#include "hostprogram/cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <vector>

#include "hostprogram/cli/ServeSubcommand.h"
#include "hostprogram/common/ListText.h"
#include "hostprogram/common/MusicXmlNames.h"
#include "hostprogram/common/PatternCommands.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/Suggestion.h"
#include "hostprogram/common/WordText.h"
#include "hostprogram/run/ScoreFileTypes.h"
#include "simhost/Host.h"

namespace hostprogram {

namespace {

constexpr const char* kExamples = R"text(
Examples:
  tonvex-host                    run the demo on the built-in score
  tonvex-host --list             list the module's commands
  tonvex-host --version          the program's and the module's version
  tonvex-host --score song.json  show a score
  tonvex-host --score song.json --list-staves   list every staff of a score
  tonvex-host --score song.json --source Flute --source-measures 1-2 \
      --command merge --staves 2-4 --measures 1-2 --output merged.json
)text";

// Has no blank line in front because it continues the list of kExamples directly. The other blocks
// start with a newline, which sets them apart in the footer.
constexpr const char* kMusicXmlExample =
    R"text(  tonvex-host --score chorale.musicxml --source Soprano --source-measures 1-2 \
      --command merge --staves Alto --output merged.musicxml --pictures merged
)text";

constexpr const char* kNaming = R"text(
Staves are named by number or by name (case ignored): a plain number is
always the staff with that number. Measures are named by number; a range
joins two names with '-' ("2-4", "Oboe-Bassoon"), staves in score order.
Positions count from the start of the measure, 1024 to a quarter note. The
score file format is described in the README.
)text";

constexpr const char* kMusicXml = R"text(
MusicXML scores (.musicxml, .xml, .mxl) name staves by part id or part name,
with ":n" for staff n of a part of several staves ("P1:2", "Piano:2"), the
staves of a part group by its name ("Horns in F"), and measures by the
file's measure numbers ("0" for a pickup numbered so). A staff is shown as
its number, name and part id ("3 Piano:2 (P2)"). The output is the input
file with only the changed chords rewritten. --pictures engraves the
changed measures with Verovio under Node; rsvg-convert makes the PNGs.
)text";

#ifndef ZT_WITH_MUSICXML
constexpr const char* kJsonOnly = R"text(
This build reads JSON scores (.json) only; MusicXML scores and their
pictures are read and made by the Linux build.
)text";
#endif

// Stands last in both footers, so it ends without a newline, unlike the blocks before it.
constexpr const char* kStatus = R"text(
Errors read "error: <file or option>: <place>: <problem>". Exit status: 0
done; 1 the command line, the score file or the output file cannot be used;
2 the module cannot be loaded or lacks a command; 3 the module refused the
command (its alert says why); 130, 143 or 129 interrupted (Ctrl+C, SIGTERM,
SIGHUP), every temporary file removed. Only status 0 writes the output
file.)text";

// The help's footer: the MusicXML examples and their paragraph where the
// build reads MusicXML, else that it reads JSON only.
std::string Footer() {
#ifdef ZT_WITH_MUSICXML
  return std::string(kExamples) + kMusicXmlExample + kNaming + kMusicXml + kStatus;
#else
  return std::string(kExamples) + kNaming + kJsonOnly + kStatus;
#endif
}

// The options as the parser reads them: positions as the texts given.
struct Texts {
  CommandLine::Options options;
  // The four positions stay text until the parse is over; an empty one means the option was not
  // given, and Position() then supplies the default.
  std::string sourceStart;
  std::string sourceEnd;
  std::string start;
  std::string end;
};

// An option that only makes sense together with another: its name, and the
// other's name and meaning.
struct Needs {
  const char* option;
  const char* other;
  const char* what;
};

// CheckNeeds walks the rows in order and reports the first one broken, so --pictures alone is told
// about --score before --command. The rows tie --command, --source and --staves together: giving
// one requires all three. Each name here must be registered with the parser, since CLI11's count()
// throws for an option it does not know.
constexpr Needs kNeeds[] = {
    {"--output", "--score", "the score file to load"},
    {"--pictures", "--score", "the score file to load"},
    {"--pictures", "--command", "the pattern command whose changes the pictures show"},
    {"--summary", "--score", "the score file to load"},
    {"--list-staves", "--score", "the score file whose staves to list"},
    {"--command", "--source", "the source staff"},
    {"--command", "--staves", "the destination staves"},
    {"--source", "--command", "the pattern command to run"},
    {"--staves", "--command", "the pattern command to run"},
    {"--source-measures", "--source", "the source staff"},
    {"--source-start", "--source", "the source staff"},
    {"--source-end", "--source", "the source staff"},
    {"--measures", "--staves", "the destination staves"},
    {"--start", "--staves", "the destination staves"},
    {"--end", "--staves", "the destination staves"},
};

// The parser keeps references into texts and fills them during the parse, so texts must outlive
// it. capture_default_str() copies the module path as it is now into the help, so the default has
// to be in place before this call.
void AddModuleOptions(CLI::App& app, Texts& texts) {
  app.add_option("--module", texts.options.module,
                 "Path of the plug-in module; default: zenktonvex64.fxt beside this program, "
                 "else the one the build made")
      ->capture_default_str()
      ->type_name("FILE")
      ->group("Module");
  app.add_option("--host-version", texts.options.hostVersion,
                 "Version word the host reports to the module (decimal or 0x hex); default: the "
                 "score file's \"hostVersion\", else " +
                     WordText::Hex(sim::Host::kDefaultVersion))
      ->type_name("WORD")
      ->group("Module");
  app.add_flag("--list", texts.options.list, "List the module's commands and stop")
      ->group("Module");
  app.add_flag("--version", texts.options.version, "Show the program's and the module's version")
      ->group("Module");
}

void AddScoreOptions(CLI::App& app, Texts& texts) {
  app.add_option("--score", texts.options.score,
                 "Score file to load (" + ScoreFileTypes::KnownExtensions() +
                     "); without it the program runs the demo on its built-in score")
      ->type_name("FILE")
      ->group("Score");
  app.add_option("--output", texts.options.output,
                 "Score file to write the result to (the same kind of file as --score), written "
                 "whole and only when everything worked")
      ->type_name("FILE")
      ->group("Score");
  // A build without MusicXML makes no pictures: the option is left out of
  // its help, and refused with the reason (see CheckPictures).
#ifdef ZT_WITH_MUSICXML
  const std::string pictures = "Score";
#else
  // CLI11 leaves an option with an empty group name out of the help but still parses it, so
  // CheckPictures can recognise it and explain.
  const std::string pictures;
#endif
  app.add_option("--pictures", texts.options.pictures,
                 "Name prefix of SVG and PNG pictures of the changed measures before and after "
                 "the command (PREFIX-before.svg, .png, PREFIX-after.svg, .png), the changed "
                 "notes in colour; MusicXML scores, with --command")
      ->type_name("PREFIX")
      ->group(pictures);
  app.add_flag("--summary", texts.options.summary,
               "Leave out the grids: show only what was selected, what changed and why, and "
               "what the score's reader has to tell in one short line each")
      ->group("Score");
  app.add_flag("--list-staves", texts.options.listStaves,
               "List every staff of the score (its number, part, name, transposition, clef, "
               "whether it is a percussion staff) and the named groups of staves, and stop")
      ->group("Score");
}

void AddPassageOptions(CLI::App& app, Texts& texts) {
  // CLI11 prints options with the same group text under one heading, so each group's options share
  // one string.
  const std::string source = "Source (selected for SET SOURCE)";
  const std::string destination = "Destination (selected for the command)";
  app.add_option("--command", texts.options.command,
                 "The pattern command to run on the destination after SET SOURCE on the source: "
                 "differences, merge or unisons (case ignored)")
      ->type_name("NAME")
      ->group("Command");
  app.add_option("--source", texts.options.source, "The source staff")
      ->type_name("STAFF")
      ->group(source);
  app.add_option("--source-measures", texts.options.sourceMeasures,
                 "The source's measures, such as 1-2; default: all")
      ->type_name("MEASURES")
      ->group(source);
  app.add_option("--source-start", texts.sourceStart,
                 "Position in the first measure where the source starts; default 0")
      ->type_name("POSITION")
      ->group(source);
  app.add_option("--source-end", texts.sourceEnd,
                 "Position in the last measure where the source ends; default: the end")
      ->type_name("POSITION")
      ->group(source);
  app.add_option("--staves", texts.options.staves, "The destination staves, such as 2-4")
      ->type_name("STAVES")
      ->group(destination);
  app.add_option("--measures", texts.options.measures,
                 "The destination's measures; default: the source's")
      ->type_name("MEASURES")
      ->group(destination);
  app.add_option("--start", texts.start,
                 "Position in the first measure where the destination starts; default 0")
      ->type_name("POSITION")
      ->group(destination);
  app.add_option("--end", texts.end,
                 "Position in the last measure where the destination ends; default: the end")
      ->type_name("POSITION")
      ->group(destination);
}

std::vector<std::string> OptionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    // CLI11 stores long names without their dashes; they are put back so that the names compare
    // with what the user typed.
    for (const auto& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

// Refuses the first argument that the parser left over when it looks like
// an option; the first that does not, or "".
std::string StrayArgument(const CLI::App& app) {
  // These are the arguments the parser kept because of allow_extras(). Only the first is reported,
  // as later ones are often just its value: "--scroe song.json" leaves both words over.
  const auto extras = app.remaining();
  if (extras.empty()) return "";
  const std::string& extra = extras.front();
  // A lone "-" is not taken for an option and is returned like any plain argument.
  if (extra.size() > 1 && extra[0] == '-') {
    // Cuts off an attached value, so "--scroe=song.json" is looked up and reported as "--scroe".
    const std::string name = extra.substr(0, extra.find('='));
    throw ProgramError(name, "no such option" + Suggestion::Phrase(name, OptionNames(app)) +
                                 " (--help lists them)");
  }
  return extra;
}

// The error of a parser exception, in the program's form. A wrong number
// of values is told from the arguments themselves: the first option that
// takes a value given twice, or given without one (last, or followed by
// another option). Any other error keeps the parser's words.
ProgramError Translated(const CLI::ParseError& error, const CLI::App& app, int argc,
                        const char* const* argv) {
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    std::vector<std::string> options;
    for (const CLI::Option* option : app.get_options()) {
      // Flags take no value, so they can neither lack one nor be the cause of this error.
      if (option->get_items_expected_min() == 0) continue;
      for (const auto& name : option->get_lnames()) options.push_back("--" + name);
    }
    std::vector<std::string> seen;
    for (int i = 1; i < argc; ++i) {
      const std::string argument = argv[i];
      const std::string name = argument.substr(0, argument.find('='));
      // Skips values, flags and unknown words; only options that take a value are followed.
      if (std::find(options.begin(), options.end(), name) == options.end()) continue;
      // The repeat is tested before the missing value, so "--score a.json --score" is reported as
      // given more than once.
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
        return ProgramError(name, "is given more than once");
      }
      seen.push_back(name);
      // A value is there when it is attached with '=', or when a next argument exists that does
      // not start with "--". So "--score --list" lacks a value, while "--start -5" has one, which
      // Position() refuses later.
      const bool valueFollows =
          name != argument || (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0);
      if (!valueFollows) return ProgramError(name, "needs a value");
    }
  }
  return ProgramError("", error.what());
}

// Asks only whether an option was on the command line, not what its value is. The rows of kNeeds
// come first, and the two exclusions below rely on them.
void CheckNeeds(const CLI::App& app) {
  for (const Needs& needs : kNeeds) {
    if (app.count(needs.option) != 0 && app.count(needs.other) == 0) {
      throw ProgramError(needs.option,
                         std::string("needs ") + needs.other + " (" + needs.what + ")");
    }
  }
  // These two names are enough: through kNeeds every other score or passage option leads to
  // --score or --command, so it cannot stand beside --list without one of them.
  for (const char* option : {"--score", "--command"}) {
    if (app.count("--list") != 0 && app.count(option) != 0) {
      throw ProgramError("--list", std::string("lists the module's commands only; leave out ") +
                                       option + " or --list");
    }
  }
  // --pictures and the source and destination options need --command, so they are excluded along
  // with it. --summary may stay.
  for (const char* option : {"--command", "--output"}) {
    if (app.count("--list-staves") != 0 && app.count(option) != 0) {
      throw ProgramError("--list-staves", std::string("lists the score's staves only; leave out ") +
                                              option + " or --list-staves");
    }
  }
}

// Pictures are engraved from MusicXML, which a build without its reader
// does not read.
void CheckPictures([[maybe_unused]] const CLI::App& app) {
#ifndef ZT_WITH_MUSICXML
  // Runs after CheckNeeds, so --pictures without --score or --command is first told what it needs,
  // even in a build that makes no pictures.
  if (app.count("--pictures") != 0) {
    throw ProgramError("--pictures", std::string("this build makes no pictures: they are made of "
                                                 "MusicXML scores (") +
                                         MusicXmlNames::kExtensions +
                                         "), which the Linux build reads");
  }
#endif
}

// Reads a position strictly: the whole text must be one decimal number. "2048" gives 2048, two
// quarter notes into the measure. "12x" stops before the end, "-5" is negative and "3000000000"
// overflows 32 bits, so all three are refused, as are a leading blank or '+'. Empty text yields
// absent.
int32_t Position(const std::string& option, const std::string& text, int32_t absent) {
  if (text.empty()) return absent;
  int32_t value = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  if (error != std::errc() || end != last || value < 0) {
    throw ProgramError::OfOption(option, text,
                                 "must be a whole number from 0 to " +
                                     std::to_string(Passage::kMeasureEnd) +
                                     " (1024 to a quarter note)");
  }
  return value;
}

void CheckCommand(const std::string& command) {
  // An empty name means that no command was asked for, which is valid: the program can also show a
  // score or list commands.
  if (command.empty() || PatternCommands::Find(command)) return;
  std::vector<std::string> names;
  for (const auto& [name, ignored] : PatternCommands::ByName()) names.push_back(name);
  throw ProgramError::OfOption("--command", command,
                               "no such command" + Suggestion::Phrase(command, names) +
                                   " (the commands: " + ListText::Join(names) + ")");
}

void CheckNames(const CommandLine::Options& options) {
  // output and pictures can be absent, which is fine; only a name that was given but is empty is
  // refused.
  if (options.output && options.output->empty()) {
    throw ProgramError::OfOption("--output", "\"\"", "the file name is empty");
  }
  if (options.pictures && options.pictures->empty()) {
    throw ProgramError::OfOption("--pictures", "\"\"", "the name prefix is empty");
  }
  // The module path has no absent state: it starts as the caller's default, so an empty default is
  // refused here too unless --module replaces it.
  if (options.module.empty()) {
    throw ProgramError::OfOption("--module", "\"\"", "the file name is empty");
  }
}

// The serve subcommand's options, alone on the command line after it.
CommandLine::Options Serving(int argc, const char* const* argv, const CLI::App& serve,
                             const ServeOptions& serveOptions) {
  // The parser also accepts serve after other options, as in "--list serve". Those options would
  // have no effect on serving, so the word must be the first argument.
  if (argc < 2 || std::string(argv[1]) != "serve") {
    throw ProgramError("serve",
                       "comes first, with its own options after it: tonvex-host serve "
                       "[OPTIONS] [SCORE]");
  }
  // An unknown option throws inside StrayArgument with a suggestion from serve's own options; a
  // plain word that comes back is one score file too many.
  if (const std::string stray = StrayArgument(serve); !stray.empty()) {
    throw ProgramError(stray, "one score file at most: tonvex-host serve [OPTIONS] [SCORE]");
  }
  // Starts from fresh Options, so everything that serving needs, the module path included, is in
  // the serve member.
  CommandLine::Options options;
  options.serve = serveOptions;
  return options;
}

}  // namespace

// Returns the options, or nullopt with help filled in when the user asked for help; every other
// outcome is a ProgramError. When serves is false the subcommand is not registered, and the word
// "serve" is refused as an argument without an option.
std::optional<CommandLine::Options> CommandLine::Read(int argc, const char* const* argv,
                                                      const std::string& defaultModule,
                                                      std::string& help, bool serves) {
  CLI::App app{
      "Simulated notation host: loads the plug-in module and runs its commands on a score, as "
      "the notation program does."};
  Texts texts;
  texts.options.module = defaultModule;
  AddModuleOptions(app, texts);
  AddScoreOptions(app, texts);
  AddPassageOptions(app, texts);
  app.footer(Footer());
  // Keeps unknown arguments instead of letting the parser refuse them, so StrayArgument can
  // suggest a similar name. A CLI11 subcommand inherits this setting when it is created, so it
  // must come before AddTo.
  app.allow_extras();
  ServeOptions serveOptions;
  serveOptions.module = defaultModule;
  CLI::App* serve = serves ? ServeSubcommand::AddTo(app, serveOptions) : nullptr;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    help = serve != nullptr && serve->parsed() ? serve->help() : app.help();
    return std::nullopt;
  } catch (const CLI::ParseError& error) {
    throw Translated(error, app, argc, argv);
  }
  // The checks below concern the main options only, so serve must branch off before them.
  if (serve != nullptr && serve->parsed()) return Serving(argc, argv, *serve, serveOptions);
  // Comes before CheckNeeds so that a misspelling is named as such: "--scroe a.json --output
  // b.json" reports --scroe, not that --output needs --score.
  if (const std::string stray = StrayArgument(app); !stray.empty()) {
    throw ProgramError(stray,
                       "an argument without an option; every value follows its option, such as "
                       "--score " +
                           stray);
  }
  CheckNeeds(app);
  CheckPictures(app);
  CheckCommand(texts.options.command);
  CheckNames(texts.options);
  Options options = texts.options;
  // Without position options the passage runs from 0 in its first measure to kMeasureEnd in its
  // last, which means whole measures.
  options.sourceStart = Position("--source-start", texts.sourceStart, 0);
  options.sourceEnd = Position("--source-end", texts.sourceEnd, Passage::kMeasureEnd);
  options.start = Position("--start", texts.start, 0);
  options.end = Position("--end", texts.end, Passage::kMeasureEnd);
  return options;
}

}  // namespace hostprogram
