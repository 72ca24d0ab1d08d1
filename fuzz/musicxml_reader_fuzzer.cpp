// Fuzz target: the MusicXML reader on arbitrary bytes as a .musicxml file,
// and the score written back unchanged. The reader reads the bytes or
// refuses them with a ProgramError naming the file; what it reads keeps the
// document's rules (DocumentRules), written back unchanged gives the input's
// very bytes, and written compressed reads back to the same text and
// document. The score is read and written in memory, as
// MusicXmlScore reads and writes files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/DocumentComparison.h"
#include "fuzz/DocumentRules.h"
#include "fuzz/OpenOrRefuse.h"
#include "fuzz/Violation.h"
#include "hostprogram/musicxml/MusicXmlScore.h"

using hostprogram::MusicXmlScore;

namespace {

// The compressed copy of an unchanged score reads as the score did.
void CheckCompressedCopy(const MusicXmlScore& score, const sim::Document& document) {
  sim::Document again;
  const auto copy = ReadOrRefuse(score.OutputBytes(document, "copy.mxl"), "copy.mxl", again);
  Require(copy != nullptr, "a score written compressed does not read back");
  Require(copy->File().Text() == score.File().Text(),
          "a score written compressed holds another text");
  Require(DocumentComparison::FirstDifference(document, again).empty(),
          "a score written compressed reads back to another document");
}

}  // namespace

// data: libFuzzer's input, owned by libFuzzer and read during the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  sim::Document document;
  const auto score = ReadOrRefuse(bytes, "score.musicxml", document);
  if (!score) return 0;
  DocumentRules::Check(document, *score);
  Require(score->OutputBytes(document, "same.musicxml") == bytes,
          "a score written back unchanged is not its input");
  CheckCompressedCopy(*score, document);
  return 0;
}
