// Fuzz target: the .mxl reader on arbitrary bytes as a compressed score, and
// the score written back unchanged. The reader reads the archive or refuses
// it with a ProgramError naming the file, within libFuzzer's memory limit
// whatever sizes the archive declares; what it reads keeps the document's
// rules (DocumentRules) and is what its root file gives read as a plain
// score; written back unchanged it gives the archive's very bytes, and
// written plain its root file's.
//
// Half of the mutations are followed by mending the archive's sizes,
// checksums and offsets (ZipRepair), so that changes inside stored entries,
// the container and the root score, get past the archive's checks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/DocumentComparison.h"
#include "fuzz/DocumentRules.h"
#include "fuzz/OpenOrRefuse.h"
#include "fuzz/Violation.h"
#include "fuzz/ZipRepair.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/musicxml/MusicXmlScore.h"

using hostprogram::MusicXmlScore;
using hostprogram::ScratchFolder;

namespace {

// The root file, read as a plain score, gives the same document.
void CheckRootFile(const MusicXmlScore& score, const sim::Document& document,
                   const ScratchFolder& scratch) {
  sim::Document plain;
  const auto root =
      OpenOrRefuse<MusicXmlScore>(scratch.Write("root.musicxml", score.File().Text()), plain);
  Require(root != nullptr, "the root file of a compressed score does not read as a plain score");
  Require(DocumentComparison::FirstDifference(document, plain).empty(),
          "the root file of a compressed score reads as another document");
}

}  // namespace

// data: libFuzzer's input, owned by libFuzzer and read during the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  sim::Document document;
  const auto score = OpenOrRefuse<MusicXmlScore>(scratch.Write("score.mxl", bytes), document);
  if (!score) return 0;
  DocumentRules::Check(document, *score);
  const std::string same = scratch.PathOf("same.mxl");
  score->Save(document, same);
  Require(ScratchFolder::Read(same) == bytes, "a score written back unchanged is not its input");
  const std::string plain = scratch.PathOf("plain.musicxml");
  score->Save(document, plain);
  Require(ScratchFolder::Read(plain) == score->File().Text(),
          "a compressed score written plain is not its root file");
  CheckRootFile(*score, document, scratch);
  return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// data: the input to change in place, maxSize bytes of room; the new size.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  const size_t mutated = LLVMFuzzerMutate(data, size, maxSize);
  if ((seed & 1) != 0) ZipRepair::Mend(data, mutated);
  return mutated;
}
