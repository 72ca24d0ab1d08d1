// Fuzz target: a pattern command run by the module on a MusicXML score as
// the host program runs it, and the score written back. The input is a
// CommandChoice header and a score text (put into a new .mxl archive when
// the header says so). The module is the fuzz build's zenktonvex64.fxt
// beside this program, loaded once through the host program's session; each
// input reads the score into a fresh document of the simulated host and runs
// SET SOURCE and the command through PatternJob, as tonvex-host --command
// does. Then:
// - the simulated host's own checks of the module's frames found nothing,
//   no frame is left unfreed, and the module alerted exactly when it refused;
// - the document holds what the command's rules give (CommandRules);
// - the written score is the input's bytes when no chord changed, else
//   well-formed, every byte outside the changed chords as it came, and it
//   reads back to the document the command left (RewriteRules); the writer
//   may only refuse a result that MusicXML cannot hold, naming its place.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "fuzz/CommandChoice.h"
#include "fuzz/CommandRules.h"
#include "fuzz/DocumentRules.h"
#include "fuzz/OpenOrRefuse.h"
#include "fuzz/RewriteRules.h"
#include "fuzz/Violation.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/musicxml/MxlArchive.h"
#include "hostprogram/run/MusicXmlOpenedScore.h"
#include "hostprogram/run/PatternJob.h"
#include "hostprogram/run/Progress.h"
#include "hostprogram/run/ScoreRun.h"
#include "hostprogram/session/ModuleLoader.h"
#include "simhost/Host.h"

using hostprogram::MusicXmlOpenedScore;
using hostprogram::ScratchFolder;

namespace {

// The module and its commands, loaded for the whole run: a module is never
// unloaded while libFuzzer counts its coverage.
hostprogram::ScoreRun& Module() {
  static hostprogram::ScoreRun run(
      sim::TheHost(), hostprogram::ModuleLoader::ProgramDirectory() + "/zenktonvex64.fxt",
      std::nullopt);
  return run;
}

std::string WriteScore(const ScratchFolder& scratch, const CommandChoice& choice,
                       std::string_view text) {
  if (!choice.Compressed()) return scratch.Write("score.musicxml", text);
  return scratch.Write(
      "score.mxl", hostprogram::MxlArchive::New("score.musicxml", std::string(text), "score.mxl"));
}

void CheckHost(sim::Host& host, int16_t answer) {
  Require(host.Frames().Audit().empty(), "the host's checks of the module's frames failed");
  Require(host.Frames().Outstanding() == 0, "the module left frames unfreed");
  Require(host.Alerts().Alerts().size() == (answer == 0 ? 1u : 0u),
          "the module alerted other than when it refused");
}

// Writes the score as the command left it. The writer may refuse a result
// that MusicXML cannot hold (a pitch past octave 9, say) with a ProgramError
// that names the place in the score; any other refusal aborts.
bool Saved(const MusicXmlOpenedScore& score, const sim::Document& document,
           const std::string& written, const std::string& input) {
  try {
    score.Save(document, written);
    return true;
  } catch (const hostprogram::ProgramError& error) {
    Require(std::string(error.what()).find(input) != std::string::npos,
            "a result refused on writing without naming its place in the score");
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  hostprogram::ScoreRun& run = Module();
  if (const auto problem = run.Load(run.VersionFor(std::nullopt))) {
    std::fprintf(stderr, "cannot load %s: %s\n", run.ModulePath().c_str(), problem->c_str());
    std::exit(1);
  }
  run.Commands();
  return 0;
}

// data: libFuzzer's input, owned by libFuzzer and read during the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch;
  const CommandChoice choice(data, size);
  const size_t header = std::min(size, CommandChoice::kSize);
  const std::string_view text(reinterpret_cast<const char*>(data) + header, size - header);
  sim::Host& host = sim::TheHost();
  host.Reset();
  const std::string path = WriteScore(scratch, choice, text);
  const auto score =
      OpenOrRefuse(path, [&] { return std::make_unique<MusicXmlOpenedScore>(path, host.Doc()); });
  if (!score) return 0;
  DocumentRules::Check(host.Doc(), score->Score());
  const hostprogram::Passage source = choice.Source(*score);
  const hostprogram::Passage destination = choice.Destination(*score);
  const auto before = host.Doc().AllEntries();
  std::ostream discard(nullptr);
  hostprogram::Progress progress(discard, discard);
  hostprogram::PatternJob job(Module(), discard, progress);
  int16_t answer = 0;
  try {
    answer = job.Run(*score, source, destination, choice.Command()).Answer();
  } catch (const hostprogram::ProgramError& error) {
    // The one refusal before the module runs: a percussion staff as source.
    Require(std::string(error.what()).find("percussion staff") != std::string::npos,
            "a pattern job refused for another reason than a percussion source");
    return 0;
  }
  CheckHost(host, answer);
  CommandRules(before, host.Doc(), choice.Command()).Check(source, destination, answer);
  const std::string written =
      scratch.PathOf(choice.Compressed() ? "written.mxl" : "written.musicxml");
  if (Saved(*score, host.Doc(), written, path)) {
    RewriteRules::Check(score->Score(), host.Doc(), written);
  }
  return 0;
}
