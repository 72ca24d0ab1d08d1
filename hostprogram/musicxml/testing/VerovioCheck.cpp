/*
 * Engraves written scores and their inputs with Verovio and reports where a written score does
 * worse. Problems reads the pairs, gathers the distinct texts and has Engrave run one node process
 * for each, then compares the two results of every pair it could read. Texts and engravings share
 * their indexes, which is how a pair finds its results. File names in the scratch folder come from
 * those indexes too, so a second run with the same folder overwrites the first.
 */
#include "hostprogram/musicxml/testing/VerovioCheck.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/musicxml/ScoreFile.h"
#include "hostprogram/musicxml/testing/ProgramRuns.h"

namespace hostprogram {

namespace {

constexpr std::chrono::seconds kLimit(120);

// Trailing carriage returns and spaces are cut and empty lines dropped, so that line endings
// cannot make two equal messages differ.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// The messages of written that input does not give; a message that comes
// more often (one for each note of a kind) is no other problem.
std::vector<std::string> Added(const std::vector<std::string>& written,
                               const std::vector<std::string>& input) {
  // Sets remove repeats and also give the sorted ranges that set_difference requires.
  const std::set<std::string> before(input.begin(), input.end());
  const std::set<std::string> now(written.begin(), written.end());
  std::vector<std::string> added;
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  return added;
}

}  // namespace

VerovioCheck::VerovioCheck(std::filesystem::path engraver, std::filesystem::path scratch)
    : engraver_(std::move(engraver)), scratch_(std::move(scratch)) {}

std::vector<std::string> VerovioCheck::Problems(
    const std::vector<WrittenScores::Pair>& pairs) const {
  std::vector<std::string> problems;
  std::vector<std::string> texts;
  std::map<std::string, size_t> indexOf;
  std::vector<std::pair<size_t, size_t>> engraved;  // input's and output's texts per pair
  std::vector<std::string> names;
  for (const auto& pair : pairs) {
    try {
      std::string input = ScoreFile::Read(pair.input).Text();
      std::string output = ScoreFile::Read(pair.output).Text();
      // Gives a text its index, adding it only when new: for texts A, B and then A again the
      // indexes are 0, 1, 0. The map keeps its own copy as key, so the text can be moved
      // afterwards.
      const auto index = [&](std::string text) {
        const auto [at, fresh] = indexOf.try_emplace(text, texts.size());
        if (fresh) texts.push_back(std::move(text));
        return at->second;
      };
      engraved.emplace_back(index(std::move(input)), index(std::move(output)));
      // Names grow in step with engraved, and both files are read before either changes; a pair
      // that cannot be read leaves no entry in either.
      names.push_back(pair.name);
    } catch (const ProgramError& error) {
      problems.push_back(pair.name + ": " + error.what());
    }
  }
  const auto engravings = Engrave(texts);
  for (size_t i = 0; i < names.size(); ++i) {
    const Engraving& input = engravings[engraved[i].first];
    const Engraving& output = engravings[engraved[i].second];
    // Where the input fails as well, the failure is not the writer's, but new messages are still
    // compared below.
    if (!output.succeeded && input.succeeded) {
      problems.push_back(names[i] + ": Verovio could not engrave the written score (" +
                         output.outcome + "), though it engraves its input");
    }
    for (const auto& message : Added(output.messages, input.messages)) {
      problems.push_back(names[i] +
                         ": Verovio says of the written score, not of its input: " + message);
    }
  }
  return problems;
}

std::vector<VerovioCheck::Engraving> VerovioCheck::Engrave(
    const std::vector<std::string>& texts) const {
  std::vector<ProgramRuns::Command> commands;
  for (size_t i = 0; i < texts.size(); ++i) {
    const auto base = scratch_ / ("score-" + std::to_string(i));
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before node opens it.
    std::ofstream(base.string() + ".musicxml", std::ios::binary) << texts[i];
    commands.push_back(
        {{"node", engraver_.string(), base.string() + ".musicxml", base.string() + ".svg"},
         {},
         base.string() + ".log"});
  }
  const auto outcomes = ProgramRuns::RunAll(commands, kLimit);
  std::vector<Engraving> engravings;
  for (size_t i = 0; i < texts.size(); ++i) {
    engravings.push_back({outcomes[i].Succeeded(), outcomes[i].Text(),
                          LinesOf(ScratchFolder::Read(commands[i].log))});
  }
  return engravings;
}

}  // namespace hostprogram
