// Fuzz target: the .mxl reader on arbitrary bytes as a compressed score, and
// the score written back unchanged. The reader reads the archive or refuses
// it with a ProgramError naming the file, within libFuzzer's memory limit
// whatever sizes the archive declares; what it reads keeps the document's
// rules (DocumentRules) and is what its root file gives read as a plain
// score; written back unchanged it gives the archive's very bytes, and
// written plain its root file's. The archive is read and written in memory,
// as MusicXmlScore reads and writes files.
//
// Half of the mutations are followed by mending the archive's sizes,
// checksums and offsets (ZipRepair), so that changes inside stored entries,
// the container and the root score, get past the archive's checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/DocumentComparison.h"
#include "fuzz/DocumentRules.h"
#include "fuzz/OpenOrRefuse.h"
#include "fuzz/Violation.h"
#include "fuzz/ZipRepair.h"
#include "hostprogram/musicxml/MusicXmlScore.h"
#include "hostprogram/musicxml/MxlArchive.h"

using hostprogram::MusicXmlScore;

namespace {

// The root file as the archive holds it, read as a plain score, gives the
// same document, and is what the score written plain holds.
void CheckRootFile(const MusicXmlScore& score, const sim::Document& document,
                   const std::string& bytes) {
  const std::string root =
      hostprogram::MxlArchive(bytes, "score.mxl").Entry(score.File().RootName());
  Require(score.OutputBytes(document, "plain.musicxml") == root,
          "a compressed score written plain is not its root file");
  sim::Document plain;
  Require(ReadOrRefuse(root, "root.musicxml", plain) != nullptr,
          "the root file of a compressed score does not read as a plain score");
  Require(DocumentComparison::FirstDifference(document, plain).empty(),
          "the root file of a compressed score reads as another document");
}

}  // namespace

// data: libFuzzer's input, owned by libFuzzer and read during the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  sim::Document document;
  const auto score = ReadOrRefuse(bytes, "score.mxl", document);
  if (!score) return 0;
  DocumentRules::Check(document, *score);
  Require(score->OutputBytes(document, "same.mxl") == bytes,
          "a score written back unchanged is not its input");
  CheckRootFile(*score, document, bytes);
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
