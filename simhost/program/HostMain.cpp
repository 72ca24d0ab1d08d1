// The host program: loads the plug-in module and drives it as the notation
// program does. For now it lists the module's commands with their menu
// paths and menu states, one line per command.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/ModuleLoader.h"
#include "simhost/Host.h"
#include "simhost/HostSession.h"

namespace {

constexpr const char* kModuleName = "zenktonvex64.fxt";

// Beside the program first, then the module the build made.
std::string DefaultModulePath() {
  // When the program directory comes back empty, beside is just the bare module name, which would
  // be looked up in the working directory. The empty test keeps such a stray module from being
  // picked.
  const std::string directory = platform::ModuleLoader::ProgramDirectory();
  const std::filesystem::path beside = std::filesystem::path(directory) / kModuleName;
  if (!directory.empty() && std::filesystem::exists(beside)) return beside.string();
  return ZT_BUILT_MODULE_PATH;
}

// Ten characters and the closing null are written, so 16 bytes suffice: 26 gives 0x0000001A.
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

void PrintCommands(sim::HostSession& session) {
  const auto commands = session.ListCommands();
  for (const auto& command : commands) {
    std::cout << command.index << "  " << command.name << "  |  " << command.menuPath << "  |  "
              << (command.menuStatus != 0 ? "enabled" : "disabled") << "  |  flags "
              << Hex(command.flags) << "\n";
    // hasUtf16 is tested first, so the UTF-16 fields are compared only when that record exists. A
    // difference prints a warning and the listing goes on.
    if (!command.hasUtf16 || command.nameUtf16 != command.name ||
        command.menuPathUtf16 != command.menuPath || command.flagsUtf16 != command.flags) {
      std::cout << "warning: the UTF-16 record of command " << command.index
                << " does not match the 8-bit one\n";
    }
  }
  // The loop above walks the 8-bit records, so UTF-16 records beyond their number show up only in
  // this comparison.
  if (session.Utf16CommandCount() != static_cast<int16_t>(commands.size())) {
    std::cout << "warning: " << commands.size() << " commands in 8-bit records, "
              << session.Utf16CommandCount() << " in UTF-16 records\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Simulated notation host: loads the plug-in module and lists its commands."};
  std::string modulePath = DefaultModulePath();
  // Kept as text so that the default and a typed value take the same path through std::stoul
  // below.
  std::string version = Hex(sim::Host::kDefaultVersion);
  app.add_option("--module", modulePath,
                 std::string("Path of the module; default: ") + kModuleName +
                     " beside this program, else the one the build made (" + ZT_BUILT_MODULE_PATH +
                     ")")
      ->capture_default_str();
  app.add_option("--host-version", version,
                 "Version word the host reports to the module (decimal or 0x hex)")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  sim::Host& host = sim::TheHost();
  try {
    // Base 0 lets the prefix choose the base: 26 and 0x1A give the same word. Text without a
    // leading number, or a number too large for unsigned long, throws and ends the program with 2.
    host.SetVersion(static_cast<uint32_t>(std::stoul(version, nullptr, 0)));
  } catch (const std::exception&) {
    std::cerr << "not a version word: " << version << "\n";
    return 2;
  }
  // Set before the session opens the module, so that alerts raised during loading are printed too.
  host.Alerts().SetListener(
      [](const sim::Alert& alert) { std::cout << alert.title << ": " << alert.text << "\n"; });

  sim::HostSession session(host);
  if (!session.Open(modulePath)) {
    std::cerr << "cannot open " << modulePath << ": " << session.Error() << "\n";
    return 1;
  }
  PrintCommands(session);
  session.Close();
  return 0;
}
