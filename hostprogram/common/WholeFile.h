// Writing a file whole or not at all: the bytes go into a temporary file
// beside the target, which is then renamed to the target's name, so that the
// target holds either its old contents or all of the new ones. What the user
// set up stays: a target that is a symbolic link stays a link (the file it
// names is replaced), and a file written over keeps its permissions. A
// target that is no regular file (a device such as /dev/null, a pipe) is
// written into at the end from a temporary file aside, as it cannot be
// replaced. A write that fails says
// why in the system's words. While a FileBatch lives, the files are put in
// place only when the batch commits. The temporary files are listed among
// the run's TemporaryFiles, so that an interrupt removes them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "hostprogram/common/FileWriter.h"

namespace hostprogram {

// Whole-or-nothing file writing.
class WholeFile {
 public:
  // Writes the whole file into the temporary file, opened for it, or
  // throws.
  using Fill = std::function<void(FileWriter& temporary)>;

  // Throws a ProgramError naming path when the file cannot be written; the
  // temporary file is removed then, and the target is as it was.
  static void Write(const std::string& path, std::string_view bytes);
  // The same with the temporary file written by fill; an error that fill
  // throws goes on to the caller once the temporary file is removed.
  static void Write(const std::string& path, const Fill& fill);

  // Throws a ProgramError naming path when no file can be written there (an
  // empty name, a folder, a folder that is not there or that may not be
  // written to, or that takes no new file), so that a job can stop before it
  // does anything. A file is made beside the target to see, and removed.
  static void CheckPlace(const std::string& path);

  // The file that writing path replaces: path itself, or the file its
  // symbolic links lead to.
  static std::filesystem::path Target(const std::string& path);
};

}  // namespace hostprogram
