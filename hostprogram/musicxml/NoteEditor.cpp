/*
 * Edits the children of one <note> so that they stay in the order of its content model. Elements
 * added directly to the note go through Insert or InsertCopy, which ask FirstAfter for a position;
 * FirstAfter compares ranks, the places of names in kNoteOrder. The public edits combine these
 * steps with removals, and TreeEdit makes each change to the tree itself.
 */
#include "hostprogram/musicxml/NoteEditor.h"

#include <array>
#include <string_view>

#include "hostprogram/musicxml/TreeEdit.h"

namespace hostprogram {

namespace {

// The children of <note> in the order its content model gives them.
constexpr std::array<std::string_view, 25> kNoteOrder = {
    "grace",      "cue",       "chord",         "pitch",
    "unpitched",  "rest",      "duration",      "tie",
    "instrument", "footnote",  "level",         "voice",
    "type",       "dot",       "accidental",    "time-modification",
    "stem",       "notehead",  "notehead-text", "staff",
    "beam",       "notations", "lyric",         "play",
    "listen"};

// Counts elements only, so a <notations> left with just whitespace or a comment passes for empty
// in RemoveEmptyNotations.
bool HasElementChild(pugi::xml_node node) {
  for (auto child : node.children()) {
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

// An existing child keeps its place and gets new text; before matters only when the child has to
// be made.
void SetChildText(pugi::xml_node parent, const char* name, const std::string& text,
                  pugi::xml_node before) {
  auto child = parent.child(name);
  if (!child) child = TreeEdit::InsertBefore(parent, before, name);
  child.text().set(text.c_str());
}

}  // namespace

void NoteEditor::SetPitch(sim::PitchSpelling::Written pitch) {
  auto element = note_.child("pitch");
  if (!element) {
    const auto rest = note_.child("rest");
    element = rest ? TreeEdit::Replace(rest, "pitch") : Insert("pitch");
  }
  SetChildText(element, "step", std::string(1, pitch.letter), element.first_child());
  // The octave is written before the alteration because a new <alter> is placed in front of
  // <octave>: letter F, alteration 1, octave 5 gives step F, alter 1, octave 5.
  SetChildText(element, "octave", std::to_string(pitch.octave), {});
  if (pitch.alteration == 0) {
    if (element.child("alter")) TreeEdit::Remove(element.child("alter"));
  } else {
    SetChildText(element, "alter", std::to_string(pitch.alteration), element.child("octave"));
  }
}

void NoteEditor::SetAccidental(const std::string& value) {
  RemoveAll("accidental");
  if (!value.empty()) Insert("accidental").text().set(value.c_str());
}

void NoteEditor::MakeRest() {
  RemoveTies();
  RemoveAll("accidental");
  RemoveAll("stem");
  RemoveAll("notehead");
  const auto pitch = note_.child("pitch");
  if (pitch) {
    TreeEdit::Replace(pitch, "rest");
  } else if (!note_.child("rest")) {
    Insert("rest");
  }
}

void NoteEditor::RemoveTies() {
  RemoveAll("tie");
  for (auto notations : note_.children("notations")) {
    while (notations.child("tied")) TreeEdit::Remove(notations.child("tied"));
  }
  RemoveEmptyNotations();
}

// Both notes need a <pitch>. The other must be a different note, since this note's ties are gone
// before the other's are read.
void NoteEditor::TakePitchOf(pugi::xml_node other) {
  RemoveTies();
  RemoveAll("accidental");
  TreeEdit::ReplaceWithCopy(note_.child("pitch"), other.child("pitch"));
  for (auto tie : other.children("tie")) InsertCopy(tie);
  if (other.child("accidental")) InsertCopy(other.child("accidental"));
  for (auto notations : other.children("notations")) {
    for (auto tied : notations.children("tied")) {
      // Looked up again for each <tied>: the first one may create the <notations>, and the later
      // ones then join it.
      auto target = note_.child("notations") ? note_.child("notations") : Insert("notations");
      TreeEdit::InsertCopyBefore(target, {}, tied);
    }
  }
}

void NoteEditor::MakeChordMember() {
  RemoveAll("lyric");
  RemoveAll("notations");
  RemoveAll("tie");
  RemoveAll("accidental");
  // The copy still carries the ids of the head, and an id may occur only once in a document.
  TreeEdit::RemoveIds(note_);
  if (!note_.child("chord")) Insert("chord");
}

void NoteEditor::RemoveAll(const char* name) {
  while (note_.child(name)) TreeEdit::Remove(note_.child(name));
}

pugi::xml_node NoteEditor::Insert(const char* name) {
  return TreeEdit::InsertBefore(note_, FirstAfter(name), name);
}

pugi::xml_node NoteEditor::InsertCopy(pugi::xml_node source) {
  return TreeEdit::InsertCopyBefore(note_, FirstAfter(source.name()), source);
}

// A name outside the list ranks 25, behind all listed ones, so FirstAfter finds nothing that
// follows it.
int NoteEditor::Rank(const std::string& name) {
  for (size_t i = 0; i < kNoteOrder.size(); ++i) {
    if (kNoteOrder[i] == name) return static_cast<int>(i);
  }
  return static_cast<int>(kNoteOrder.size());
}

// The first child that the content model puts after an element of this name.
pugi::xml_node NoteEditor::FirstAfter(const std::string& name) const {
  // Only a strictly greater rank stops the search, so a second <tie> lands behind the first. For
  // "chord" (rank 2) in a note with grace, pitch and duration, the answer is the pitch (rank 3).
  const int rank = Rank(name);
  for (auto child : note_.children()) {
    if (child.type() == pugi::node_element && Rank(child.name()) > rank) return child;
  }
  return {};
}

void NoteEditor::RemoveEmptyNotations() {
  for (auto notations = note_.child("notations"); notations;) {
    // Taken before the removal, as a removed node no longer leads to its siblings.
    const auto next = notations.next_sibling("notations");
    if (!HasElementChild(notations)) TreeEdit::Remove(notations);
    notations = next;
  }
}

}  // namespace hostprogram
