// Writing a file whole or not at all.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace hostprogram {

// Writes into a temporary file beside the target and renames it over the
// target only once the writing succeeded; on any failure the temporary file
// is removed and the target is left as it was.
class AtomicFile {
 public:
  // fill writes the temporary file whose path it is given. Throws
  // MusicXmlError naming the target when writing or renaming fails.
  static void Write(const std::filesystem::path& target,
                    const std::function<void(const std::filesystem::path&)>& fill);
  static void WriteBytes(const std::filesystem::path& target, const std::string& bytes);
};

}  // namespace hostprogram
