// Kinds of notes the module is not given.
#pragma once

#include <set>

namespace hostprogram {

// Notes that stay exactly as the file has them: no entry of the document
// stands for them, so no command reads or changes them.
enum class LeftOutKind { Grace, Cue, Unpitched };

using LeftOutKinds = std::set<LeftOutKind>;

// "grace notes", "cue notes", "unpitched notes".
inline const char* LeftOutName(LeftOutKind kind) {
  switch (kind) {
    case LeftOutKind::Grace:
      return "grace notes";
    case LeftOutKind::Cue:
      return "cue notes";
    case LeftOutKind::Unpitched:
      return "unpitched notes";
  }
  return "notes";
}

}  // namespace hostprogram
