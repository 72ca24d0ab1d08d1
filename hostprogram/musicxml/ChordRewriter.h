// Rewrites the notes of one chord of the file after a command changed its
// entry.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "hostprogram/musicxml/ChordRecord.h"
#include "hostprogram/musicxml/NodeSpan.h"
#include "hostprogram/musicxml/Splice.h"
#include "simhost/Entry.h"
#include "simhost/PitchSpelling.h"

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
// chord's last remaining note. New pitches are spelled under the key of the
// cell, with an <accidental> where the key does not give the letter its
// alteration.
class ChordRewriter {
 public:
  ChordRewriter(const std::string& text, uint16_t keyValue) : text_(text), keyValue_(keyValue) {}

  std::vector<Splice> Rewrite(const ChordRecord& chord, const sim::Entry& now);

  // The <accidental> value a pitch needs where its alteration differs from
  // the key's ("sharp", "natural", "flat-flat", ...); empty where the key
  // gives the letter that alteration.
  static std::string AccidentalFor(sim::PitchSpelling::Written pitch, uint16_t keyValue);

 private:
  // Index of the chord's note that the entry's note n still is, else -1.
  static int OriginOf(const ChordRecord& chord, const sim::Note& note);
  sim::PitchSpelling::Written PitchOf(const sim::Note& note) const;
  std::string Print(pugi::xml_node node) const;
  void RewriteHead(const ChordRecord& chord, const sim::Note& first, int origin);
  std::string NewMember(pugi::xml_node head, const sim::Note& note) const;

  const std::string& text_;
  uint16_t keyValue_;
};

}  // namespace hostprogram
