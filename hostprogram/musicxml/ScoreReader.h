// Reads a partwise score into the simulated host's document.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "hostprogram/model/AccidentalRule.h"
#include "hostprogram/musicxml/ChordRecord.h"
#include "hostprogram/musicxml/DurationUnits.h"
#include "hostprogram/musicxml/KeyTable.h"
#include "hostprogram/musicxml/LeftOutKind.h"
#include "hostprogram/musicxml/LeftOutVoice.h"
#include "hostprogram/musicxml/PlacedNote.h"
#include "hostprogram/musicxml/ScoreLayout.h"
#include "hostprogram/musicxml/ScoreTree.h"
#include "hostprogram/musicxml/TranspositionTable.h"
#include "simhost/Document.h"

namespace hostprogram {

// Builds the document from the score: one staff per staff of each part, one
// measure per measure, the keys, and one entry per chord or rest, each voice
// of a staff in its own layer (in the order the voices first appear on the
// staff; voices beyond the layers are left out). Backup and forward move the
// position; grace notes, cue notes and unpitched notes are left out.
// Transposing parts enter at concert pitch: their pitches and keys are what
// they sound, unless the score says it is written at concert pitch.
class ScoreReader {
 public:
  ScoreReader(const ScoreTree& tree, const ScoreLayout& layout);

  // Fills an empty document. Throws ProgramError naming the file, line,
  // part, staff and measure of what cannot be read.
  void Read(sim::Document& document);

  // The document's entries by entry number.
  const std::map<uint32_t, ChordRecord>& Chords() const { return chords_; }
  const TranspositionTable& Transpositions() const { return transpositions_; }
  const PlacedNotes& Placed() const { return placed_; }
  const LeftOutKinds& LeftOut() const { return leftOut_; }
  // The percussion staves (a percussion clef, or unpitched notes): their
  // entries stay out of the document, so that no command writes into them.
  const std::set<uint16_t>& Percussion() const { return percussion_; }
  const std::vector<LeftOutVoice>& LeftOutVoices() const { return leftOutVoices_; }
  // The document's units; Read chooses them.
  const DurationUnits& Units() const { return *units_; }

 private:
  // The reading position inside one measure of one part, in ticks.
  struct Cursor {
    const ScoreLayout::Part* part = nullptr;
    pugi::xml_node measure;
    uint16_t measureIndex = 0;
    int64_t divisions = 1;
    int64_t position = 0;
    // Where the last note that was no chord member started, and the chord
    // that a following <chord/> note joins, if it was kept.
    int64_t chordStart = 0;
    std::optional<std::pair<sim::CellAddress, size_t>> head;
    // The grace notes so far in the measure, and the place of the grace
    // chord being read among them.
    int graces = 0;
    int graceOrder = AccidentalRule::kMainNote;
    // The meter in effect.
    std::string beats = "4";
    int beatType = 4;
  };

  // A chord on its way to the document, its time still in ticks.
  struct Pending {
    ChordRecord chord;
    int64_t duration = 0;
    int64_t position = 0;
  };

  // A placed note on its way, its position still in ticks.
  struct PendingPlace {
    uint16_t staff = 0;
    uint16_t measure = 0;
    int64_t position = 0;
    PlacedNote placed;
  };

  // A note with its document staff and measure.
  struct NotePlace {
    pugi::xml_node note;
    uint16_t staff = 0;
    uint16_t measure = 0;
  };

  // The written keys and transpositions of a part's staves.
  struct PartState {
    std::vector<uint16_t> keys;
    std::vector<Transposition> transpositions;
  };

  void ReadAttributes(const Cursor& cursor, PartState& state);
  void ReadMeasure(Cursor& cursor);
  void ReadNote(Cursor& cursor, pugi::xml_node note);
  void JoinChord(Cursor& cursor, pugi::xml_node note);
  void StartChord(Cursor& cursor, pugi::xml_node note, uint16_t staff, uint16_t layer,
                  int64_t length);
  void CheckNote(const Cursor& cursor, pugi::xml_node note) const;
  sim::PitchSpelling::Written WrittenOf(const Cursor& cursor, pugi::xml_node note) const;
  sim::Note NoteOf(const Cursor& cursor, pugi::xml_node note, sim::CellAddress cell,
                   int16_t id) const;
  void Place(const Cursor& cursor, pugi::xml_node note, uint16_t staff, int64_t position);
  std::optional<uint16_t> LayerOf(const Cursor& cursor, uint16_t staff, pugi::xml_node note);
  uint16_t StaffOf(const Cursor& cursor, pugi::xml_node note) const;
  int64_t LengthOf(const Cursor& cursor, pugi::xml_node element, int64_t mostQuarters);
  void Advance(Cursor& cursor, int64_t length, pugi::xml_node element);
  void ChooseUnits();
  int32_t PositionOf(int64_t ticks, pugi::xml_node note, uint16_t staff, uint16_t measure) const;
  void Store(sim::Document& document);
  std::string Where(const Cursor& cursor, pugi::xml_node node) const;
  std::string Where(const Cursor& cursor, pugi::xml_node node, uint16_t staff) const;
  std::string Where(pugi::xml_node node, uint16_t staff, uint16_t measure) const;

  const ScoreTree& tree_;
  const ScoreLayout& layout_;
  int64_t ticksPerQuarter_ = 1;
  bool concertScore_ = false;
  KeyTable keys_;
  TranspositionTable transpositions_;
  LeftOutKinds leftOut_;
  std::set<uint16_t> percussion_;
  std::vector<LeftOutVoice> leftOutVoices_;
  int16_t layerCount_ = 4;
  std::map<uint16_t, std::vector<std::string>> voices_;
  // The greatest common divisor of every length read, and the longest entry
  // with its place.
  int64_t lengthsDivisor_ = 0;
  int64_t longestEntry_ = 0;
  NotePlace longest_;
  std::optional<DurationUnits> units_;
  std::map<sim::CellAddress, std::vector<Pending>> pending_;
  std::vector<PendingPlace> pendingPlaces_;
  std::map<uint32_t, ChordRecord> chords_;
  PlacedNotes placed_;
};

}  // namespace hostprogram
