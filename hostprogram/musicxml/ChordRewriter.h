// Rewrites the notes of one chord of the file after a command changed its
// entry.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "hostprogram/musicxml/ChordRecord.h"
#include "hostprogram/musicxml/MeasureSpelling.h"
#include "hostprogram/musicxml/NodeSpan.h"
#include "hostprogram/musicxml/NoteEditor.h"
#include "hostprogram/musicxml/Splice.h"
#include "simhost/Entry.h"

namespace hostprogram {

// Edits a chord's <note> elements in the tree to hold the entry's notes now
// and gives the edits of the file text that do the same to the chord's bytes
// alone.
//
// The head (the first <note>, or the rest) stays first and keeps everything
// that belongs to the chord as a whole: duration, type, beams, stem, tuplet
// and other notations, lyrics. A note the entry kept keeps its element as it
// is. A note the entry lost loses its element with its indentation. When the
// head's own pitch went, the head takes the pitch of the entry's first note
// (with that note's accidental and ties if it was one of the chord's). A new
// pitch gets a copy of the head made a chord member, placed after the
// chord's last remaining note. New pitches are written as the measure's
// spelling gives them: at the staff's written pitch, with an <accidental>
// where the measure does not already give the letter its alteration.
class ChordRewriter {
 public:
  ChordRewriter(const std::string& text, const MeasureSpelling& spelling)
      : text_(text), spelling_(spelling) {}

  // Throws ProgramError for a pitch that the file cannot write.
  std::vector<Splice> Rewrite(const ChordRecord& chord, const sim::Entry& now);

 private:
  // Index of the chord's note that the entry's note n still is, else -1.
  static int OriginOf(const ChordRecord& chord, const sim::Note& note);
  std::string Print(pugi::xml_node node) const;
  void RewriteHead(const ChordRecord& chord, const sim::Note& first, int origin);
  std::string NewMember(const ChordRecord& chord, const sim::Note& note) const;
  // Writes the note's pitch and its accidental into a <note>.
  void WritePitch(NoteEditor& editor, const ChordRecord& chord, const sim::Note& note) const;

  const std::string& text_;
  const MeasureSpelling& spelling_;
};

}  // namespace hostprogram
