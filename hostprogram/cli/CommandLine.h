// The host program's command line: its options and their help, read into
// what the program is asked to do. Every problem with it is a ProgramError
// of the program's one form, "<option> <value>: <problem>", with a
// suggestion where a name is misspelt: an unknown option, a command name, a
// value that is no number, an option that needs another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hostprogram/common/ServeOptions.h"
#include "hostprogram/run/Passage.h"

namespace hostprogram {

// Reading the command line.
class CommandLine {
 public:
  // What the command line asks for.
  struct Options {
    std::string module;
    std::optional<std::string> hostVersion;
    bool list = false;
    bool version = false;
    bool summary = false;
    bool listStaves = false;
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
    std::optional<std::string> output;
    std::optional<std::string> pictures;
    // `serve`: the studio, with its own options and nothing else.
    std::optional<ServeOptions> serve;
  };

  // The options of argv, the module defaulting to defaultModule; none, with
  // help set to the help text, when --help was asked for. Throws a
  // ProgramError for anything the program cannot use. With serves, the
  // command line has the serve subcommand, which comes first.
  static std::optional<Options> Read(int argc, const char* const* argv,
                                     const std::string& defaultModule, std::string& help,
                                     bool serves = false);
};

}  // namespace hostprogram
