// Fuzz target: opening a JSON score file the quick way, each cell read
// straight into the document as the file is read, against the long way, the
// whole score read and then the document built from it. Where the quick way
// opens a file, the long way must open it too, to the same score and a
// document alike in every entry, record, staff and layer; where the quick
// way gives the file up (to be read the long way), the document must be as
// it was. Refusals themselves come from the long way alone, which the score
// reader's target checks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/Violation.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/document/ScoreDocument.h"
#include "hostprogram/document/StreamedBuild.h"
#include "hostprogram/json/JsonScoreFile.h"
#include "simhost/Document.h"

namespace {

bool Empty(const sim::Document& document) {
  return document.ScoreOrder().empty() && document.AllEntries().empty() &&
         document.Records() == sim::Document().Records();
}

bool Alike(const sim::Document& a, const sim::Document& b) {
  if (a.ScoreOrder() != b.ScoreOrder() || a.MaxLayers() != b.MaxLayers()) return false;
  if (!(a.Records() == b.Records()) || a.AllEntries() != b.AllEntries()) return false;
  for (uint16_t layer = 0; layer < 64; ++layer) {
    if (a.LayerShown(layer) != b.LayerShown(layer)) return false;
  }
  return true;
}

// The score and document of the long way, or nothing where it refuses.
std::optional<hostprogram::Score> LongWay(std::string_view bytes, sim::Document& document) {
  try {
    hostprogram::Score score = hostprogram::JsonScoreFile::FromBytes(bytes, "score.json");
    hostprogram::ScoreDocument::Build(score, document);
    return score;
  } catch (const hostprogram::ProgramError&) {
    return std::nullopt;
  }
}

}  // namespace

// data: libFuzzer's input, owned by libFuzzer and read during the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  sim::Document quick;
  const std::optional<hostprogram::Score> opened = hostprogram::StreamedBuild::Read(bytes, quick);
  if (!opened) {
    Require(Empty(quick), "a file given up to the long way left entries in the document");
    return 0;
  }
  sim::Document built;
  std::optional<hostprogram::Score> whole = LongWay(bytes, built);
  Require(whole.has_value(), "the quick way opened a file that the long way refuses");
  for (auto& staff : whole->staves) staff.cells.clear();
  Require(*whole == *opened, "the quick way's score differs from the long way's");
  Require(Alike(quick, built), "the quick way's document differs from the long way's");
  return 0;
}
