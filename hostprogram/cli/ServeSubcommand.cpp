/*
 * Declares the serve subcommand and binds its options to the caller's ServeOptions. Nothing is
 * served here: parsing the command line later writes into options, which must therefore outlive
 * the parse. The port alone is converted by hand, so that a bad value gets the program's own
 * error.
 */
#include "hostprogram/cli/ServeSubcommand.h"

#include <CLI/CLI.hpp>
#include <charconv>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/WordText.h"
#include "simhost/Host.h"

namespace hostprogram {

namespace {

// The 16-bit type sets the range: 70000 overflows and is refused. So is "80a", where reading stops
// before the end, and "-1", as an unsigned type takes no sign. Empty text is shown as two quotes.
uint16_t Port(const std::string& text) {
  uint16_t port = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, port);
  if (error != std::errc() || end != last) {
    throw ProgramError::OfOption("--port", text.empty() ? "\"\"" : text,
                                 "must be a whole number from 0 to 65535");
  }
  return port;
}

}  // namespace

CLI::App* ServeSubcommand::AddTo(CLI::App& app, ServeOptions& options) {
  CLI::App* serve = app.add_subcommand(
      "serve",
      "The studio: a local web page on which the module's commands run on an engraved score "
      "(tonvex-host serve [OPTIONS] [SCORE]; serve --help lists its options)");
  serve->footer(
      "\nThe first line printed is the address to open in a browser; Ctrl+C stops the studio.");
  serve
      ->add_option_function<std::string>(
          "--port", [&options](const std::string& text) { options.port = Port(text); },
          "Port to listen on; default: a free one")
      ->type_name("N");
  serve
      ->add_option("--address", options.address,
                   "Address to listen on; only the loopback address unless this says otherwise")
      ->capture_default_str()
      ->type_name("ADDRESS");
  serve->add_option("--module", options.module, "Path of the plug-in module")
      ->capture_default_str()
      ->type_name("FILE");
  // No default is captured for the help, because it depends on the score file; the description
  // names the fallback instead.
  serve
      ->add_option("--host-version", options.hostVersion,
                   "Version word the host reports to the module; default: the score file's, "
                   "else " +
                       WordText::Hex(sim::Host::kDefaultVersion))
      ->type_name("WORD");
  serve->add_option("score", options.score, "Score file that is open when the page loads")
      ->type_name("SCORE");
  return serve;
}

}  // namespace hostprogram
