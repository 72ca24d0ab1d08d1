/*
 * Looks up the module's index for SET SOURCE and for each pattern command by exact menu path, all
 * in the constructor, so a command missing from the list throws before a ModuleCommands exists.
 */
#include "hostprogram/program/ModuleCommands.h"

#include <stdexcept>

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
    if (command.menuPath == menuPath) return command.index;
  }
  throw std::runtime_error("the module has no command " + menuPath);
}

}  // namespace hostprogram
