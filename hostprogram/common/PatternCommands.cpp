/*
 * Translates between the enum and its spellings: Name and MenuPath give text, Find goes back
 * through the table of ByName. A new command needs both a case in the switch and a table entry.
 */
#include "hostprogram/common/PatternCommands.h"

#include "hostprogram/common/LetterCase.h"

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
  const auto commands = ByName();
  // The keys are lower case, so "Merge" must be lowered to be found.
  const auto it = commands.find(LetterCase::Lower(name));
  if (it == commands.end()) return std::nullopt;
  return it->second;
}

}  // namespace hostprogram
