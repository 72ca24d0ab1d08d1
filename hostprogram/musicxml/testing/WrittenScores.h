// The collection of the score files that the MusicXML tests write, each
// beside the input it was written from, for the readers that go over them
// after the tests (the engraver and a notation program).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hostprogram {

// A folder of pairs NAME.input.EXT and NAME.output.EXT: the input's bytes
// and what a command wrote from it, as they are on disk.
class WrittenScores {
 public:
  // The environment variable that names the folder; without it nothing is
  // collected.
  static constexpr const char* kFolderVariable = "ZT_WRITTEN_SCORES";

  struct Pair {
    std::string name;
    std::filesystem::path input;
    std::filesystem::path output;
  };

  // Copies output and input as the pair name when the variable names a
  // folder (made when missing).
  static void Collect(const std::string& name, const std::filesystem::path& input,
                      const std::filesystem::path& output);

  // The pairs of a folder, by name (none when there is no such folder);
  // throws std::runtime_error for an output without its input.
  static std::vector<Pair> In(const std::filesystem::path& folder);
};

}  // namespace hostprogram
