/*
 * Turns a MusicXML text into a cropped picture by running two command line programs in turn in a
 * scratch folder: the text is written there, converted to a .ly file, and that file is engraved.
 * Both runs use one log, which the second overwrites, so an error quotes the run that failed. The
 * destination is written last, so a failed run leaves it untouched.
 */
#include "hostprogram/musicxml/LilyPondPreview.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

#include "hostprogram/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/common/WholeFile.h"

namespace hostprogram {

namespace {

constexpr const char* kConverter = "musicxml2ly";
constexpr const char* kEngraver = "lilypond";

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path == nullptr ? "" : path);
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    std::error_code error;
    // Empty PATH elements are skipped. With the error code, a directory that cannot be examined
    // counts as a miss instead of throwing.
    if (!directory.empty() &&
        std::filesystem::is_regular_file(std::filesystem::path(directory) / program, error)) {
      return true;
    }
  }
  return false;
}

// A path in single quotes for the shell.
std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  // A quote closes the quoted text, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a command with its output in log; throws with the log's end on failure.
void Run(const std::string& command, const std::filesystem::path& log) {
  if (std::system((command + " >" + Quoted(log) + " 2>&1").c_str()) != 0) {
    std::string said = ScratchFolder::Read(log);
    if (said.size() > 600) said = "..." + said.substr(said.size() - 600);
    throw ProgramError("", "LilyPond could not engrave the excerpt: " + said);
  }
}

}  // namespace

bool LilyPondPreview::Available() { return OnPath(kConverter) && OnPath(kEngraver); }

void LilyPondPreview::Render(const std::string& text, const std::filesystem::path& png) {
  const ScratchFolder scratch;
  const auto base = scratch.Path() / "excerpt";
  scratch.Write("excerpt.musicxml", text);
  const auto log = scratch.Path() / "log.txt";
  Run(std::string(kConverter) + " --output=" + Quoted(base.string() + ".ly") + " " +
          Quoted(base.string() + ".musicxml"),
      log);
  Run(std::string(kEngraver) + " -dcrop -dno-print-pages --png -dresolution=110 -o " +
          Quoted(base) + " " + Quoted(base.string() + ".ly"),
      log);
  // With -dcrop the engraver names its picture after the base: excerpt.cropped.png.
  WholeFile::Write(png.string(), [&](const std::filesystem::path& temporary) {
    std::filesystem::copy_file(base.string() + ".cropped.png", temporary,
                               std::filesystem::copy_options::overwrite_existing);
  });
}

}  // namespace hostprogram
