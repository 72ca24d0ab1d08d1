/*
 * Checks that the tools for pictures are present, and turns a MusicXML text into an SVG and a PNG
 * by running two helper processes in turn. The text, the pictures and the helpers' log first go to
 * a scratch folder, and the second helper reads the SVG that the first one wrote. The caller's
 * paths are written to once both helpers have succeeded, and a helper's failure comes out as a
 * ProgramError that carries the end of the log.
 */
#include "hostprogram/engraving/VerovioPictures.h"

#include <cstdlib>
#include <sstream>
#include <system_error>
#include <vector>

#include "hostprogram/common/ChildProcess.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/common/WholeFile.h"
#include "hostprogram/engraving/StudioFolder.h"

namespace hostprogram {

namespace {

constexpr const char* kNode = "node";
constexpr const char* kConverter = "rsvg-convert";

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // A PATH that is not set reads as an empty one, so no program is found.
  std::stringstream directories(path == nullptr ? "" : path);
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    // With an error code, a directory that cannot be looked into counts as not holding the
    // program, where the other overload would throw.
    std::error_code error;
    if (!directory.empty() &&
        std::filesystem::is_regular_file(std::filesystem::path(directory) / program, error)) {
      return true;
    }
  }
  return false;
}

std::filesystem::path Engraver() {
  return std::filesystem::path(StudioFolder::Path()) / "engrave.mjs";
}

// Runs a helper with its output in log; throws with the log's end on
// failure.
void Run(const std::string& what, const std::vector<std::string>& command,
         const std::filesystem::path& log) {
  if (ChildProcess::Run(command, log) != 0) {
    std::string said = std::filesystem::exists(log) ? ScratchFolder::Read(log) : "";
    // Keeps the end of a long log, where the last messages are: of 1000 bytes, the first 400 give
    // way to "...".
    if (said.size() > 600) said = "..." + said.substr(said.size() - 600);
    throw ProgramError("", what + ": " + said);
  }
}

// Puts the picture in place whole, with the run's other files.
void Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  // A helper can exit with 0 and still leave no picture, so this is checked before the destination
  // is touched.
  if (!std::filesystem::is_regular_file(from, error)) {
    throw ProgramError(to.string(), "cannot be written: the helper made no picture");
  }
  WholeFile::Write(to.string(), [&](FileWriter& file) { file.Write(ScratchFolder::Read(from)); });
}

}  // namespace

void VerovioPictures::CheckAvailable() {
  for (const char* program : {kNode, kConverter}) {
    if (!OnPath(program)) {
      throw ProgramError("", std::string("pictures need ") + program +
                                 " on the PATH (bash scripts/setup.sh installs it)");
    }
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(Engraver(), error)) {
    throw ProgramError(
        "", "pictures need the studio's engraver, which is not at " + Engraver().string());
  }
}

void VerovioPictures::Render(const std::string& text, const std::filesystem::path& svg,
                             const std::filesystem::path& png) {
  const ScratchFolder scratch;
  const std::string score = scratch.Write("excerpt.musicxml", text);
  const auto picture = scratch.Path() / "excerpt.svg";
  const auto raster = scratch.Path() / "excerpt.png";
  const auto log = scratch.Path() / "log.txt";
  Run("Verovio could not engrave the excerpt",
      {kNode, Engraver().string(), score, picture.string()}, log);
  Run("rsvg-convert could not make a PNG of the excerpt",
      {kConverter, "--background-color=white", "--zoom=2", "-o", raster.string(), picture.string()},
      log);
  // Copying waits for both runs, so a failed PNG conversion leaves the SVG's destination as it was
  // too.
  Copy(picture, svg);
  Copy(raster, png);
}

}  // namespace hostprogram
