// written_scores_check verovio FOLDER ENGRAVER
// written_scores_check musescore FOLDER
// The second readers of the scores that the MusicXML tests wrote into
// FOLDER (WrittenScores): Verovio under Node through the studio's
// engraver, or MuseScore 3, found on the PATH. Prints each problem on a
// line of its own and "N passed, N failed" over the written scores; exit
// status 0 when every one reads as well as its input, 1 otherwise.
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>

#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/musicxml/testing/MuseScoreCheck.h"
#include "hostprogram/musicxml/testing/ProgramRuns.h"
#include "hostprogram/musicxml/testing/VerovioCheck.h"

namespace {

using hostprogram::ProgramRuns;

// The first of the programs that is on the PATH; throws naming them all.
std::filesystem::path Program(const std::vector<std::string>& names) {
  for (const auto& name : names) {
    if (auto path = ProgramRuns::OnPath(name); !path.empty()) return path;
  }
  std::string list;
  for (const auto& name : names) list += (list.empty() ? "" : " or ") + name;
  throw std::runtime_error(list + " is not on the PATH (bash scripts/setup.sh installs it)");
}

std::vector<std::string> Problems(const std::string& reader, const std::filesystem::path& folder,
                                  const std::vector<std::string>& more) {
  const auto pairs = hostprogram::WrittenScores::In(folder);
  if (pairs.empty()) {
    throw std::runtime_error(folder.string() +
                             " holds no written scores: the tests that write them have not run");
  }
  const hostprogram::ScratchFolder scratch;
  if (reader == "verovio" && more.size() == 1) {
    Program({"node"});
    if (!std::filesystem::is_regular_file(more[0])) {
      throw std::runtime_error("the engraver " + more[0] +
                               " is not there (the build lays it out with the studio)");
    }
    return hostprogram::VerovioCheck(more[0], scratch.Path()).Problems(pairs);
  }
  if (reader == "musescore" && more.empty()) {
    return hostprogram::MuseScoreCheck(Program({"mscore3", "musescore3"}), scratch.Path())
        .Problems(pairs);
  }
  throw std::runtime_error(
      "usage: written_scores_check verovio FOLDER ENGRAVER | musescore FOLDER");
}

// The written scores that a problem names.
size_t FailedScores(const std::vector<std::string>& problems) {
  std::set<std::string> names;
  for (const auto& problem : problems) names.insert(problem.substr(0, problem.find(": ")));
  return names.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: written_scores_check verovio FOLDER ENGRAVER | musescore FOLDER\n";
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[2];
    const auto problems =
        Problems(argv[1], folder, std::vector<std::string>(argv + 3, argv + argc));
    for (const auto& problem : problems) std::cout << problem << "\n";
    const size_t failed = FailedScores(problems);
    const size_t all = hostprogram::WrittenScores::In(folder).size();
    std::cout << (all - failed) << " passed, " << failed << " failed\n";
    return problems.empty() ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << "\n";
    return 2;
  }
}
