/*
 * Maps commands to names and back: MenuPath puts the menu prefix before Name, while Find searches
 * the map that ByName builds anew on each call.
 */
#include "hostprogram/common/PatternCommands.h"

#include <algorithm>
#include <cctype>

namespace hostprogram {

std::string PatternCommands::Name(PatternCommand command) {
  switch (command) {
    case PatternCommand::Differences:
      return "DIFFERENCES";
    case PatternCommand::Merge:
      return "MERGE";
    case PatternCommand::Unisons:
      return "UNISONS";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

std::string PatternCommands::MenuPath(PatternCommand command) { return "Tonvex/" + Name(command); }

std::map<std::string, PatternCommand> PatternCommands::ByName() {
  return {{"differences", PatternCommand::Differences},
          {"merge", PatternCommand::Merge},
          {"unisons", PatternCommand::Unisons}};
}

std::optional<PatternCommand> PatternCommands::Find(const std::string& name) {
  std::string lower = name;
  // std::tolower is defined only for unsigned char values and EOF, so the lambda's parameter type
  // converts negative chars first. "Merge" becomes "merge", the form of the map's keys.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto commands = ByName();
  const auto it = commands.find(lower);
  if (it == commands.end()) return std::nullopt;
  return it->second;
}

}  // namespace hostprogram
