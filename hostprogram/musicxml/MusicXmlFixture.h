// Helpers of the MusicXML tests: the fixture scores, a scratch folder, edits
// of the document as a pattern command makes them, and a look at the notes
// of a written score.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/musicxml/MusicXmlScore.h"
#include "simhost/Document.h"

namespace hostprogram {

// A fresh document and scratch folder for each case.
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

 protected:
  // Opens a fixture (or any path) into the case's document.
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
  sim::Document document_;
  std::unique_ptr<MusicXmlScore> score_;
  ScratchFolder scratch_;
};

}  // namespace hostprogram
