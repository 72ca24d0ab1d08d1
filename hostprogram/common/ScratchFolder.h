// A new, empty folder under the system's temporary folder, removed with
// everything in it when the object goes: for the files of one job (such as
// an engraving) or of one test. It is one of the run's TemporaryFiles, which
// an interrupt removes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hostprogram {

// A folder of its own for a while.
class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::filesystem::path& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

  // Writes a file into the folder; its path.
  std::string Write(const std::string& name, std::string_view bytes) const;

  // The names of the files in the folder.
  std::vector<std::string> Names() const;

  // The bytes of a file anywhere, read as a score file is (InputFile);
  // throws ProgramError naming the file when it cannot be read.
  static std::string Read(const std::filesystem::path& path);

 private:
  std::filesystem::path path_;
};

}  // namespace hostprogram
