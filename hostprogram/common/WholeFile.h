// Writing a file whole or not at all: the bytes go into a temporary file
// beside the target, which is then renamed to the target's name, so that the
// target holds either its old contents or all of the new ones.
#pragma once

#include <string>
#include <string_view>

namespace hostprogram {

// Whole-or-nothing file writing.
class WholeFile {
 public:
  // Throws a ScoreError naming path when the file cannot be written; the
  // temporary file is removed then, and the target is as it was.
  static void Write(const std::string& path, std::string_view bytes);

  // Throws a ScoreError naming path when its folder is not there or path is
  // a folder, so that a job can stop before it does anything.
  static void CheckPlace(const std::string& path);
};

}  // namespace hostprogram
