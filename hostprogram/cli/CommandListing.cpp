/*
 * Prints the listing in one pass: a command's line comes first and the warning about its records
 * directly beneath it, while the comparison of the two record counts waits for the end.
 */
#include "hostprogram/cli/CommandListing.h"

#include <string>

#include "hostprogram/common/WordText.h"

namespace hostprogram {

namespace {

// A command without a UTF-16 record counts as disagreeing, so it gets the same warning as one
// whose texts or flags differ.
bool RecordsAgree(const sim::CommandInfo& command) {
  return command.hasUtf16 && command.nameUtf16 == command.name &&
         command.menuPathUtf16 == command.menuPath && command.flagsUtf16 == command.flags;
}

}  // namespace

void CommandListing::Print(const HostSession& session,
                           const std::vector<sim::CommandInfo>& commands, std::ostream& out) {
  for (const auto& command : commands) {
    out << command.index << "  " << command.name << "  |  " << command.menuPath << "  |  "
        << (command.menuStatus != 0 ? "enabled" : "disabled") << "  |  flags "
        << WordText::Hex(command.flags) << "\n";
    if (!RecordsAgree(command)) {
      out << "warning: the UTF-16 record of command " << command.index
          << " does not match the 8-bit one\n";
    }
  }
  // Catches surplus UTF-16 records, which the loop over the 8-bit ones cannot show.
  if (session.Utf16CommandCount() != static_cast<int16_t>(commands.size())) {
    out << "warning: " << commands.size() << " commands in 8-bit records, "
        << session.Utf16CommandCount() << " in UTF-16 records\n";
  }
}

}  // namespace hostprogram
