/*
 * Rewrites a single <note> in the tree, mostly by removing children and putting new ones in at the
 * place their rank in kNoteOrder gives them. Insert and InsertCopy find that place through
 * FirstAfter, so the methods can be called in different orders and the children still come out in
 * sequence. Notations are edited inside their <notations> elements, and methods that take some
 * away finish by dropping the emptied ones. The editor holds just a node handle, so its changes
 * show at once in the tree the note belongs to.
 */
#include "hostprogram/musicxml/NoteEditor.h"

#include <array>
#include <string_view>

#include "hostprogram/musicxml/NoteContent.h"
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

// What a note loses with its pitch; its notations are filtered apart.
constexpr std::array<const char*, 6> kOwnNotes = {"tie",           "accidental", "notehead",
                                                  "notehead-text", "play",       "listen"};

// An existing child keeps its place and only its text changes; before matters only when the child
// has to be made.
void SetChildText(pugi::xml_node parent, const char* name, const std::string& text,
                  pugi::xml_node before) {
  auto child = parent.child(name);
  if (!child) child = TreeEdit::InsertBefore(parent, before, name);
  child.text().set(text.c_str());
}

}  // namespace

// The octave is written before the alteration because <alter> is placed in front of <octave>,
// which must exist by then. F with alteration 1 and octave 4 gives <step>F, <alter>1, <octave>4;
// with alteration 0 an existing <alter> is removed rather than set to 0.
void NoteEditor::SetPitch(sim::PitchSpelling::Written pitch) {
  auto element = note_.child("pitch");
  if (!element) {
    const auto rest = note_.child("rest");
    element = rest ? TreeEdit::Replace(rest, "pitch") : Insert("pitch");
  }
  SetChildText(element, "step", std::string(1, pitch.letter), element.first_child());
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

// Old dots go first, so the count is exactly dots; zero leaves none.
void NoteEditor::SetNoteValue(const std::string& type, int dots) {
  RemoveAll("type");
  RemoveAll("dot");
  Insert("type").text().set(type.c_str());
  for (int i = 0; i < dots; ++i) Insert("dot");
}

void NoteEditor::SetDuration(int64_t divisions) {
  if (!note_.child("duration")) Insert("duration");
  note_.child("duration").text().set(std::to_string(divisions).c_str());
}

void NoteEditor::MakeRest() {
  // Both <pitch> and <rest> pass this filter so that the step at the end can put the rest exactly
  // where the pitch was. <chord> does not pass, so a former chord member stands as a rest of its
  // own.
  TreeEdit::RemoveChildrenBut(note_, [](pugi::xml_node child) {
    const std::string_view name = child.name();
    return NoteContent::IsRhythm(name) || name == "pitch" || name == "rest" || name == "beam" ||
           name == "notations" || name == "footnote" || name == "level";
  });
  for (auto notations : note_.children("notations")) {
    TreeEdit::RemoveChildrenBut(
        notations, [](pugi::xml_node child) { return NoteContent::IsRestNotation(child.name()); });
  }
  NoteContent::RemoveEmptyNotations(note_);
  const auto pitch = note_.child("pitch");
  if (pitch) {
    TreeEdit::Replace(pitch, "rest");
  } else if (!note_.child("rest")) {
    Insert("rest");
  }
}

// <pitch> and <instrument> stay; SetPitch can then overwrite the pitch in place.
void NoteEditor::RemoveOwnNotes() {
  for (const char* name : kOwnNotes) RemoveAll(name);
  for (auto notations : note_.children("notations")) NoteContent::FilterNotations(notations, false);
  NoteContent::RemoveEmptyNotations(note_);
}

// The order matters: the note's own rhythm and chord-level children go before head's are copied
// in, or both sets would stand side by side. head must be another note that still has its content,
// and it is only read.
void NoteEditor::BecomeFirstInPlaceOf(pugi::xml_node head) {
  RemoveAll("chord");
  const auto chordsOwn = [](pugi::xml_node child) {
    return NoteContent::IsChordLevel(child.name()) || NoteContent::IsRhythm(child.name());
  };
  TreeEdit::RemoveChildrenBut(note_, [&](pugi::xml_node child) { return !chordsOwn(child); });
  for (auto child : head.children()) {
    if (child.type() == pugi::node_element && chordsOwn(child)) InsertCopy(child);
  }
  // The note's own notations are filtered before head's arrive; filtering afterwards would strip
  // the copied slurs and articulations as well.
  for (auto notations : note_.children("notations")) NoteContent::FilterNotations(notations, true);
  for (auto notations : head.children("notations")) {
    // The filter works on the copy, so head keeps its full notations.
    NoteContent::FilterNotations(InsertCopy(notations), false);
  }
  NoteContent::RemoveEmptyNotations(note_);
}

// <pitch> and <chord> go too. A later SetPitch finds neither pitch nor rest and inserts a new
// <pitch> by rank.
void NoteEditor::KeepRhythmOnly() {
  TreeEdit::RemoveChildrenBut(note_, [](pugi::xml_node child) {
    return NoteContent::IsRhythm(child.name()) || std::string_view(child.name()) == "instrument";
  });
  while (note_.first_attribute()) note_.remove_attribute(note_.first_attribute());
}

void NoteEditor::MakeChordMember() {
  if (!note_.child("chord")) Insert("chord");
}

// Adds without replacing, since a note in the middle of a tied run carries both a stop and a
// start.
void NoteEditor::AddTie(const char* type) {
  Insert("tie").append_attribute("type").set_value(type);
  TreeEdit::InsertBefore(Notations(), {}, "tied").append_attribute("type").set_value(type);
}

void NoteEditor::RemoveTie(const std::string& type) {
  // The test names what stays: a child goes only if both its name and its type match, so removing
  // "stop" leaves a "start" on the same note.
  TreeEdit::RemoveChildrenBut(note_, [&](pugi::xml_node child) {
    return std::string_view(child.name()) != "tie" || type != child.attribute("type").value();
  });
  for (auto notations : note_.children("notations")) {
    TreeEdit::RemoveChildrenBut(notations, [&](pugi::xml_node child) {
      return std::string_view(child.name()) != "tied" || type != child.attribute("type").value();
    });
  }
  NoteContent::RemoveEmptyNotations(note_);
}

void NoteEditor::RemoveSlur(const std::string& number, const std::string& type) {
  for (auto notations : note_.children("notations")) {
    TreeEdit::RemoveChildrenBut(notations, [&](pugi::xml_node child) {
      // A slur without a number counts as number 1, the same default NoteLinks uses when it pairs
      // slurs.
      const std::string own = child.attribute("number") ? child.attribute("number").value() : "1";
      return std::string_view(child.name()) != "slur" || own != number ||
             type != child.attribute("type").value();
    });
  }
  NoteContent::RemoveEmptyNotations(note_);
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

// A name outside the list ranks 25, behind <listen> at 24, so such an element goes last and known
// ones are placed before it.
int NoteEditor::Rank(const std::string& name) {
  for (size_t i = 0; i < kNoteOrder.size(); ++i) {
    if (kNoteOrder[i] == name) return static_cast<int>(i);
  }
  return static_cast<int>(kNoteOrder.size());
}

// The first child that the content model puts after an element of this name.
pugi::xml_node NoteEditor::FirstAfter(const std::string& name) const {
  // The comparison is strict, so an element lands behind others of its own name: a second <dot>
  // (13) goes after the first and before <accidental> (14). An empty result means nothing has to
  // follow.
  const int rank = Rank(name);
  for (auto child : note_.children()) {
    if (child.type() == pugi::node_element && Rank(child.name()) > rank) return child;
  }
  return {};
}

pugi::xml_node NoteEditor::Notations() {
  return note_.child("notations") ? note_.child("notations") : Insert("notations");
}

}  // namespace hostprogram
