// A MusicXML score opened in the simulated host.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hostprogram/model/AccidentalRule.h"
#include "hostprogram/musicxml/ChordRecord.h"
#include "hostprogram/musicxml/DurationUnits.h"
#include "hostprogram/musicxml/LeftOutKind.h"
#include "hostprogram/musicxml/LeftOutVoice.h"
#include "hostprogram/musicxml/MeasureSpelling.h"
#include "hostprogram/musicxml/NoteEdits.h"
#include "hostprogram/musicxml/ScoreFile.h"
#include "hostprogram/musicxml/ScoreLayout.h"
#include "hostprogram/musicxml/ScoreReader.h"
#include "hostprogram/musicxml/ScoreTree.h"
#include "hostprogram/musicxml/TranspositionTable.h"
#include "simhost/Document.h"

namespace hostprogram {

// Reads a score file into the document and writes it back after the
// module's commands: the user's own file with only the changed chords
// rewritten, every other byte as it came, and the very input bytes when
// nothing changed.
class MusicXmlScore {
 public:
  // Reads path and fills an empty document. Throws ProgramError with a
  // message that names the file and the place.
  MusicXmlScore(const std::filesystem::path& path, sim::Document& document);
  // The same for a score file already in memory.
  MusicXmlScore(ScoreFile file, sim::Document& document);

  const ScoreFile& File() const { return file_; }
  const ScoreLayout& Layout() const { return *layout_; }
  const LeftOutKinds& LeftOut() const { return reader_->LeftOut(); }
  const std::set<uint16_t>& Percussion() const { return reader_->Percussion(); }
  const std::vector<LeftOutVoice>& LeftOutVoices() const { return reader_->LeftOutVoices(); }
  const DurationUnits& Units() const { return reader_->Units(); }
  const TranspositionTable& Transpositions() const { return reader_->Transpositions(); }

  // The chords whose entries the document now holds with other notes.
  std::vector<const ChordRecord*> ChangedChords(const sim::Document& document) const;

  // The first and last document measure that a changed chord lies in;
  // {0, 0} when none changed.
  std::pair<uint16_t, uint16_t> ChangedMeasures(const sim::Document& document) const;

  // The root score's text (UTF-8) with the changed chords rewritten (the
  // text as read when none changed). The edits are made on a tree parsed
  // afresh, so the score stays as read and can be written again. Throws
  // ProgramError naming the place of a pitch that cannot be written.
  std::string EditedText(const sim::Document& document) const;

  // A note that the writing gave a sign although the command did not write
  // it, since its reading changed: its document staff and measure, and its
  // written pitch ("F#4").
  struct AddedSign {
    uint16_t staff = 0;
    uint16_t measure = 0;
    std::string pitch;

    bool operator==(const AddedSign&) const = default;
  };
  std::vector<AddedSign> AddedSigns(const sim::Document& document) const;

  // The notes of the file as read, besides those of the changed chords,
  // that the writing changed: those that took a sign, and those that lost
  // the end of a tie or slur whose other end went.
  std::vector<pugi::xml_node> TouchedNotes(const sim::Document& document) const;

  // The bytes that Save writes to output.
  std::string OutputBytes(const sim::Document& document, const std::filesystem::path& output) const;

  // Writes the score to output, compressed when output ends in .mxl, in the
  // file's own encoding, whole or not at all. Throws ProgramError.
  void Save(const sim::Document& document, const std::filesystem::path& output) const;

 private:
  // A note whose pitch the writing wrote, and its chord's position.
  struct WrittenNote {
    pugi::xml_node note;
    int32_t position = 0;
  };
  struct Edited {
    // Empty where no chord changed: the text is the file's.
    std::string text;
    std::vector<AddedSign> addedSigns;
    std::set<ptrdiff_t> touched;  // offsets of the touched notes
  };

  // The changed chords and the entries they now hold.
  using EditKey = std::vector<std::pair<const ChordRecord*, sim::Entry>>;

  const Edited& Edit(const sim::Document& document) const;
  Edited EditAfresh(const sim::Document& document,
                    const std::vector<const ChordRecord*>& changed) const;
  const sim::Entry* EntryNow(const sim::Document& document, const ChordRecord& chord) const;
  MeasureSpelling SpellingAt(uint16_t staff, uint16_t measure, const sim::Document& document) const;
  std::pair<uint16_t, uint16_t> PlaceOf(pugi::xml_node note) const;
  void PlaceSigns(uint16_t staff, uint16_t measure, const std::vector<WrittenNote>& written,
                  NoteEdits& edits, const sim::Document& document, Edited& edited) const;
  static AccidentalRule::Note RuleNote(int32_t position, int graceOrder, pugi::xml_node note);
  static std::string PitchText(const AccidentalRule::Note& note);

  ScoreFile file_;
  std::unique_ptr<ScoreTree> tree_;
  std::unique_ptr<ScoreLayout> layout_;
  std::unique_ptr<ScoreReader> reader_;
  // The last edit worked out, for the entries it was worked out for.
  mutable std::optional<std::pair<EditKey, Edited>> lastEdit_;
};

}  // namespace hostprogram
