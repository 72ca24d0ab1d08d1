/*
 * Looks for the studio folder beside the running program on each call, and falls back to a path
 * fixed when the program was built.
 */
#include "hostprogram/engraving/StudioFolder.h"

#include <filesystem>

#include "hostprogram/session/ModuleLoader.h"

namespace hostprogram {

std::string StudioFolder::Path() {
  const std::string directory = ModuleLoader::ProgramDirectory();
  const std::filesystem::path beside = std::filesystem::path(directory) / "studio";
  // With an empty program directory the path would be just "studio", looked up in the working
  // directory, so that case goes to the fallback.
  if (!directory.empty() && std::filesystem::is_directory(beside)) return beside.string();
  return ZT_BUILT_STUDIO_FOLDER;
}

}  // namespace hostprogram
