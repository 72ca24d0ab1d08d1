/*
 * Looks up the index of each command once, on construction, so a module that lacks one is refused
 * before any index can be asked for.
 */
#include "hostprogram/run/ModuleCommands.h"

#include "hostprogram/common/ProgramError.h"

namespace hostprogram {

ModuleCommands::ModuleCommands(const std::vector<sim::CommandInfo>& commands)
    : setSource_(Find(commands, PatternCommands::kSetSourceMenuPath)) {
  for (const auto& [name, command] : PatternCommands::ByName()) {
    pattern_[command] = Find(commands, PatternCommands::MenuPath(command));
  }
}

int16_t ModuleCommands::Find(const std::vector<sim::CommandInfo>& commands,
                             const std::string& menuPath) {
  for (const auto& command : commands) {
    // Paths must match exactly, and the first match wins.
    if (command.menuPath == menuPath) return command.index;
  }
  throw ProgramError("", "the module has no command " + menuPath);
}

}  // namespace hostprogram
