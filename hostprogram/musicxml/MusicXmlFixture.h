// Helpers of the MusicXML tests: the fixture scores, a scratch folder, edits
// of the document as a pattern command makes them, a look at the notes of a
// written score, and the reading of every score a case writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/musicxml/MusicXmlScore.h"
#include "simhost/Document.h"

namespace hostprogram {

// A fresh document and scratch folder for each case. Every score file that
// the case writes into the folder (any file of a score's extension that it
// neither wrote through WriteScratch or WriteArchive nor opened) is read
// as notation against the score that was open when it was written, at the
// next Open and at the end of the case, and collected with that input for
// the readers that run after the tests (WrittenScores).
class MusicXmlFixture : public ::testing::Test {
 public:
  static std::filesystem::path FixturePath(const std::string& name);

  // The notes of one measure of one part of a score text, one text per
  // <note> in file order: "G4", "chord D5", "rest", "grace A4", with
  // " sharp" (the accidental sign) where the note has one.
  static std::vector<std::string> NotesOf(const std::string& text, const std::string& partId,
                                          const std::string& measure);

  // An entry of a compressed score on disk.
  static std::string EntryOf(const std::filesystem::path& archive, const std::string& entry);

  // Expects written, which a command wrote from input (UTF-8 texts), to
  // read right as notation (NotationReader); name says which file it is.
  static void ExpectReadsRight(const std::string& written, const std::string& input,
                               const std::string& name);

 protected:
  void TearDown() override;

  // Opens a fixture (or any path) into a fresh document, once the scores
  // written from the score open before have been read.
  MusicXmlScore& Open(const std::filesystem::path& path);
  std::filesystem::path Scratch(const std::string& name) const { return scratch_.Path() / name; }
  std::filesystem::path WriteScratch(const std::string& name, const std::string& bytes) const;
  // A compressed score holding text as root file rootName (with a container
  // naming containerRoot, rootName when empty).
  std::filesystem::path WriteArchive(const std::string& name, const std::string& rootName,
                                     const std::string& text,
                                     const std::string& containerRoot = "") const;

  // Gives entry index of a cell the notes named (a rest when empty) as a
  // pattern command does: notes it keeps keep their ids, new notes take the
  // smallest ids free.
  void SetNotes(sim::CellAddress cell, size_t index, const std::vector<std::string>& names);

  sim::Document& doc() { return document_; }

 private:
  // Reads and collects the scores written since the last Open that were not
  // read yet.
  void CheckWrittenScores();
  void CheckWrittenScore(const std::filesystem::path& output);

  sim::Document document_;
  std::unique_ptr<MusicXmlScore> score_;
  ScratchFolder scratch_;
  std::filesystem::path opened_;  // the last path given to Open
  int opens_ = 0;
  // What the case wrote or opened itself (written through the const helpers).
  mutable std::set<std::filesystem::path> inputs_;
  std::map<std::filesystem::path, std::string> read_;  // written scores read, with their bytes
};

}  // namespace hostprogram
