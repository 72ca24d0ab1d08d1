#include "hostprogram/musicxml/ChordRewriter.h"

#include <algorithm>

#include "hostprogram/model/NoteValue.h"
#include "hostprogram/musicxml/NoteEditor.h"

namespace hostprogram {

namespace {

// A note of the chord's rhythm alone, made from its first note.
pugi::xml_node RhythmCopy(pugi::xml_document& scratch, pugi::xml_node first) {
  auto copy = scratch.append_copy(first);
  NoteEditor(copy).KeepRhythmOnly();
  return copy;
}

// The written length of a note of so many divisions: what a tuplet ratio
// makes of its sounding length; none where that is no whole number.
std::optional<int64_t> WrittenLength(pugi::xml_node note, int64_t length) {
  const auto ratio = note.child("time-modification");
  if (!ratio) return length;
  const int64_t actual = ratio.child("actual-notes").text().as_llong(1);
  const int64_t normal = ratio.child("normal-notes").text().as_llong(1);
  if (actual <= 0 || normal <= 0 || (length * actual) % normal != 0) return std::nullopt;
  return length * actual / normal;
}

}  // namespace

ChordRewriter::Result ChordRewriter::Rewrite(const ChordRecord& chord, const sim::Entry& now) {
  result_ = {};
  if (now.notes.empty()) {
    MakeRest(chord);
    return result_;
  }
  std::vector<size_t> kept;
  std::vector<const sim::Note*> fresh;
  for (const auto& note : now.notes) {
    const int origin = OriginOf(chord, note);
    if (origin >= 0) {
      kept.push_back(static_cast<size_t>(origin));
    } else {
      fresh.push_back(&note);
    }
  }
  std::sort(kept.begin(), kept.end());
  const pugi::xml_node first = FirstNote(chord, kept, fresh);
  for (size_t k = 1; k < chord.notes.size(); ++k) {
    if (!std::binary_search(kept.begin(), kept.end(), k))
      Lose(chord.notes[k], NoteLinks::Kinds::kTiesAndSlurs);
  }
  const pugi::xml_node anchor = kept.empty() ? first : chord.notes[kept.back()];
  std::vector<pugi::xml_node> notes{first};
  for (size_t k : kept) {
    if (chord.notes[k] != first) notes.push_back(chord.notes[k]);
  }
  if (chord.entry.IsRest()) GiveNoteValue(chord, first);
  for (const sim::Note* pitch : fresh) notes.push_back(AddMember(anchor, first, *pitch));
  const auto length = WrittenLength(first, first.child("duration").text().as_llong(0));
  if (chord.entry.IsRest() && length && !NoteValue::Of(*length, chord.time.divisions)) {
    const auto pieces =
        NoteValue::TiedPieces(chord.time.offset, first.child("duration").text().as_llong(0),
                              chord.time.divisions, chord.time.beats, chord.time.beatType);
    if (pieces && !first.child("time-modification")) TieOn(chord, anchor, notes, *pieces);
  }
  return result_;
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

void ChordRewriter::MakeRest(const ChordRecord& chord) {
  const pugi::xml_node head = chord.notes.front();
  Cut(head, NoteLinks::Kinds::kTiesAndSlurs);
  NoteEditor(head).MakeRest();
  edits_.Changed(head);
  for (size_t k = 1; k < chord.notes.size(); ++k)
    Lose(chord.notes[k], NoteLinks::Kinds::kTiesAndSlurs);
}

// The note that is the chord's first now: the head where it stays or takes
// the first new pitch, else the first note kept.
pugi::xml_node ChordRewriter::FirstNote(const ChordRecord& chord, const std::vector<size_t>& kept,
                                        std::vector<const sim::Note*>& fresh) {
  const pugi::xml_node head = chord.notes.front();
  if (!kept.empty() && kept.front() == 0) return head;
  if (!kept.empty()) {
    const pugi::xml_node first = chord.notes[kept.front()];
    // Its own slurs give way to the chord's, which it takes over.
    Cut(first, NoteLinks::Kinds::kSlurs);
    NoteEditor(first).BecomeFirstInPlaceOf(head);
    links_.MoveSlurs(head, first);
    edits_.Changed(first);
    Lose(head, NoteLinks::Kinds::kTies);
    return first;
  }
  Cut(head, NoteLinks::Kinds::kTies);
  NoteEditor(head).RemoveOwnNotes();
  WriteInto(head, *fresh.front());
  fresh.erase(fresh.begin());
  return head;
}

// A note that goes, with the other ends of its ties, and of its slurs
// unless they move to the chord's new first note.
void ChordRewriter::Lose(pugi::xml_node note, NoteLinks::Kinds kinds) {
  Cut(note, kinds);
  edits_.Removed(note);
}

void ChordRewriter::Cut(pugi::xml_node note, NoteLinks::Kinds kinds) {
  for (auto partner : links_.CutPartnersOf(note, kinds)) {
    edits_.Changed(partner);
    result_.partners.push_back(partner);
  }
}

void ChordRewriter::WriteInto(pugi::xml_node note, const sim::Note& pitch) {
  NoteEditor editor(note);
  editor.SetPitch(spelling_.WrittenPitch(pitch));
  editor.SetAccidental("");
  edits_.Changed(note);
  result_.written.push_back(note);
}

// A rest that took notes and has no note value gets the one of its length.
void ChordRewriter::GiveNoteValue(const ChordRecord& chord, pugi::xml_node first) {
  if (first.child("type")) return;
  const auto length = WrittenLength(first, first.child("duration").text().as_llong(0));
  const auto value = length ? NoteValue::Of(*length, chord.time.divisions) : std::nullopt;
  if (value) NoteEditor(first).SetNoteValue(value->type, value->dots);
}

pugi::xml_node ChordRewriter::AddMember(pugi::xml_node anchor, pugi::xml_node first,
                                        const sim::Note& pitch) {
  pugi::xml_document scratch;
  const auto copy = RhythmCopy(scratch, first);
  NoteEditor editor(copy);
  editor.MakeChordMember();
  editor.SetPitch(spelling_.WrittenPitch(pitch));
  const auto member = edits_.Add(anchor, copy);
  result_.written.push_back(member);
  return member;
}

// Writes a note whose length no one note value has as tied notes of the
// pieces' lengths: the chord takes the first piece, and each further piece
// is the chord again, tied on from the one before.
void ChordRewriter::TieOn(const ChordRecord& chord, pugi::xml_node anchor,
                          std::vector<pugi::xml_node> notes, const std::vector<int64_t>& pieces) {
  const auto valueOf = [&](int64_t piece) { return *NoteValue::Of(piece, chord.time.divisions); };
  for (auto note : notes) {
    NoteEditor editor(note);
    editor.SetDuration(pieces.front());
    editor.SetNoteValue(valueOf(pieces.front()).type, valueOf(pieces.front()).dots);
  }
  for (size_t p = 1; p < pieces.size(); ++p) {
    std::vector<pugi::xml_node> next;
    for (auto note : notes) {
      NoteEditor(note).AddTie("start");
      pugi::xml_document scratch;
      auto copy = RhythmCopy(scratch, note);
      if (note.child("chord")) NoteEditor(copy).MakeChordMember();
      NoteEditor editor(copy);
      editor.SetPitch({note.child("pitch").child_value("step")[0],
                       note.child("pitch").child("alter").text().as_int(0),
                       note.child("pitch").child("octave").text().as_int(4)});
      editor.SetDuration(pieces[p]);
      editor.SetNoteValue(valueOf(pieces[p]).type, valueOf(pieces[p]).dots);
      editor.AddTie("stop");
      next.push_back(edits_.Add(anchor, copy));
      result_.written.push_back(next.back());
    }
    notes = next;
  }
}

}  // namespace hostprogram
