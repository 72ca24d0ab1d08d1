// Pictures of score excerpts: Verovio engraves a MusicXML text as SVG under
// Node (the studio's engraver script, beside the program), and rsvg-convert
// makes a PNG of it.
#pragma once

#include <filesystem>
#include <string>

namespace hostprogram {

// SVG and PNG pictures of MusicXML texts.
class VerovioPictures {
 public:
  // Throws ProgramError naming what is missing when node or rsvg-convert is
  // not on the PATH, or the engraver is not in the studio's folder.
  static void CheckAvailable();

  // Writes the picture of text to svg and png. Throws ProgramError with the
  // tools' last words when they fail.
  static void Render(const std::string& text, const std::filesystem::path& svg,
                     const std::filesystem::path& png);
};

}  // namespace hostprogram
