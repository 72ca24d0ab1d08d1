/*
 * Gathers the score files of many tests in one folder and later finds them again as pairs. Collect
 * and In are tied together only by the file names, in which a marker before the extension tells
 * input from output.
 */
#include "hostprogram/musicxml/testing/WrittenScores.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace hostprogram {

namespace {

constexpr const char* kInput = ".input";
constexpr const char* kOutput = ".output";

}  // namespace

void WrittenScores::Collect(const std::string& name, const std::filesystem::path& input,
                            const std::filesystem::path& output) {
  const char* folder = std::getenv(kFolderVariable);
  if (folder == nullptr || *folder == '\0') return;
  const std::filesystem::path into(folder);
  std::filesystem::create_directories(into);
  const auto overwrite = std::filesystem::copy_options::overwrite_existing;
  // An earlier pair of the same name is overwritten, so names must differ between tests whose
  // files should all be kept.
  std::filesystem::copy_file(input, into / (name + kInput + input.extension().string()), overwrite);
  std::filesystem::copy_file(output, into / (name + kOutput + output.extension().string()),
                             overwrite);
}

std::vector<WrittenScores::Pair> WrittenScores::In(const std::filesystem::path& folder) {
  std::vector<Pair> pairs;
  if (!std::filesystem::is_directory(folder)) return pairs;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const auto stem = item.path().stem();
    // For "a.output.musicxml" the stem is "a.output", whose own extension is ".output" and whose
    // own stem is "a".
    if (stem.extension() != kOutput) continue;
    Pair pair{stem.stem().string(), {}, item.path()};
    // The input may have another extension than the output, so the folder is searched by stem.
    for (const auto& other : std::filesystem::directory_iterator(folder)) {
      if (other.path().stem() == pair.name + kInput) pair.input = other.path();
    }
    if (pair.input.empty()) {
      throw std::runtime_error(item.path().string() + ": its input " + pair.name + kInput +
                               ".* is not in the folder");
    }
    pairs.push_back(pair);
  }
  // Directory iteration has no set order.
  std::sort(pairs.begin(), pairs.end(),
            [](const Pair& a, const Pair& b) { return a.name < b.name; });
  return pairs;
}

}  // namespace hostprogram
