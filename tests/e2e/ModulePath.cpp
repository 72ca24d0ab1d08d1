/*
 * Keeps one path string for the whole process. Parsing the arguments writes it, and the first read
 * that finds it empty fills it from a fallback and caches that, so parsing has to come before the
 * first read.
 */
#include "tests/e2e/ModulePath.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "hostprogram/session/ModuleLoader.h"

namespace {

constexpr std::string_view kOption = "--module=";
constexpr const char* kVariable = "ZT_MODULE";
constexpr const char* kModuleName = "zenktonvex64.fxt";

std::string BesideProgram() {
  return (std::filesystem::path(hostprogram::ModuleLoader::ProgramDirectory()) / kModuleName)
      .string();
}

}  // namespace

void ModulePath::FromArguments(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // A repeated option overwrites the earlier one; an empty value leaves the path empty, so Get
    // falls back.
    if (argument.substr(0, kOption.size()) == kOption) {
      Stored() = std::string(argument.substr(kOption.size()));
    } else {
      // kept never passes i, so no unread argument is overwritten.
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
}

const std::string& ModulePath::Get() {
  std::string& path = Stored();
  if (path.empty()) {
    const char* variable = std::getenv(kVariable);
    path = variable != nullptr && *variable != 0 ? std::string(variable) : BesideProgram();
  }
  return path;
}

std::string& ModulePath::Stored() {
  static std::string path;
  return path;
}
