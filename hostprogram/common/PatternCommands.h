// The three pattern commands as the command line names them, with the menu
// paths under which the module offers them.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace hostprogram {

enum class PatternCommand { Differences, Merge, Unisons };

// Names and menu paths of the pattern commands.
class PatternCommands {
 public:
  static constexpr const char* kSetSourceMenuPath = "Tonvex/SET";

  // "DIFFERENCES", "MERGE", "UNISONS"
  static std::string Name(PatternCommand command);
  // "Tonvex/DIFFERENCES" ...
  static std::string MenuPath(PatternCommand command);
  // The command line's names, lower case: "differences" ...
  static std::map<std::string, PatternCommand> ByName();
  // The command a name names, case ignored.
  static std::optional<PatternCommand> Find(const std::string& name);
};

}  // namespace hostprogram
