// Compressed MusicXML files: zip archives whose META-INF/container.xml names
// the root score file.
#pragma once

#include <filesystem>
#include <string>

namespace hostprogram {

// Reads the root file of a compressed score, and writes a compressed score
// with a new root file.
class MxlArchive {
 public:
  static constexpr const char* kContainerName = "META-INF/container.xml";

  // The archive's entry named name; throws ProgramError naming the archive
  // when it cannot be opened or has no such entry.
  static std::string ReadEntry(const std::filesystem::path& archive, const std::string& name);

  static bool HasEntry(const std::filesystem::path& archive, const std::string& name);

  // The full path of the first root file that a container.xml text names.
  static std::string RootFileName(const std::string& containerXml,
                                  const std::filesystem::path& archive);

  // Writes target as a copy of original whose entry name holds bytes instead;
  // every other entry is copied unchanged.
  static void WriteReplacing(const std::filesystem::path& original,
                             const std::filesystem::path& target, const std::string& name,
                             const std::string& bytes);

  // Writes target as a new archive with the mimetype entry, a container that
  // names rootName, and the root file.
  static void WriteNew(const std::filesystem::path& target, const std::string& rootName,
                       const std::string& bytes);
};

}  // namespace hostprogram
