// Writing a file whole or not at all: the bytes go into a temporary file
// beside the target, which is then renamed to the target's name, so that the
// target holds either its old contents or all of the new ones.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace hostprogram {

// Whole-or-nothing file writing.
class WholeFile {
 public:
  // Writes the whole file at the path it is given (the temporary file), or
  // throws.
  using Fill = std::function<void(const std::filesystem::path& temporary)>;

  // Throws a ProgramError naming path when the file cannot be written; the
  // temporary file is removed then, and the target is as it was.
  static void Write(const std::string& path, std::string_view bytes);
  // The same with the temporary file written by fill; an error that fill
  // throws goes on to the caller once the temporary file is removed.
  static void Write(const std::string& path, const Fill& fill);

  // Throws a ProgramError naming path when its folder is not there or path
  // is a folder, so that a job can stop before it does anything.
  static void CheckPlace(const std::string& path);
};

}  // namespace hostprogram
