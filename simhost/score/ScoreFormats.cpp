/*
 * Finds a score format by comparing a path's lower-case extension with those each format names.
 * Lookup and error text walk the same list, so a format added to MakeFormats appears in both.
 */
#include "simhost/score/ScoreFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "simhost/score/JsonScoreFormat.h"
#include "simhost/score/ScoreError.h"

namespace sim {

namespace {

std::vector<std::unique_ptr<ScoreFormat>> MakeFormats() {
  // Filled by push_back, because an initializer list would have to copy the unique_ptrs.
  std::vector<std::unique_ptr<ScoreFormat>> formats;
  formats.push_back(std::make_unique<JsonScoreFormat>());
  return formats;
}

std::string LowerExtension(const std::string& path) {
  // Takes the part from the last dot: a.b.JSON gives .json. A file named just .json has no
  // extension and fits no format.
  std::string extension = std::filesystem::path(path).extension().string();
  // tolower is undefined for negative values, hence the unsigned char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

const std::vector<std::unique_ptr<ScoreFormat>>& ScoreFormats::All() {
  // Built on first use and kept until the program ends, so the references that ForPath returns
  // stay valid.
  static const auto formats = MakeFormats();
  return formats;
}

const ScoreFormat& ScoreFormats::ForPath(const std::string& path) {
  const std::string extension = LowerExtension(path);
  for (const auto& format : All()) {
    const auto known = format->Extensions();
    if (std::find(known.begin(), known.end(), extension) != known.end()) return *format;
  }
  throw ScoreError(path, "not a score file name: the name must end in " + KnownExtensions());
}

std::string ScoreFormats::KnownExtensions() {
  std::string text;
  for (const auto& format : All()) {
    for (const auto& extension : format->Extensions()) {
      if (!text.empty()) text += " or ";
      text += extension;
    }
  }
  return text;
}

}  // namespace sim
