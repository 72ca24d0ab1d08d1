/*
 * Compares a chord's old notes with the entry's present ones and turns the difference into splices
 * that add, replace or cut text around the chord's elements. Spans are taken from the original
 * text first, then the head is settled in the tree, and only then are new members copied from it.
 * Other notes are added or cut in the splices alone.
 */
#include "hostprogram/musicxml/ChordRewriter.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "hostprogram/musicxml/TreeEdit.h"

namespace hostprogram {

std::vector<Splice> ChordRewriter::Rewrite(const ChordRecord& chord, const sim::Entry& now) {
  std::vector<NodeSpan> spans;
  for (auto note : chord.notes) spans.push_back(NodeSpan::Of(note, text_));
  const pugi::xml_node head = chord.notes.front();
  std::vector<Splice> splices;
  // Index 0 is kept from the start because the head's element stays even when its pitch goes; the
  // set is therefore never empty when its last index gives the anchor.
  std::set<size_t> kept{0};
  if (now.notes.empty()) {
    NoteEditor(head).MakeRest();
  } else {
    const int origin = OriginOf(chord, now.notes.front());
    if (origin != 0) RewriteHead(chord, now.notes.front(), origin);
    std::string added;
    for (size_t i = 1; i < now.notes.size(); ++i) {
      const int member = OriginOf(chord, now.notes[i]);
      // Origin 0 counts as new here: when C, E becomes A, C, the head is rewritten to A, so C
      // needs a fresh element.
      if (member > 0) {
        kept.insert(static_cast<size_t>(member));
      } else {
        added += text_.substr(spans[0].spaceStart, spans[0].start - spans[0].spaceStart) +
                 NewMember(chord, now.notes[i]);
      }
    }
    if (!added.empty()) {
      const size_t anchor = spans[*kept.rbegin()].end;
      splices.push_back({anchor, anchor, added});
    }
  }
  if (now.notes.empty() || OriginOf(chord, now.notes.front()) != 0) {
    splices.push_back({spans[0].start, spans[0].end, Print(head)});
  }
  // This also cuts the element whose pitch moved into the head: when C, E becomes E alone, the
  // head takes E and index 1 was never kept.
  for (size_t k = 1; k < chord.notes.size(); ++k) {
    if (!kept.count(k)) splices.push_back({spans[k].spaceStart, spans[k].end, ""});
  }
  return splices;
}

// The id and both pitch words must match, so a note with its old id but another pitch counts as
// new.
int ChordRewriter::OriginOf(const ChordRecord& chord, const sim::Note& note) {
  const auto& notes = chord.entry.notes;
  for (size_t k = 0; k < notes.size(); ++k) {
    if (notes[k].noteId == note.noteId && notes[k].pitchWord1 == note.pitchWord1 &&
        notes[k].pitchWord2 == note.pitchWord2) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

std::string ChordRewriter::Print(pugi::xml_node node) const {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

void ChordRewriter::RewriteHead(const ChordRecord& chord, const sim::Note& first, int origin) {
  NoteEditor head(chord.notes.front());
  if (origin > 0) {
    head.TakePitchOf(chord.notes[static_cast<size_t>(origin)]);
    return;
  }
  head.RemoveTies();
  WritePitch(head, chord, first);
}

std::string ChordRewriter::NewMember(const ChordRecord& chord, const sim::Note& note) const {
  // The copy lives in a scratch document, so the score's own tree gains no note.
  pugi::xml_document scratch;
  auto member = scratch.append_copy(chord.notes.front());
  NoteEditor editor(member);
  editor.MakeChordMember();
  WritePitch(editor, chord, note);
  return Print(member);
}

void ChordRewriter::WritePitch(NoteEditor& editor, const ChordRecord& chord,
                               const sim::Note& note) const {
  const auto pitch = spelling_.WrittenPitch(note);
  editor.SetPitch(pitch);
  editor.SetAccidental(spelling_.AccidentalFor(pitch, chord.entry.measurePosition));
}

}  // namespace hostprogram
