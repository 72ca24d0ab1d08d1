// Opening a score file in a fuzz target: the reader either reads it or
// refuses it with a ProgramError that names the file. Any other exception
// goes on, out of the fuzz target, where libFuzzer counts it as a crash.
#pragma once

#include <memory>
#include <string>

#include "fuzz/Violation.h"
#include "hostprogram/ProgramError.h"
#include "simhost/Document.h"

// Opened is a class read from a path into a document (MusicXmlScore,
// MusicXmlOpenedScore); null when the reader refused the file.
template <typename Opened>
std::unique_ptr<Opened> OpenOrRefuse(const std::string& path, sim::Document& document) {
  try {
    return std::make_unique<Opened>(path, document);
  } catch (const hostprogram::ProgramError& error) {
    Require(std::string(error.what()).find(path) != std::string::npos,
            "a score file refused without naming the file");
    return nullptr;
  }
}
