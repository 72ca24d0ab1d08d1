// Rewrites the notes of one chord of the file after a command changed its
// entry.
#pragma once

#include <pugixml.hpp>
#include <vector>

#include "hostprogram/musicxml/ChordRecord.h"
#include "hostprogram/musicxml/MeasureSpelling.h"
#include "hostprogram/musicxml/NoteEdits.h"
#include "hostprogram/musicxml/NoteLinks.h"
#include "simhost/Entry.h"

namespace hostprogram {

// Edits a chord's <note> elements in the tree to hold the entry's notes now,
// keeping account in NoteEdits.
//
// A note the entry kept keeps its element as it is. A note it lost goes, and
// the other ends of its ties (and of its slurs, where they go with it) go
// from their notes. When the chord's first note went, the first note kept
// becomes the first: its <chord/> goes and it takes over what belongs to the
// chord as a whole (see NoteContent), keeping what is its own; when no note
// was kept, the first note's element takes the first new pitch, without
// what belonged to its old pitch. A new pitch gets a note of the chord's
// rhythm alone, after the chord's last note. A rest that takes notes gets a
// note value for its length (tied notes along the meter's beats where no one
// value has that length); a chord that becomes a rest keeps only what a rest
// carries. New pitches are written at the staff's written pitch, without a
// sign: the signs come afterwards, for the whole measure.
class ChordRewriter {
 public:
  ChordRewriter(NoteEdits& edits, NoteLinks& links, const MeasureSpelling& spelling)
      : edits_(edits), links_(links), spelling_(spelling) {}

  // What a rewriting did beyond the chord's own notes.
  struct Result {
    std::vector<pugi::xml_node> written;   // notes whose pitch it wrote
    std::vector<pugi::xml_node> partners;  // other notes whose tie or slur ends it removed
  };

  // Throws ProgramError for a pitch that the file cannot write.
  Result Rewrite(const ChordRecord& chord, const sim::Entry& now);

 private:
  // Index of the chord's note that the entry's note still is, else -1.
  static int OriginOf(const ChordRecord& chord, const sim::Note& note);
  void MakeRest(const ChordRecord& chord);
  pugi::xml_node FirstNote(const ChordRecord& chord, const std::vector<size_t>& kept,
                           std::vector<const sim::Note*>& fresh);
  void Lose(pugi::xml_node note, NoteLinks::Kinds kinds);
  void Cut(pugi::xml_node note, NoteLinks::Kinds kinds);
  void WriteInto(pugi::xml_node note, const sim::Note& pitch);
  void GiveNoteValue(const ChordRecord& chord, pugi::xml_node first);
  pugi::xml_node AddMember(pugi::xml_node anchor, pugi::xml_node first, const sim::Note& pitch);
  void TieOn(const ChordRecord& chord, pugi::xml_node anchor, std::vector<pugi::xml_node> notes,
             const std::vector<int64_t>& pieces);

  NoteEdits& edits_;
  NoteLinks& links_;
  const MeasureSpelling& spelling_;
  Result result_;
};

}  // namespace hostprogram
