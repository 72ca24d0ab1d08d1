/*
 * Keeps a randomly named folder on the TemporaryFiles list while the object lives. Making it,
 * writing into it and removing it run under that list's lock, so an interrupt's clean-up cannot
 * fall in between; Names and Read take no lock.
 */
#include "hostprogram/common/ScratchFolder.h"

#include <fstream>
#include <random>
#include <system_error>

#include "hostprogram/common/InputFile.h"
#include "hostprogram/common/TemporaryFiles.h"

namespace hostprogram {

ScratchFolder::ScratchFolder() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("tonvex-" + std::to_string(random()) + std::to_string(random()));
  TemporaryFiles::Make(path_, [&] { std::filesystem::create_directories(path_); });
}

ScratchFolder::~ScratchFolder() {
  TemporaryFiles::Hold([&] {
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    // Takes the lock again inside Hold, which the recursive mutex allows.
    TemporaryFiles::Drop(path_);
  });
}

// Under the list of temporary files, so that an interrupt never removes the
// folder while a file in it is being made.
std::string ScratchFolder::Write(const std::string& name, std::string_view bytes) const {
  TemporaryFiles::Hold([&] {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  });
  return PathOf(name);
}

std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> names;
  // Direct entries only, in no set order.
  for (const auto& item : std::filesystem::directory_iterator(path_)) {
    names.push_back(item.path().filename().string());
  }
  return names;
}

std::string ScratchFolder::Read(const std::filesystem::path& path) {
  return InputFile::Read(path.string());
}

}  // namespace hostprogram
