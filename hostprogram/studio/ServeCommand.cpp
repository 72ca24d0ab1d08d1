/*
 * Turns the arguments of serve into a running studio and an exit status. Run parses them and hands
 * the options to Serve, which reads the page files, loads the module, opens the starting score and
 * then blocks in the server. Errors travel as ProgramError: a failed module start is caught in
 * Serve and gets its own status, and the others reach Run.
 */
#include "hostprogram/studio/ServeCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#include "hostprogram/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/common/WordText.h"
#include "hostprogram/engraving/StudioFolder.h"
#include "hostprogram/program/HostProgram.h"
#include "hostprogram/studio/PageFiles.h"
#include "hostprogram/studio/ScoreRunner.h"
#include "hostprogram/studio/StudioApi.h"
#include "hostprogram/studio/StudioServer.h"

namespace hostprogram {

namespace {

// The parser writes into options by reference, so they must live until parsing is done.
// capture_default_str records the value held at this moment, so defaults must be filled in
// beforehand.
void AddOptions(CLI::App& app, ServeCommand::Options& options) {
  app.add_option("--port", options.port, "Port to listen on; default: a free one")->type_name("N");
  app.add_option("--address", options.address,
                 "Address to listen on; only the loopback address unless this says otherwise")
      ->capture_default_str()
      ->type_name("ADDRESS");
  app.add_option("--module", options.module, "Path of the plug-in module")
      ->capture_default_str()
      ->type_name("FILE");
  app.add_option("--host-version", options.hostVersion,
                 "Version word the host reports to the module; default: the score file's, else " +
                     WordText::Hex(sim::Host::kDefaultVersion))
      ->type_name("WORD");
  app.add_option("score", options.score, "Score file that is open when the page loads")
      ->type_name("SCORE");
}

// An absent option gives no version, which leaves the choice to the score; text that cannot be
// read as a word is an error, not a fallback.
std::optional<uint32_t> VersionOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const auto word = WordText::Read(*text);
  if (!word) {
    throw ProgramError::OfOption("--host-version", *text,
                                 "not a 32-bit version word (decimal or 0x hex)");
  }
  return word;
}

// The score named at start, opened as a page opens it; its errors name the
// file as the command line gave it.
std::optional<StudioTab> StartTab(ScoreRunner& runner, const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw ProgramError(path, "cannot read the file");
  }
  const std::string name = std::filesystem::path(path).filename().string();
  try {
    return runner.Open(name, ScratchFolder::Read(path));
  } catch (const ProgramError& failure) {
    const std::string message = failure.what();
    // The runner knows only the bare name, so its prefix is swapped for the full path: for
    // scores/a.json, "a.json: bad" loses its first eight characters and is thrown again for
    // scores/a.json with "bad". A message without that prefix passes on unchanged.
    if (message.rfind(name + ": ", 0) != 0) throw;
    throw ProgramError(path, message.substr(name.size() + 2));
  }
}

}  // namespace

int ServeCommand::Run(int argc, const char* const* argv) {
  CLI::App app{
      "The studio: a local web page on which the module's commands run on an engraved score.",
      "tonvex-host serve"};
  Options options;
  options.module = HostProgram::DefaultModulePath();
  AddOptions(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also reports a request for help as a ParseError, with exit code 0. Its other codes are
    // folded into the program's one status for bad input.
    return app.exit(error, out_, err_) == 0 ? HostProgram::kExitOk : HostProgram::kExitBadInput;
  }
  try {
    return Serve(options);
  } catch (const ProgramError& error) {
    err_ << "error: " << error.what() << "\n";
    return HostProgram::kExitBadInput;
  }
}

int ServeCommand::Serve(const Options& options) {
  // Page files and the version word are checked before the module is loaded, so an error in either
  // ends with the bad input status, whatever the module's condition.
  const PageFiles files(StudioFolder::Path());
  ScoreRunner runner(host_, options.module, VersionOf(options.hostVersion));
  try {
    runner.Start();
  } catch (const ProgramError& error) {
    err_ << "error: " << error.what() << "\n";
    return HostProgram::kExitNoModule;
  }
  // The score is opened only after Start has succeeded, because the runner sets the loaded version
  // on the host while opening. Runner, files and api are locals that last until the server
  // returns.
  StudioApi api(runner, StartTab(runner, options.score));
  const bool served = StudioServer(files, api).Serve(options.address, options.port, out_, err_);
  return served ? HostProgram::kExitOk : HostProgram::kExitBadInput;
}

}  // namespace hostprogram
