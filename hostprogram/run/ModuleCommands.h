// The command indices of a loaded module's SET SOURCE and pattern commands,
// found by their menu paths in the module's own command list, as the host's
// menu finds them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hostprogram/common/PatternCommands.h"
#include "simhost/CommandInfo.h"

namespace hostprogram {

// The four commands' indices.
class ModuleCommands {
 public:
  // Throws a ProgramError naming the first menu path that the list lacks.
  explicit ModuleCommands(const std::vector<sim::CommandInfo>& commands);

  int16_t SetSource() const { return setSource_; }
  int16_t Index(PatternCommand command) const { return pattern_.at(command); }

 private:
  static int16_t Find(const std::vector<sim::CommandInfo>& commands, const std::string& menuPath);

  int16_t setSource_ = 0;
  std::map<PatternCommand, int16_t> pattern_;
};

}  // namespace hostprogram
