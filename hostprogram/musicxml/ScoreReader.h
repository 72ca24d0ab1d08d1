// Reads a partwise score into the simulated host's document.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "hostprogram/musicxml/ChordRecord.h"
#include "hostprogram/musicxml/DurationUnits.h"
#include "hostprogram/musicxml/KeyTable.h"
#include "hostprogram/musicxml/LeftOutKind.h"
#include "hostprogram/musicxml/ScoreLayout.h"
#include "hostprogram/musicxml/ScoreTree.h"
#include "simhost/Document.h"

namespace hostprogram {

// Builds the document from the score: one staff per staff of each part, one
// measure per measure, the keys, and one entry per chord or rest, each voice
// of a staff in its own layer (in the order the voices first appear on the
// staff). Backup and forward move the position; grace notes, cue notes and
// unpitched notes are left out.
class ScoreReader {
 public:
  ScoreReader(const ScoreTree& tree, const ScoreLayout& layout, const DurationUnits& units);

  // Fills an empty document. Throws ProgramError naming the file, line,
  // part, staff and measure of what cannot be read.
  void Read(sim::Document& document);

  // The document's entries by entry number.
  const std::map<uint32_t, ChordRecord>& Chords() const { return chords_; }
  const KeyTable& Keys() const { return keys_; }
  const LeftOutKinds& LeftOut() const { return leftOut_; }

 private:
  // The reading position inside one measure of one part.
  struct Cursor {
    const ScoreLayout::Part* part = nullptr;
    pugi::xml_node measure;
    uint16_t measureIndex = 0;
    int64_t divisions = 1;
    int64_t position = 0;
    // The chord that a following <chord/> note joins, if it was kept.
    std::optional<std::pair<sim::CellAddress, size_t>> head;
  };

  void ReadKeys(const ScoreLayout::Part& part, pugi::xml_node measure, uint16_t measureIndex,
                std::vector<uint16_t>& current);
  void ReadMeasure(Cursor& cursor);
  void ReadNote(Cursor& cursor, pugi::xml_node note);
  void JoinChord(Cursor& cursor, pugi::xml_node note);
  void StartChord(Cursor& cursor, pugi::xml_node note, int64_t length);
  sim::Note NoteOf(pugi::xml_node note, uint16_t keyValue, int16_t id) const;
  uint16_t LayerOf(const Cursor& cursor, uint16_t staff, pugi::xml_node note);
  uint16_t StaffOf(const Cursor& cursor, pugi::xml_node note) const;
  int64_t LengthOf(const Cursor& cursor, pugi::xml_node element) const;
  void Store(sim::Document& document);
  std::string Place(const Cursor& cursor, pugi::xml_node node) const;
  std::string Place(const Cursor& cursor, pugi::xml_node node, uint16_t staff) const;

  const ScoreTree& tree_;
  const ScoreLayout& layout_;
  const DurationUnits& units_;
  KeyTable keys_;
  LeftOutKinds leftOut_;
  int16_t layerCount_ = 4;
  std::map<uint16_t, std::vector<std::string>> voices_;
  std::map<sim::CellAddress, std::vector<ChordRecord>> pending_;
  std::map<uint32_t, ChordRecord> chords_;
};

}  // namespace hostprogram
