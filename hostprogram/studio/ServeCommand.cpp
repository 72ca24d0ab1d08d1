/*
 * Starts the studio and turns its failures into exit statuses. Serve reads the page files, loads
 * the module, opens the score named at start and then hands control to the server, in that order,
 * so the first thing that fails is the one reported. Run catches the ProgramErrors that Serve lets
 * through.
 */
#include "hostprogram/studio/ServeCommand.h"

#include <filesystem>

#include "hostprogram/common/ExitStatus.h"
#include "hostprogram/common/InputFile.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/common/WordText.h"
#include "hostprogram/engraving/StudioFolder.h"
#include "hostprogram/studio/PageFiles.h"
#include "hostprogram/studio/ScoreRunner.h"
#include "hostprogram/studio/StudioApi.h"
#include "hostprogram/studio/StudioServer.h"

namespace hostprogram {

namespace {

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
    return runner.Open(name, InputFile::Read(path));
  } catch (const ProgramError& failure) {
    const std::string message = failure.what();
    // The runner knows the file by its bare name, so for "scores/a.xml" a message "a.xml: reason"
    // becomes the full path with "reason"; the 2 skips the colon and space. A message that starts
    // otherwise is passed on unchanged.
    if (message.rfind(name + ": ", 0) != 0) throw;
    throw ProgramError(path, message.substr(name.size() + 2));
  }
}

}  // namespace

int ServeCommand::Run(const ServeOptions& options) {
  try {
    return Serve(options);
  } catch (const ProgramError& error) {
    err_ << "error: " << error.what() << "\n";
    return ExitStatus::kBadInput;
  }
}

int ServeCommand::Serve(const ServeOptions& options) {
  const PageFiles files(StudioFolder::Path());
  ScoreRunner runner(host_, options.module, VersionOf(options.hostVersion));
  // Caught here and not in Run, so that a module that cannot be used gives kNoModule. The version
  // option is read above, outside this block, so a bad one counts as bad input.
  try {
    runner.Start();
  } catch (const ProgramError& error) {
    err_ << "error: " << error.what() << "\n";
    return ExitStatus::kNoModule;
  }
  StudioApi api(runner, StartTab(runner, options.score));
  // The server works through files, api and runner, locals of this method, so they must be
  // declared before it and stay alive while it serves.
  const bool served = StudioServer(files, api).Serve(options.address, options.port, out_, err_);
  return served ? ExitStatus::kOk : ExitStatus::kBadInput;
}

}  // namespace hostprogram
