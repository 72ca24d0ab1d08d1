#include "hostprogram/studio/PageFiles.h"

#include <filesystem>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"

namespace hostprogram {

namespace {

// The HTTP library compresses a body of a text/ type (and of a few other
// types it names exactly) for a client that accepts it, with brotli at its
// slowest setting, which takes many seconds for Verovio's module of several
// megabytes; scripts go as application/javascript with their charset, which
// it sends as they are.
std::string ContentType(const std::string& name) {
  const std::string extension = std::filesystem::path(name).extension().string();
  if (extension == ".html") return "text/html; charset=utf-8";
  if (extension == ".css") return "text/css; charset=utf-8";
  return "application/javascript; charset=utf-8";
}

}  // namespace

const std::map<std::string, std::string>& PageFiles::Names() {
  static const std::map<std::string, std::string> names = {
      {"/", "index.html"},
      {"/studio.css", "studio.css"},
      {"/studio.js", "studio.js"},
      {"/score-view.js", "score-view.js"},
      {"/auto-scroll.js", "auto-scroll.js"},
      {"/engraving-map.js", "engraving-map.js"},
      {"/engraver.js", "engraver.js"},
      {"/engraver-worker.js", "engraver-worker.js"},
      {"/score-pieces.js", "score-pieces.js"},
      {"/midi-file.js", "midi-file.js"},
      {"/staff-labels.js", "staff-labels.js"},
      {"/passage-text.js", "passage-text.js"},
      {"/performance.js", "performance.js"},
      {"/player.js", "player.js"},
      {"/selection.js", "selection.js"},
      {"/tinysynth/webaudio-tinysynth.js", "tinysynth/webaudio-tinysynth.js"},
      {"/verovio/verovio.mjs", "verovio/verovio.mjs"},
      {"/verovio/verovio-module.mjs", "verovio/verovio-module.mjs"}};
  return names;
}

PageFiles::PageFiles(const std::string& folder) {
  for (const auto& [urlPath, name] : Names()) {
    const auto path = std::filesystem::path(folder) / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
      throw ProgramError(path.string(),
                         "the studio's page file is missing (build the tonvex-host target)");
    }
    files_[urlPath] = {ContentType(name), ScratchFolder::Read(path)};
  }
}

const PageFiles::File* PageFiles::Find(const std::string& urlPath) const {
  const auto found = files_.find(urlPath);
  return found == files_.end() ? nullptr : &found->second;
}

}  // namespace hostprogram
