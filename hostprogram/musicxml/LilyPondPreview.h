// Pictures of score excerpts, where LilyPond is installed.
#pragma once

#include <filesystem>
#include <string>

namespace hostprogram {

// Engraves a MusicXML text as a cropped PNG picture with LilyPond's
// musicxml2ly and lilypond programs. The host program works without them;
// only the pictures need them.
class LilyPondPreview {
 public:
  // Whether both programs are on the PATH.
  static bool Available();

  // Writes the picture of text to png, whole or not at all (and, while a
  // FileBatch lives, only when it commits). Throws ProgramError with the
  // tools' last words when they fail.
  static void Render(const std::string& text, const std::filesystem::path& png);
};

}  // namespace hostprogram
