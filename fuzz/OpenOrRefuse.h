// Opening a score in a fuzz target: the reader either reads it or refuses it
// with a ProgramError that names the file. Any other exception goes on, out
// of the fuzz target, where libFuzzer counts it as a crash.
#pragma once

#include <memory>
#include <string>

#include "fuzz/Violation.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/musicxml/MusicXmlScore.h"
#include "hostprogram/musicxml/ScoreFile.h"

// open reads the score file called name and returns a pointer to what it
// opened; null when the reader refused the file.
template <typename Open>
auto OpenOrRefuse(const std::string& name, const Open& open) -> decltype(open()) {
  try {
    return open();
  } catch (const hostprogram::ProgramError& error) {
    Require(std::string(error.what()).find(name) != std::string::npos,
            "a score file refused without naming the file");
    return nullptr;
  }
}

// The score that bytes hold as a file called name (compressed when name ends
// in .mxl), read in memory as MusicXmlScore reads a file; null when refused.
inline std::unique_ptr<hostprogram::MusicXmlScore> ReadOrRefuse(std::string bytes,
                                                                const std::string& name,
                                                                sim::Document& document) {
  using hostprogram::ScoreFile;
  const bool compressed = ScoreFile::IsCompressedPath(name);
  return OpenOrRefuse(name, [&] {
    return std::make_unique<hostprogram::MusicXmlScore>(
        ScoreFile::FromBytes(std::move(bytes), name, compressed), document);
  });
}
