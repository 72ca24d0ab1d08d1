// The file names of MusicXML scores, known in every build: a build that
// reads no MusicXML still tells a MusicXML score from a name of no score
// file, and says so.
#pragma once

#include <filesystem>

namespace hostprogram {

// Telling MusicXML score files by their names.
class MusicXmlNames {
 public:
  // The extensions, for messages and the help text.
  static constexpr const char* kExtensions = ".musicxml, .xml or .mxl";

  // Whether the name ends in one of the extensions (case ignored).
  static bool Matches(const std::filesystem::path& path);
  // Whether it ends in .mxl, the compressed form (case ignored).
  static bool IsCompressed(const std::filesystem::path& path);
};

}  // namespace hostprogram
